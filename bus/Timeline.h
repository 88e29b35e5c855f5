// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sequence played on the bus at a speed: when each driver pulls SCL and SDA low and lets
// them go, and the lines that result (open-drain: a line is low as soon as one driver pulls
// it low, high through its pull-up otherwise). Times in nanoseconds from the start.

#include "bus/Sequence.h"
#include "bus/Slots.h"
#include "bus/Timing.h"
#include "bus/Trace.h"

#include <vector>

namespace bus {

struct SlotTime {
    Time Begin = 0;
    Time End = 0;
    // When the sender sets SDA for the slot (or lets it go); -1 if nothing changes.
    Time DataChange = -1;
    // When SCL rises in the slot; -1 if it does not.
    Time SclRise = -1;
    // The SDA edge of a START, repeated START or STOP; -1 for the other slots.
    Time Condition = -1;
};

struct Timeline {
    Speed BusSpeed = Speed::Standard;
    BusTiming Timing;
    Drivers Devices;
    std::vector<Slot> Slots;
    std::vector<SlotTime> Times;
    // SCL and SDA on the wires ("SCL", "SDA"), then each device's side of SCL and of SDA
    // ("SCL maitre", "SDA maitre", ...) in the order of Devices, from 0 to End.
    Trace Lines;
    Time End = 0;

    bool Stretches() const;
    // The slot holding time t (the last one for t at or after End), in logarithmic time.
    int SlotAt(Time t) const;
};

Timeline Play(const Sequence& sequence, Speed speed);

} // namespace bus
