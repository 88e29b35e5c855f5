// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Schedule.h"

#include "common/Round.h"

namespace schedule {

namespace {
// Quotients are taken in extended precision and rounded once by the caller.
long double Over(int value, int divisor) {
    return static_cast<long double>(value) / divisor;
}
} // namespace

int HalfPeriod(int bitPeriod) {
    return Round(Over(bitPeriod, 2));
}

int StartEdge(int bitPeriod) {
    return Round(Over(bitPeriod, 4));
}

int FirstSlot(int bitPeriod) {
    return Round(Over(bitPeriod, 2) + Over(bitPeriod, 4));
}

int StopTick(int bitPeriod, int bitCount) {
    return StartEdge(bitPeriod) + bitPeriod + bitCount * bitPeriod;
}

int ClockEnd(int bitPeriod, int bitCount) {
    return HalfPeriod(bitPeriod) + (bitCount + 1) * bitPeriod;
}

// Meant for ticks from FirstSlot on: the division truncates toward zero, so with P = 100 and
// FirstSlot 75, tick 74 would also give 1. The slot numbers run past BitCount: with BitCount = 2,
// StopTick is 325, and ticks 275 to 324 give 3.
int SlotIndex(int tick, int bitPeriod) {
    return (tick - FirstSlot(bitPeriod)) / bitPeriod + 1;
}

int SlotSample(int tick, int bitPeriod) {
    return (tick - FirstSlot(bitPeriod)) % bitPeriod;
}

int PlotX(int tick, int bitPeriod, int bitCount) {
    // With P = 100, tick 175 opens slot 2 and is plotted at 174, where tick 174 already is.
    // StopTick itself is outside the range and keeps its own x.
    const bool inSlots = tick >= FirstSlot(bitPeriod) && tick < StopTick(bitPeriod, bitCount);
    return inSlots && SlotSample(tick, bitPeriod) == 0 ? tick - 1 : tick;
}

int AnnotationX(int x, int bitPeriod, const ChartGeometry& g) {
    const int span = g.NbXDiv * g.EchX;
    if (span == 0) {
        return 0;
    }
    const long double middle = x + Over(bitPeriod, 2);
    return Round(middle / span * (g.Width - g.MargeGauche - g.MargeDroite));
}

} // namespace schedule
