// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/EngineHost.h"

// Schedule values of a run, plain functions of the samples per bit (BitPeriod) and the
// number of whole bit slots (BitCount). Every division is a real division, rounded once.
namespace schedule {

int HalfPeriod(int bitPeriod);             // Round(P / 2)
int StartEdge(int bitPeriod);              // Round(P / 4): the sample of the START fall
int FirstSlot(int bitPeriod);              // Round(P / 2 + P / 4): the first sample of slot 1
int StopTick(int bitPeriod, int bitCount); // StartEdge + P + BitCount * P
int ClockEnd(int bitPeriod, int bitCount); // HalfPeriod + (BitCount + 1) * P

// Inside the bit slots (FirstSlot <= tick < StopTick):
int SlotIndex(int tick, int bitPeriod);  // BitIndex, 1-based
int SlotSample(int tick, int bitPeriod); // position of tick inside its slot, 0-based
// x at which the SDA traces plot sample tick: one unit to the left on the first sample
// of a slot, so that a change of level is a vertical edge.
int PlotX(int tick, int bitPeriod, int bitCount);

// Pixel offset from the left edge of the plot area of the middle of the slot that
// follows the one whose last sample is plotted at x, on a chart of geometry g.
// 0 when the chart's data span is 0.
int AnnotationX(int x, int bitPeriod, const ChartGeometry& g);

} // namespace schedule
