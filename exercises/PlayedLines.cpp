// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/PlayedLines.h"

namespace exercises {

// Copies the lines of a played timeline into a trace that can be changed, rebuilds one line with
// an edge moved, and recomputes SDA on the wires, which must follow any change to a device's side
// of SDA.
bus::Trace LinesOf(const bus::Timeline& played) {
    return played.Lines;
}

bus::Line WithEdgeMoved(const bus::Line& line, bus::Time from, bus::Time to) {
    bus::Line moved(line.Name, line.Of, line.Driver, line.Initial());
    moved.Reserve(line.EdgeCount());
    for (const bus::Edge& e : line.Edges()) {
        // Edges are added again in their old order, so a time beyond a neighbouring edge would
        // reach Set out of time order.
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
    // The sides are pointers into lines.Lines, so the result is built apart before any line is
    // overwritten.
    bus::Line wires = bus::WiredAnd("SDA", bus::Signal::Sda, sides);
    for (bus::Line& line : lines.Lines) {
        if (line.Of == bus::Signal::Sda && line.Driver == bus::OnTheWires) {
            line = std::move(wires);
            return;
        }
    }
}

} // namespace exercises
