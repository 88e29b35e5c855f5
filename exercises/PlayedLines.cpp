// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/PlayedLines.h"

namespace exercises {

namespace {

bus::Line LineOf(const bus::Wire& wire, std::string name, bus::Signal signal, int driver) {
    bus::Line line(std::move(name), signal, driver);
    line.Reserve(wire.size());
    for (const bus::Change& c : wire) {
        line.Set(c.Time, c.Low ? bus::Level::Low : bus::Level::High);
    }
    return line;
}

} // namespace

bus::Trace LinesOf(const bus::Timeline& played) {
    bus::Trace lines;
    lines.Begin = 0;
    lines.End = played.End;
    lines.Lines.push_back(LineOf(played.Scl, "SCL", bus::Signal::Scl, bus::OnTheWires));
    lines.Lines.push_back(LineOf(played.Sda, "SDA", bus::Signal::Sda, bus::OnTheWires));
    for (std::size_t d = 0; d < played.Devices.size(); ++d) {
        const int driver = static_cast<int>(d);
        const std::string& name = played.Devices[d].Name;
        lines.Lines.push_back(LineOf(played.SclDrive[d], "SCL " + name, bus::Signal::Scl, driver));
        lines.Lines.push_back(LineOf(played.SdaDrive[d], "SDA " + name, bus::Signal::Sda, driver));
    }
    return lines;
}

bus::Line WithEdgeMoved(const bus::Line& line, bus::Time from, bus::Time to) {
    bus::Line moved(line.Name, line.Of, line.Driver, line.Initial());
    moved.Reserve(line.EdgeCount());
    for (const bus::Edge& e : line.Edges()) {
        moved.Set(e.At == from ? to : e.At, e.To);
    }
    return moved;
}

void RewireSda(bus::Trace& lines) {
    std::vector<const bus::Line*> sides;
    for (const bus::Line& line : lines.Lines) {
        if (line.Of == bus::Signal::Sda && line.Driver != bus::OnTheWires) {
            sides.push_back(&line);
        }
    }
    bus::Line wires = bus::WiredAnd("SDA", bus::Signal::Sda, sides);
    for (bus::Line& line : lines.Lines) {
        if (line.Of == bus::Signal::Sda && line.Driver == bus::OnTheWires) {
            line = std::move(wires);
            return;
        }
    }
}

} // namespace exercises
