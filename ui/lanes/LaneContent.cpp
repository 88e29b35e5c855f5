// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/LaneContent.h"

#include <algorithm>

// Answers questions of time over a trace and its slots: which slot holds a time, which sample
// falls on it, where the drawing ends. The two LaneContentOf functions fill the content from a
// played timeline or a decoded recording. The slot searches rely on Slots being in time order, and
// the conversions divide by Period, which both builders keep at 1 or more. Until a trace is set,
// an empty static one stands in, so the other methods need no null check.
const bus::Trace& LaneContent::Trace() const {
    static const bus::Trace none;
    return trace_ ? *trace_ : none;
}

void LaneContent::SetTrace(bus::Trace trace) {
    trace_ = std::make_shared<const bus::Trace>(std::move(trace));
}

std::size_t LaneContent::FirstSlotEndingAfter(bus::Time t) const {
    // A slot's end is exclusive: with slots 0-10 and 10-20, t = 10 gives index 1.
    return static_cast<std::size_t>(
        std::upper_bound(Slots.begin(), Slots.end(), t,
                         [](bus::Time time, const LaneSlot& s) { return time < s.End; }) -
        Slots.begin());
}

int LaneContent::SlotAt(bus::Time t) const {
    const std::size_t slot = FirstSlotEndingAfter(t);
    // The slot found may still begin after t, when t falls in a gap or before the first slot.
    return slot < Slots.size() && Slots[slot].Begin <= t ? static_cast<int>(slot) : -1;
}

long LaneContent::Samples() const {
    return SampleAtOrAfter(Trace().End);
}

bus::Time LaneContent::TimeOfSample(long sample) const {
    // Rounds down, where SampleAtOrAfter rounds up: with a period of 10000, sample 3 is at 750 ns,
    // 750 ns gives back 3 and 751 ns gives 4.
    return Trace().Begin + static_cast<bus::Time>(sample) * Period / SamplesPerPeriod;
}

long LaneContent::SampleAtOrAfter(bus::Time t) const {
    const bus::Time since = std::max<bus::Time>(t - Trace().Begin, 0);
    return static_cast<long>((since * SamplesPerPeriod + Period - 1) / Period);
}

bus::Time LaneContent::DrawingEnd() const {
    // Before anything is played: empty lanes as wide as a short transaction.
    constexpr bus::Time EmptyPeriods = 13;
    const bus::Time periods =
        Empty() ? EmptyPeriods
                : std::max<bus::Time>(1, (Trace().End - Trace().Begin + Period - 1) / Period);
    return Trace().Begin + periods * Period;
}

namespace {

// The slots of a sequence, named and valued as the lane writes them, each at the times that
// timeOf gives it (a played or a recorded slot).
template <typename TimeOf>
std::vector<LaneSlot> SlotsAt(const std::vector<bus::Slot>& slots, std::size_t count,
                              TimeOf timeOf) {
    std::vector<LaneSlot> cells;
    cells.reserve(count);
    // Stops at the shorter of the two lists, since timeOf(i) indexes the times.
    for (std::size_t i = 0; i < slots.size() && i < count; ++i) {
        const bus::Slot& slot = slots[i];
        LaneSlot cell = timeOf(i);
        // The cell stays in the list, so that indexes still match the transaction's slots; the
        // empty name keeps its label from being painted.
        cell.Name = slot.Kind == bus::SlotKind::Idle ? std::string() : slot.Name;
        cell.Value = slot.Value;
        cell.Element = slot.Element;
        cells.push_back(std::move(cell));
    }
    return cells;
}

} // namespace

LaneContent LaneContentOf(const bus::Timeline& timeline) {
    LaneContent content;
    content.SetTrace(timeline.Lines);
    content.Period = std::max(timeline.Timing.Period(), 1L);
    content.Slots = SlotsAt(timeline.Slots, timeline.Times.size(), [&](std::size_t i) {
        const bus::SlotTime& time = timeline.Times[i];
        return LaneSlot{time.Begin, time.End, time.SclRise, {}, -1, 0};
    });
    return content;
}

LaneContent LaneContentOf(std::shared_ptr<const bus::Trace> recording,
                          const bus::DecodedTransaction& decoded) {
    LaneContent content;
    content.ShareTrace(std::move(recording));
    content.Period = std::max<bus::Time>(decoded.UsualPeriod, 1);
    content.FocusBegin = decoded.Begin;
    content.FocusEnd = decoded.End;
    // Names and values come from the transaction, times from the decoded slots, paired by index.
    content.Slots =
        SlotsAt(bus::SlotsOf(decoded.Transaction), decoded.Slots.size(), [&](std::size_t i) {
            const bus::DecodedSlot& time = decoded.Slots[i];
            return LaneSlot{time.Begin, time.End, time.SclRise, {}, -1, 0};
        });
    return content;
}
