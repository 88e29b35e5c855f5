// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Decoder.h"

#include "bus/InputFilter.h"
#include "bus/Notation.h"
#include "bus/ReservedAddresses.h"
#include "bus/Slots.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace bus {

int StretchPeriods(Time low, const DecodedTransaction& transaction) {
    const Time extra = low - transaction.UsualLow;
    if (transaction.UsualPeriod <= 0 || extra <= 0) {
        return 0;
    }
    return static_cast<int>(extra / transaction.UsualPeriod);
}

namespace {

// What the nine bits after a START or an acknowledge carry.
enum class Frame {
    Address,   // seven address bits and R/W
    TenBitLow, // the low eight bits of a 10-bit address, after 11110xx W and its acknowledge
    Data,
};

Time Median(std::vector<Time>& values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The slots an element gives (as SlotsOf gives them).
std::size_t SlotCount(const Element& e) {
    return IsAddress(e.Kind) || e.Kind == ElementKind::Byte ? 8 : 1;
}

bool IsAck(const Element& e) {
    return e.Kind == ElementKind::Acknowledge && e.Acknowledged;
}

class Decoder {
public:
    Decoder(const Trace& trace, const Line& scl, const Line& sda)
        : trace_(trace), scl_(scl), sda_(sda), sclLevel_(scl.Initial()), sdaLevel_(sda.Initial()),
          lastEdge_(trace.Begin) {
        out_.SamplePeriod = trace.SamplePeriod;
        if (sclLevel_ == Level::Unknown || sdaLevel_ == Level::Unknown) {
            Lose(sclLevel_ == Level::Unknown ? Signal::Scl : Signal::Sda, trace.Begin);
        } else if (sclLevel_ == Level::Low || sdaLevel_ == Level::Low) {
            // A free bus has both lines high.
            Stray(trace.Begin);
        }
    }

    Decoded Run() {
        for (;;) {
            const std::optional<Edge>& onScl = scl_.Next();
            const std::optional<Edge>& onSda = sda_.Next();
            if (!onScl && !onSda) {
                break;
            }
            // Edges at the same time come in the order the bus allows: SDA changes while
            // SCL is low, after it falls and before it rises.
            const bool clock = onScl && (!onSda || onScl->At < onSda->At ||
                                         (onScl->At == onSda->At && onScl->To != Level::High));
            const Edge edge = clock ? *onScl : *onSda;
            TakeSpikes(scl_, Signal::Scl, edge.At);
            TakeSpikes(sda_, Signal::Sda, edge.At);
            EndOpenStop(edge.At);
            if (clock) {
                scl_.Advance();
                OnScl(edge.At, edge.To);
            } else {
                sda_.Advance();
                OnSda(edge.At, edge.To);
            }
            lastEdge_ = edge.At;
        }
        const Time end = std::max(trace_.End, lastEdge_);
        TakeSpikes(scl_, Signal::Scl, end);
        TakeSpikes(sda_, Signal::Sda, end);
        EndOpenStop(end);
        if (busy_) {
            Report(EventKind::EndsInsideTransaction, end);
            Finish(end, false);
            EndOpenStop(end);
        }
        std::stable_sort(out_.Events.begin(), out_.Events.end(),
                         [](const Event& a, const Event& b) { return a.At < b.At; });
        return std::move(out_);
    }

private:
    int Current() const { return busy_ ? static_cast<int>(out_.Transactions.size()) : -1; }

    Event& Report(EventKind kind, Time at) {
        Event event;
        event.Kind = kind;
        event.At = at;
        event.Transaction = Current();
        out_.Events.push_back(event);
        return out_.Events.back();
    }

    void TakeSpikes(InputFilter& filter, Signal on, Time upTo) {
        std::vector<Spike>& spikes = filter.Suppressed();
        std::size_t taken = 0;
        for (; taken < spikes.size() && spikes[taken].At <= upTo; ++taken) {
            Event& e = Report(EventKind::Spike, spikes[taken].At);
            e.On = on;
            e.Length = spikes[taken].Length;
            e.Count = spikes[taken].Edges;
        }
        spikes.erase(spikes.begin(), spikes.begin() + static_cast<std::ptrdiff_t>(taken));
    }

    // Activity on a bus that no START opened.
    void Stray(Time t) {
        if (!strayReported_) {
            Report(seenStart_ ? EventKind::ClockWithoutStart : EventKind::StartsInsideTransaction,
                   t);
            strayReported_ = true;
        }
    }

    // A line's level becomes unknown: nothing can be read until both are known again.
    void Lose(Signal on, Time t) {
        if (busy_ || !unknownReported_) {
            Report(EventKind::UnknownLevel, t).On = on;
            unknownReported_ = true;
        }
        if (busy_) {
            Finish(t, false);
        }
        strayReported_ = true;
        lastStop_ = -1;
    }

    // Takes a line's new level; whether the edge can be read: both lines known, before and
    // after it.
    bool Take(Level& level, Level to, Signal on, Time t) {
        const Level before = level;
        level = to;
        if (to == Level::Unknown) {
            Lose(on, t);
            return false;
        }
        return before != Level::Unknown && sclLevel_ != Level::Unknown &&
               sdaLevel_ != Level::Unknown;
    }

    void OnScl(Time t, Level to) {
        if (!Take(sclLevel_, to, Signal::Scl, t)) {
            return;
        }
        if (!busy_) {
            Stray(t);
            return;
        }
        if (to == Level::High) {
            pendingRise_ = t;
            return;
        }
        if (awaitingFall_ >= 0) {
            DecodedSlot& condition = current_.Slots[awaitingFall_];
            condition.SclFall = condition.End = t;
            awaitingFall_ = -1;
        } else if (pendingRise_ >= 0) {
            CommitBit(t);
        }
        pendingRise_ = -1;
        lowBegin_ = t;
        firstChange_ = lastChange_ = -1;
    }

    void OnSda(Time t, Level to) {
        if (!Take(sdaLevel_, to, Signal::Sda, t)) {
            return;
        }
        if (sclLevel_ == Level::Low) {
            if (busy_) {
                if (firstChange_ < 0) {
                    firstChange_ = t;
                }
                lastChange_ = t;
            }
            return;
        }
        if (to == Level::Low) {
            OnStart(t);
        } else {
            OnStop(t);
        }
    }

    // The slot that began when SCL last fell and ends at `end`.
    DecodedSlot SlotEnding(Time end) const {
        DecodedSlot slot;
        slot.Begin = lowBegin_;
        slot.End = end;
        slot.SclRise = pendingRise_;
        slot.FirstChange = firstChange_;
        slot.DataChange = lastChange_;
        return slot;
    }

    // The slot of a condition met while SCL is high.
    DecodedSlot ConditionSlot(Time t) const {
        DecodedSlot slot = SlotEnding(t);
        slot.Condition = t;
        slot.DeducedDriver = MasterDriver;
        return slot;
    }

    void OnStart(Time t) {
        if (busy_ && bits_ == 0) {
            Add(RepeatedStart(), ConditionSlot(t));
            awaitingFall_ = static_cast<int>(current_.Slots.size()) - 1;
            pendingRise_ = -1;
            frame_ = Frame::Address;
            return;
        }
        DecodedSlot start = ConditionSlot(t);
        const bool cut = busy_;
        if (cut) {
            Report(EventKind::CutShortByStart, t).Count = bits_;
            // The START's slot begins where SCL last fell; the cut transaction ends there.
            Finish(start.Begin, false);
        } else {
            // From a free bus: the slot's beginning is known once the clock is, and never
            // before the end of the transaction before.
            start.Begin = -1;
            start.SclRise = start.FirstChange = start.DataChange = -1;
            freeSince_ = out_.Transactions.empty()
                             ? lastEdge_
                             : std::max(lastEdge_, out_.Transactions.back().End);
        }
        busy_ = true;
        seenStart_ = true;
        strayReported_ = false;
        unknownReported_ = false;
        current_ = DecodedTransaction();
        // Room for as many slots as the last transaction had: most recordings repeat theirs.
        current_.Slots.reserve(slotsBefore_);
        current_.PreviousStop = cut ? -1 : lastStop_;
        lastStop_ = -1;
        cut_ = false;
        Add(Start(), start);
        tenBit_ = -1;
        awaitingFall_ = 0;
        pendingRise_ = -1;
        frame_ = Frame::Address;
        bits_ = 0;
        value_ = 0;
    }

    void OnStop(Time t) {
        lastStop_ = t;
        if (!busy_) {
            Stray(t);
            return;
        }
        if (bits_ > 0) {
            Report(EventKind::SdaChangeWhileSclHigh, t).Count = bits_;
            cut_ = true;
        }
        if (awaitingFall_ >= 0) {
            // A STOP before SCL ever fell after the START.
            current_.Slots[awaitingFall_].End = lowBegin_ = t;
            awaitingFall_ = -1;
        }
        Add(Stop(), ConditionSlot(t));
        Finish(t, !cut_);
    }

    void Add(const Element& element, const DecodedSlot& slot) {
        current_.Transaction.Elements.push_back(element);
        current_.Slots.push_back(slot);
    }

    int Sender() const { return frame_ == Frame::Data && reading_ ? SlaveDriver : MasterDriver; }
    int Receiver() const { return frame_ == Frame::Data && reading_ ? MasterDriver : SlaveDriver; }

    void CommitBit(Time fall) {
        DecodedSlot slot = SlotEnding(fall);
        slot.SclFall = fall;
        const int bit = sdaLevel_ == Level::High ? 1 : 0;
        if (bits_ < 8) {
            slot.DeducedDriver = Sender();
            frameSlots_[bits_++] = slot;
            value_ = value_ << 1 | bit;
            if (bits_ == 8) {
                CompleteByte();
            }
            return;
        }
        const int giver = Receiver();
        slot.DeducedDriver = giver;
        Add(bit == 0 ? Ack(giver) : Nack(giver), slot);
        // A 10-bit address's first byte written and acknowledged: its second byte follows.
        frame_ =
            frame_ == Frame::Address && tenBitWrite_ && bit == 0 ? Frame::TenBitLow : Frame::Data;
        tenBitWrite_ = false;
        bits_ = 0;
        value_ = 0;
    }

    void CompleteByte() {
        const Time at = frameSlots_[0].SclRise;
        Element element = Byte(value_, Sender());
        if (frame_ == Frame::Address) {
            const int address = value_ >> 1;
            reading_ = (value_ & 1) != 0;
            const ReservedUse use = ReservedUseOf(address, reading_);
            if (use == ReservedUse::TenBitAddressing) {
                element = FirstTenBitByte(address & 3, at);
            } else {
                element = Address(address, reading_);
                tenBit_ = -1;
            }
            if (use == ReservedUse::GeneralCall) {
                Report(EventKind::GeneralCall, at);
            }
        } else if (frame_ == Frame::TenBitLow) {
            // The whole address is known: the first byte's element and event take it too.
            tenBit_ = (tenBit_ & 0x300) | value_;
            element = TenBitAddressLow(tenBit_);
            current_.Transaction.Elements[tenBitElement_].Value = tenBit_;
            out_.Events[tenBitEvent_].Value = tenBit_;
            out_.Events[tenBitEvent_].Count = TenBitWhole;
        }
        current_.Transaction.Elements.push_back(element);
        current_.Slots.insert(current_.Slots.end(), frameSlots_.begin(), frameSlots_.end());
    }

    // 11110 A9 A8 and R/W: the first byte of a 10-bit address.
    Element FirstTenBitByte(int high, Time at) {
        Event& e = Report(EventKind::TenBitAddress, at);
        if (reading_) {
            // A read sends the first byte alone again, for the address written whole before.
            const bool written = tenBit_ >= 0 && tenBit_ >> 8 == high;
            e.Value = written ? tenBit_ : high << 8;
            e.Count = TenBitRead;
            return TenBitAddress(e.Value, true);
        }
        e.Value = tenBit_ = high << 8;
        e.Count = TenBitFirstByteOnly;
        tenBitEvent_ = out_.Events.size() - 1;
        tenBitElement_ = current_.Transaction.Elements.size();
        tenBitWrite_ = true;
        return TenBitAddress(e.Value, false);
    }

    // The master's usual low time and period in the transaction: the medians of its clock.
    void MeasureClock() {
        lows_.clear();
        periods_.clear();
        Time lastRise = -1;
        for (const DecodedSlot& s : current_.Slots) {
            if (s.SclRise < 0) {
                continue;
            }
            if (s.Begin >= 0) {
                lows_.push_back(s.SclRise - s.Begin);
            }
            if (lastRise >= 0) {
                periods_.push_back(s.SclRise - lastRise);
            }
            lastRise = s.SclRise;
        }
        current_.UsualLow = Median(lows_);
        current_.UsualPeriod = Median(periods_);
    }

    // The elements again, with a stretch wherever SCL stayed low too long after an
    // acknowledge, and an event wherever else it did.
    bool Stretched() const {
        return std::any_of(current_.Slots.begin(), current_.Slots.end(), [&](const DecodedSlot& s) {
            return s.SclRise >= 0 && s.Begin >= 0 &&
                   StretchPeriods(s.SclRise - s.Begin, current_) > 0;
        });
    }

    void WriteStretches() {
        if (!Stretched()) {
            return;
        }
        Sequence& sequence = current_.Transaction;
        std::vector<Element> elements;
        std::vector<DecodedSlot> slots;
        elements.reserve(sequence.Elements.size());
        slots.reserve(current_.Slots.size());
        std::vector<std::pair<std::size_t, std::size_t>> elsewhere; // event, slot
        std::size_t raw = 0;
        for (const Element& e : sequence.Elements) {
            const std::size_t count = std::min(SlotCount(e), current_.Slots.size() - raw);
            for (std::size_t k = 0; k < count; ++k) {
                DecodedSlot slot = current_.Slots[raw + k];
                const int periods = slot.SclRise >= 0 && slot.Begin >= 0
                                        ? StretchPeriods(slot.SclRise - slot.Begin, current_)
                                        : 0;
                if (periods > 0 && k == 0 && !elements.empty() && IsAck(elements.back())) {
                    const int written = std::min(periods, LongestWrittenStretch);
                    DecodedSlot stretch;
                    stretch.Begin = slot.Begin;
                    stretch.End = slot.Begin = slot.SclRise - current_.UsualLow;
                    // The next bit is set while the clock is held, as when it is played.
                    if (slot.DataChange >= 0 && slot.DataChange < stretch.End) {
                        stretch.FirstChange = slot.FirstChange;
                        stretch.DataChange = slot.DataChange;
                        slot.FirstChange = slot.DataChange = -1;
                    }
                    elements.push_back(bus::Stretch(written));
                    slots.push_back(stretch);
                    if (written < periods) {
                        elsewhere.push_back(
                            {ReportStretch(stretch.Begin, slot, periods, written), slots.size()});
                    }
                } else if (periods > 0) {
                    elsewhere.push_back(
                        {ReportStretch(slot.Begin, slot, periods, 0), slots.size()});
                }
                slots.push_back(slot);
            }
            raw += count;
            elements.push_back(e);
        }
        sequence.Elements = std::move(elements);
        current_.Slots = std::move(slots);
        if (!elsewhere.empty()) {
            const std::vector<Slot> named = SlotsOf(sequence);
            for (const auto& [event, slot] : elsewhere) {
                out_.Events[event].Note = named[slot].Name;
            }
        }
    }

    std::size_t ReportStretch(Time at, const DecodedSlot& slot, int periods, int written) {
        Event& e = Report(EventKind::ClockStretch, at);
        e.Length = slot.SclRise - at;
        e.Count = periods;
        e.Value = written;
        return out_.Events.size() - 1;
    }

    void Finish(Time end, bool complete) {
        MeasureClock();
        WriteStretches();
        std::vector<DecodedSlot>& slots = current_.Slots;
        DecodedSlot& first = slots.front();
        if (first.Begin < 0) {
            first.Begin = std::max(first.Condition - current_.UsualPeriod, freeSince_);
        }
        DecodedSlot& last = slots.back();
        const bool stopped = current_.Transaction.Elements.back().Kind == ElementKind::Stop;
        if (stopped) {
            last.End = last.Condition + current_.UsualPeriod;
            openStop_ = true;
        }
        current_.Begin = first.Begin;
        current_.End = std::max(last.End, end);
        current_.Complete = complete;
        if (complete) {
            const ParsedTransaction parsed =
                ParseTransaction(TransactionText(current_.Transaction));
            if (!parsed.Valid) {
                current_.Refusal = parsed.Error.Reason;
                const bool empty = current_.Transaction.Elements.size() == 2;
                Report(empty ? EventKind::EmptyMessage : EventKind::Unwritable, first.Condition)
                    .Note = current_.Refusal;
            }
        }
        RecognisePolling();
        slotsBefore_ = current_.Slots.size();
        out_.Transactions.push_back(std::move(current_));
        current_ = DecodedTransaction();
        busy_ = false;
        bits_ = 0;
        value_ = 0;
        tenBitWrite_ = false;
        awaitingFall_ = -1;
        pendingRise_ = -1;
    }

    // A device busy with an internal write (an EEPROM) does not answer its address; the
    // master asks again until it does: S address N P after a write to that address.
    void RecognisePolling() {
        const std::vector<Element>& e = current_.Transaction.Elements;
        const bool refused = e.size() == 4 && IsAddress(e[1].Kind) &&
                             e[2].Kind == ElementKind::Acknowledge && !e[2].Acknowledged &&
                             e[3].Kind == ElementKind::Stop;
        const int address = e.size() > 1 && IsAddress(e[1].Kind) ? e[1].Value : -1;
        if (refused && address == busyAddress_) {
            Report(EventKind::AcknowledgePolling, current_.Slots[1].SclRise).Value = address;
            return;
        }
        const bool wrote = current_.Complete && e.size() > 1 && IsAddress(e[1].Kind) &&
                           !e[1].Read && std::any_of(e.begin(), e.end(), [](const Element& x) {
                               return x.Kind == ElementKind::Byte;
                           });
        busyAddress_ = wrote ? address : -1;
    }

    // A STOP's slot lasts until the bus's next edge, at most one clock period.
    void EndOpenStop(Time t) {
        if (!openStop_) {
            return;
        }
        DecodedTransaction& last = out_.Transactions.back();
        last.Slots.back().End = std::min(last.Slots.back().End, t);
        last.End = last.Slots.back().End;
        openStop_ = false;
    }

    const Trace& trace_;
    InputFilter scl_;
    InputFilter sda_;
    Level sclLevel_;
    Level sdaLevel_;
    Decoded out_;

    Time lastEdge_;
    Time freeSince_ = 0;
    Time lastStop_ = -1;
    bool seenStart_ = false;
    bool strayReported_ = false;
    bool unknownReported_ = false;
    bool openStop_ = false;
    int busyAddress_ = -1;
    std::size_t slotsBefore_ = 0;

    // The transaction being read.
    bool busy_ = false;
    bool cut_ = false;
    DecodedTransaction current_;
    Frame frame_ = Frame::Address;
    bool reading_ = false;
    bool tenBitWrite_ = false;
    int tenBit_ = -1; // the 10-bit address being written or written whole since the START
    std::size_t tenBitElement_ = 0;
    std::size_t tenBitEvent_ = 0;
    int bits_ = 0;
    int value_ = 0;
    std::array<DecodedSlot, 8> frameSlots_;
    int awaitingFall_ = -1; // a START's slot, until SCL falls after it
    Time pendingRise_ = -1;
    Time lowBegin_ = -1;
    Time firstChange_ = -1;
    Time lastChange_ = -1;

    std::vector<Time> lows_;
    std::vector<Time> periods_;
};

} // namespace

Decoded Decode(const Trace& trace) {
    const Line* scl = trace.Find(Signal::Scl);
    const Line* sda = trace.Find(Signal::Sda);
    if (!scl || !sda) {
        throw std::invalid_argument("Decode: the trace has no SCL or no SDA on the wires");
    }
    return Decoder(trace, *scl, *sda).Run();
}

} // namespace bus
