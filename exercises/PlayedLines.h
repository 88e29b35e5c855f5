// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines that a played timeline puts on the bus, as a trace that an exercise can change
// (a timing mistake moves one device's edge) and a window can draw.

#include "bus/Timeline.h"
#include "bus/Trace.h"

namespace exercises {

// SCL and SDA on the wires, then each device's side of SCL and of SDA, in the timeline's
// order of devices.
bus::Trace LinesOf(const bus::Timeline& played);

// The line with its edge at from moved to to, which must stay between the edges around it.
bus::Line WithEdgeMoved(const bus::Line& line, bus::Time from, bus::Time to);

// SDA on the wires worked out again from the devices' sides of it (after one has changed).
void RewireSda(bus::Trace& lines);

} // namespace exercises
