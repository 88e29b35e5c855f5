// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the lanes show: the lines of a trace and the slots of the data lane at their times,
// whatever the trace comes from (a transaction the program plays, a recording and the
// slots its decoder finds). Plain C++.

#include "bus/Decoder.h"
#include "bus/Timeline.h"
#include "bus/Trace.h"

#include <memory>
#include <string>
#include <vector>

// One cell of the data lane.
struct LaneSlot {
    bus::Time Begin = 0;
    bus::Time End = 0;
    // When SCL rises in the slot (its bit is read then); -1 when it does not.
    bus::Time SclRise = -1;
    // As the lane writes it ("A6", "ACK", "Sr"); empty for idle time, which shows nothing.
    std::string Name;
    // The level the slot puts on SDA, 0 or 1, written under the name; -1 for none (a
    // condition, a stretch), whose cell sits halfway.
    int Value = -1;
    // The phase of the transaction it belongs to (its element).
    int Element = 0;
};

struct LaneContent {
    // SCL and SDA on the wires; each device's side of them where it is known. Shared, never
    // copied: an hour's recording stays one trace however many views show it.
    const bus::Trace& Trace() const;
    void SetTrace(bus::Trace trace);
    void ShareTrace(std::shared_ptr<const bus::Trace> trace) { trace_ = std::move(trace); }

    // In time order, none overlapping.
    std::vector<LaneSlot> Slots;
    // The clock's period (ns): at the usual zoom it takes PixelsPerPeriod pixels, and the
    // ruler ticks it.
    bus::Time Period = 10000;
    // What "fit the transaction" fits: the transaction shown, within a longer trace. The
    // whole trace when both are 0.
    bus::Time FocusBegin = 0;
    bus::Time FocusEnd = 0;

    // The animation's clock ticks in samples, this many to a period, as the main window's.
    static constexpr int SamplesPerPeriod = 40;

    bool Empty() const { return Trace().Lines.empty(); }
    // The trace lasts this many samples (rounded up); the time of a sample; the first sample
    // at or after a time.
    long Samples() const;
    bus::Time TimeOfSample(long sample) const;
    long SampleAtOrAfter(bus::Time t) const;
    // Where the axes and the ruler end: the trace's end, to a whole period (as wide as a
    // short transaction when nothing is played yet).
    bus::Time DrawingEnd() const;
    // The slot holding t, or -1 where there is none (before the first, after the last,
    // between two).
    int SlotAt(bus::Time t) const;
    // The index of the first slot that ends after t (Slots.size() when none does).
    std::size_t FirstSlotEndingAfter(bus::Time t) const;

private:
    std::shared_ptr<const bus::Trace> trace_;
};

// A transaction as the program plays it: its trace, and each slot with its name and value.
LaneContent LaneContentOf(const bus::Timeline& timeline);
// A transaction as a decoder finds it in a recording: the recording's lines (SCL and SDA on
// the wires: nobody's side of them is recorded), each slot at its recorded times, the clock's
// usual period, and the transaction as what "fit the transaction" fits.
LaneContent LaneContentOf(std::shared_ptr<const bus::Trace> recording,
                          const bus::DecodedTransaction& decoded);
