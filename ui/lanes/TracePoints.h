// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The polyline that draws a lane between two times, with a few points per pixel column at
// most however many edges fall there: a column that holds one edge gets a step, a column
// that holds several gets a bar from the high row to the low one, as logic-analyser programs
// draw a busy line when zoomed out. The first edge of the view is found by halves, and so is
// the first one after each busy column: the work follows the columns drawn, not the edges.

#include "ui/lanes/LaneContent.h"
#include "ui/lanes/TimeScale.h"

#include <QPoint>
#include <vector>

// The rows of a lane's levels.
struct LevelRows {
    int High = 0;
    int Low = 0;
    int Middle = 0; // an unknown level, or a data cell without a value
};

// The line from `from` to `to` (from before to), the level before from included.
std::vector<QPoint> LinePoints(const bus::Line& line, const TimeScale& scale, bus::Time from,
                               bus::Time to, const LevelRows& rows);
// The data lane: each slot's value from its beginning; before the first slot, and from
// the end of the last, the level of the nearest one.
std::vector<QPoint> SlotPoints(const std::vector<LaneSlot>& cells, const TimeScale& scale,
                               bus::Time from, bus::Time to, const LevelRows& rows);
