// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/LaneContent.h"

#include <algorithm>

std::size_t LaneContent::FirstSlotEndingAfter(bus::Time t) const {
    return static_cast<std::size_t>(
        std::upper_bound(Slots.begin(), Slots.end(), t,
                         [](bus::Time time, const LaneSlot& s) { return time < s.End; }) -
        Slots.begin());
}

int LaneContent::SlotAt(bus::Time t) const {
    const std::size_t slot = FirstSlotEndingAfter(t);
    return slot < Slots.size() && Slots[slot].Begin <= t ? static_cast<int>(slot) : -1;
}

long LaneContent::Samples() const {
    return SampleAtOrAfter(Trace.End);
}

bus::Time LaneContent::TimeOfSample(long sample) const {
    return Trace.Begin + static_cast<bus::Time>(sample) * Period / SamplesPerPeriod;
}

long LaneContent::SampleAtOrAfter(bus::Time t) const {
    const bus::Time since = std::max<bus::Time>(t - Trace.Begin, 0);
    return static_cast<long>((since * SamplesPerPeriod + Period - 1) / Period);
}

bus::Time LaneContent::DrawingEnd() const {
    // Before anything is played: empty lanes as wide as a short transaction.
    constexpr bus::Time EmptyPeriods = 13;
    const bus::Time periods =
        Empty() ? EmptyPeriods
                : std::max<bus::Time>(1, (Trace.End - Trace.Begin + Period - 1) / Period);
    return Trace.Begin + periods * Period;
}

LaneContent LaneContentOf(const bus::Timeline& timeline) {
    LaneContent content;
    content.Trace = timeline.Lines;
    content.Period = std::max(timeline.Timing.Period(), 1L);
    content.Slots.reserve(timeline.Slots.size());
    for (std::size_t i = 0; i < timeline.Slots.size() && i < timeline.Times.size(); ++i) {
        const bus::Slot& slot = timeline.Slots[i];
        const bus::SlotTime& time = timeline.Times[i];
        content.Slots.push_back({time.Begin, time.End, time.SclRise,
                                 slot.Kind == bus::SlotKind::Idle ? std::string() : slot.Name,
                                 slot.Value, slot.Element});
    }
    return content;
}
