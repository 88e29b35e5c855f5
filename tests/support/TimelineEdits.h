// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A played timeline's lines on the wires changed as a faulty bus or a recording would have
// them: an edge moved, a span taken out. The devices' sides are left as they were.

#include "bus/Timeline.h"

#include <gtest/gtest.h>

namespace timeline_edits {

// The line on the wires for a signal, to change it.
inline bus::Line& OnTheWires(bus::Timeline& t, bus::Signal signal) {
    for (bus::Line& line : t.Lines.Lines) {
        if (line.Of == signal && line.Driver == bus::OnTheWires) {
            return line;
        }
    }
    throw std::out_of_range("no line on the wires");
}

// The line rebuilt with each edge's time given by at(edge time), -1 to drop it; times must
// keep their order.
template <typename At> void Retime(bus::Line& line, At at) {
    bus::Line changed(line.Name, line.Of, line.Driver, line.Initial());
    for (const bus::Edge& e : line.Edges()) {
        const bus::Time time = at(e.At);
        if (time >= 0) {
            changed.Set(time, e.To);
        }
    }
    line = changed;
}

// Moves the edge of a line on the wires at `from` to `to`, between the edges around it.
inline void Move(bus::Timeline& t, bus::Signal signal, bus::Time from, bus::Time to) {
    bus::Line& line = OnTheWires(t, signal);
    if (line.EdgeAfter(from - 1) == line.EdgeAfter(from)) {
        ADD_FAILURE() << "no edge at " << from;
        return;
    }
    Retime(line, [&](bus::Time time) { return time == from ? to : time; });
}

// SCL and SDA with the span [from, to) taken out, and what followed it brought forward.
inline void Cut(bus::Timeline& t, bus::Time from, bus::Time to) {
    for (const bus::Signal signal : {bus::Signal::Scl, bus::Signal::Sda}) {
        Retime(OnTheWires(t, signal), [&](bus::Time time) -> bus::Time {
            return time >= to ? time - (to - from) : time >= from ? -1 : time;
        });
    }
    t.End -= to - from;
    t.Lines.End = t.End;
}

} // namespace timeline_edits
