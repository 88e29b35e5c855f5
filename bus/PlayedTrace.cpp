// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/PlayedTrace.h"

namespace bus {

namespace {

// Turns a played timeline into a trace with its change times untouched: each wire's list of
// changes is replayed in order into a line, the two bus wires first, then an SCL and SDA pair for
// each device.
Line LineOf(const Wire& wire, std::string name, Signal signal, int driver) {
    Line line(std::move(name), signal, driver);
    line.Reserve(wire.size());
    for (const Change& c : wire) {
        line.Set(c.Time, c.Low ? Level::Low : Level::High);
    }
    return line;
}

} // namespace

Trace TraceOf(const Timeline& timeline) {
    Trace trace;
    trace.End = timeline.End;
    trace.Lines.push_back(LineOf(timeline.Scl, "SCL", Signal::Scl, OnTheWires));
    trace.Lines.push_back(LineOf(timeline.Sda, "SDA", Signal::Sda, OnTheWires));
    // The index d serves as the driver number and also picks the device's entry in SclDrive and
    // SdaDrive, so both need one entry per device.
    for (int d = 0; d < static_cast<int>(timeline.Devices.size()); ++d) {
        const std::string& who = timeline.Devices[d].Name;
        trace.Lines.push_back(LineOf(timeline.SclDrive[d], "SCL " + who, Signal::Scl, d));
        trace.Lines.push_back(LineOf(timeline.SdaDrive[d], "SDA " + who, Signal::Sda, d));
    }
    return trace;
}

} // namespace bus
