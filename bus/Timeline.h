// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sequence played on the bus at a speed: when each driver pulls SCL and SDA low and lets
// them go, and the lines that result (open-drain: a line is low as soon as one driver pulls
// it low, high through its pull-up otherwise). Times in nanoseconds from the start.

#include "bus/Sequence.h"
#include "bus/Slots.h"
#include "bus/Timing.h"

#include <vector>

namespace bus {

struct Change {
    long Time = 0;
    bool Low = false;
};

// The changes of one line, in time order; before the first change the line is released.
using Wire = std::vector<Change>;

// Whether the wire is low at time t (a change at t already counts).
bool LowAt(const Wire& wire, long t);
// The wired AND of several drivers' wires.
Wire Resulting(const std::vector<Wire>& drivers);

struct SlotTime {
    long Begin = 0;
    long End = 0;
    // When the sender sets SDA for the slot (or lets it go); -1 if nothing changes.
    long DataChange = -1;
    // When SCL rises in the slot; -1 if it does not.
    long SclRise = -1;
    // The SDA edge of a START, repeated START or STOP; -1 for the other slots.
    long Condition = -1;
};

struct Timeline {
    Speed BusSpeed = Speed::Standard;
    BusTiming Timing;
    Drivers Devices;
    std::vector<Slot> Slots;
    std::vector<SlotTime> Times;
    // Per driver, in the order of Devices.
    std::vector<Wire> SclDrive;
    std::vector<Wire> SdaDrive;
    Wire Scl;
    Wire Sda;
    long End = 0;

    bool Stretches() const;
    // The slot holding time t (the last one for t at or after End).
    int SlotAt(long t) const;
};

Timeline Play(const Sequence& sequence, Speed speed);

} // namespace bus
