// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder of recorded lines: the program's own transactions read back exactly, slot
// times and drivers included; each event the bus forbids, on lines changed edge by edge;
// and what it recognises (acknowledge polling, general call, 10-bit addresses, stretches).
#include "bus/Decoder.h"
#include "bus/Narration.h"
#include "bus/Notation.h"
#include "bus/ReservedAddresses.h"
#include "bus/Timeline.h"
#include "support/RandomTransaction.h"
#include "support/TimelineEdits.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace bus;
using timeline_edits::Cut;

namespace bus {
// GoogleTest finds this through argument-dependent lookup, so it has to be in the namespace of
// EventKind. Failed comparisons then show the kind's number.
void PrintTo(EventKind kind, std::ostream* out) {
    *out << "EventKind " << static_cast<int>(kind);
}
} // namespace bus

namespace {

const Speed AllSpeeds[] = {Speed::Standard, Speed::Fast, Speed::FastPlus};

Sequence Parsed(const std::string& text) {
    const ParsedTransaction parsed = ParseTransaction(text);
    // GoogleTest's ASSERT macros need a function returning void, so a bad text is recorded as a
    // failure and the transaction is returned all the same.
    EXPECT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
    return parsed.Transaction;
}

std::vector<std::string> Texts(const Decoded& decoded) {
    // Transactions are compared as notation text, which makes a mismatch readable in the failure
    // message.
    std::vector<std::string> texts;
    for (const DecodedTransaction& t : decoded.Transactions) {
        texts.push_back(TransactionText(t.Transaction));
    }
    return texts;
}

std::vector<EventKind> Kinds(const Decoded& decoded) {
    std::vector<EventKind> kinds;
    for (const Event& e : decoded.Events) {
        kinds.push_back(e.Kind);
    }
    return kinds;
}

// The line of a signal with a pulse to `level` from `at`, `width` long.
void Pulse(Trace& trace, Signal signal, Time at, Time width, Level level) {
    // Find() gives a const pointer; writing through it is allowed because the trace itself is not
    // const. The line must exist, as a null result is not looked for.
    Line& line = *const_cast<Line*>(trace.Find(signal));
    // The pulse ends by going back to the level found at its start, so no other edge of the line
    // may fall within it.
    const Level before = line.At(at);
    std::vector<Edge> edges = line.Edges();
    edges.push_back({at, level});
    edges.push_back({at + width, before});
    // The added edges were put at the end, and the rebuilding below needs them in time order.
    // Being stable, the sort leaves an edge already there ahead of an added one of the same time.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.At < b.At; });
    Line pulsed(line.Name, line.Of, line.Driver, line.Initial());
    for (const Edge& e : edges) {
        pulsed.Set(e.At, e.To);
    }
    line = pulsed;
}

// The wires seen only from `from` to `to`, as a recording of that span would show them.
Trace Cropped(const Trace& trace, Time from, Time to) {
    Trace cropped;
    cropped.Begin = from;
    cropped.End = to;
    for (Signal signal : {Signal::Scl, Signal::Sda}) {
        const Line& line = *trace.Find(signal);
        // The level at `from` becomes the initial level, so an edge at exactly `from` is not
        // copied again below, while one at `to` is kept. Times are not shifted: the cropped trace
        // begins at `from`, not at 0.
        Line part(line.Name, signal, OnTheWires, line.At(from));
        for (const Edge& e : line.Edges()) {
            if (e.At > from && e.At <= to) {
                part.Set(e.At, e.To);
            }
        }
        cropped.Lines.push_back(part);
    }
    return cropped;
}

// The slot times of the first slot named `name` (after `skip` others of that name).
const SlotTime& TimeOf(const Timeline& t, const std::string& name, int skip = 0) {
    for (std::size_t i = 0; i < t.Slots.size(); ++i) {
        // The order of the two conditions matters: skip goes down only on a slot with the right
        // name. With skip = 1 the first D3 brings it to 0 and is passed over, and the second is
        // returned.
        if (t.Slots[i].Name == name && skip-- == 0) {
            return t.Times[i];
        }
    }
    throw std::out_of_range(name);
}

// The sequence played at each speed reads back as itself: its text, its slots' times, and
// for each bit the driver whose side of SDA is low.
void ExpectReadBack(const Sequence& sequence) {
    const std::string text = TransactionText(sequence);
    for (const Speed speed : AllSpeeds) {
        const Timeline played = Play(sequence, speed);
        // The trace also holds each device's own side of SDA, which is used further down to verify
        // the deduced driver.
        const Trace trace = played.Lines;
        const Decoded decoded = Decode(trace);
        const std::string where = text + " at " + SpeedName(speed);
        // Exactly one transaction must come back before Transactions[0] is read. An ASSERT here
        // leaves this helper only, so the caller goes on with its next sequence.
        ASSERT_EQ(Texts(decoded), std::vector<std::string>{text}) << where;
        // Events as such are allowed, since a stretch or a 10-bit address is reported too; only
        // faults are refused.
        for (const Event& e : decoded.Events) {
            EXPECT_FALSE(IsFault(e.Kind)) << where << ": " << EventSentence(e);
        }
        const DecodedTransaction& t = decoded.Transactions[0];
        EXPECT_TRUE(t.Complete) << where;
        EXPECT_EQ(t.Refusal, "") << where;
        ASSERT_EQ(t.Slots.size(), played.Times.size()) << where;
        for (std::size_t s = 0; s < t.Slots.size(); ++s) {
            const DecodedSlot& got = t.Slots[s];
            const SlotTime& want = played.Times[s];
            const std::string slot = where + ", slot " + played.Slots[s].Name;
            EXPECT_EQ(got.Begin, want.Begin) << slot;
            EXPECT_EQ(got.End, want.End) << slot;
            EXPECT_EQ(got.SclRise, want.SclRise) << slot;
            EXPECT_EQ(got.Condition, want.Condition) << slot;
            // A negative DataChange means the decoder gives none. A bit equal to the one before it
            // leaves no edge on the wires to date it by.
            if (got.DataChange >= 0) {
                EXPECT_EQ(got.DataChange, want.DataChange) << slot;
            }
            // SDA is low when somebody pulls it down and high when nobody does, so a driver can be
            // deduced for low bits only.
            if (IsBitSlot(played.Slots[s].Kind) &&
                trace.Find(Signal::Sda)->At(got.SclRise) == Level::Low) {
                ASSERT_GE(got.DeducedDriver, 0) << slot;
                // The deduced driver's own line must be low at the moment the bit is read.
                EXPECT_EQ(trace.Find(Signal::Sda, got.DeducedDriver)->At(got.SclRise), Level::Low)
                    << slot;
            }
        }
    }
}

} // namespace

TEST(Decoder, TheProgramsOwnTransactionsReadBackWithTheirSlotTimesAndDrivers) {
    // A fixed seed gives the same numbers at each run, so a failing sequence can be met again.
    std::mt19937 rng(20261216);
    int tried = 0;
    while (tried < 200) {
        const Sequence sequence = Parsed(random_transaction::Make(rng));
        // 11110xx is a 10-bit address's first byte on the bus, whatever the text meant.
        const bool tenBitPrefix =
            std::any_of(sequence.Elements.begin(), sequence.Elements.end(), [](const Element& e) {
                return e.Kind == ElementKind::Address &&
                       ReservedUseOf(e.Value, e.Read) == ReservedUse::TenBitAddressing;
            });
        // Skipped sequences are not counted, so 200 are really played. One such as "S 0x79 W A
        // 0xA5 A 0x12 A P" would come back as a write to 0x1A5 and not as its own text. The list
        // below covers 10-bit addresses, written as such.
        if (!tenBitPrefix) {
            ExpectReadBack(sequence);
            ++tried;
        }
    }
    for (const char* text : {
             "S 0x2A5 W A A 0x12 A P",
             "S 0x2A5 W A A 0x10 A Sr 0x2A5 R A ~3 0xCA A 0xFE N P",
             "S 0x0F0 W A N P",
             "S 0x3FF W A A ~2 0x55 A Sr 0x3FF R A 0x00 N P",
             "S 0x2A5 W A A Sr 0x50 W A 0x01 A Sr 0x2A5 W A A Sr 0x2A5 R A 0x01 N P",
         }) {
        ExpectReadBack(Parsed(text));
    }
}

namespace {

// One row of the table below: a sequence is played, Recorded turns it into the trace to decode,
// and Texts and Events give what must come out, in order. Recorded takes the timeline by reference
// because Cut and Move change it in place.
struct Case {
    const char* What;
    Sequence Played;
    // The recorded lines, from the played sequence (at standard speed).
    std::function<Trace(Timeline&)> Recorded;
    std::vector<std::string> Texts;
    std::vector<EventKind> Events;
    // Does nothing by default, so the loop can call it for each case without testing for an empty
    // function.
    std::function<void(const Decoded&)> Also = [](const Decoded&) {};
};

Trace AsPlayed(Timeline& t) {
    return t.Lines;
}

// Builds a sequence element by element, without the parser, for those the notation cannot write.
Sequence Of(std::initializer_list<Element> elements) {
    Sequence s;
    s.Elements = elements;
    return s;
}

} // namespace

TEST(Decoder, ForbiddenEventsAndRecognisedCases) {
    using K = EventKind;
    const Case cases[] = {
        {"a pulse on SDA shorter than 50 ns is filtered out",
         Parsed("S 0x50 W A 0x12 A P"),
         [](Timeline& t) {
             Trace trace = t.Lines;
             // A4 of 0x50 (1010000) is 1, so a low pulse 1000 ns after SCL rises really changes
             // SDA while SCL is high. At 49 ns it is just under the 50 ns limit.
             Pulse(trace, Signal::Sda, TimeOf(t, "A4").SclRise + 1000, 49, Level::Low);
             return trace;
         },
         {"S 0x50 W A 0x12 A P"},
         {K::Spike},
         [](const Decoded& d) {
             EXPECT_EQ(d.Events[0].Length, 49);
             EXPECT_NE(EventSentence(d.Events[0]).find("49 ns sur SDA"), std::string::npos);
         }},
        {"a pulse of 50 ns is a START then a STOP",
         Parsed("S 0x50 W A 0x12 A P"),
         [](Timeline& t) {
             Trace trace = t.Lines;
             // One nanosecond longer than above, the pulse counts: SDA falling while SCL is high
             // is a START, its rise a STOP. A6 and A5 had already passed, hence a Count of 2, and
             // the remaining clock pulses belong to no transaction.
             Pulse(trace, Signal::Sda, TimeOf(t, "A4").SclRise + 1000, 50, Level::Low);
             return trace;
         },
         {"S", "S P"},
         {K::CutShortByStart, K::EmptyMessage, K::ClockWithoutStart},
         [](const Decoded& d) { EXPECT_EQ(d.Events[0].Count, 2); }},
        {"ringing on a falling SCL passes as one edge, once it settles",
         Parsed("S 0x50 W A 0x12 A P"),
         [](Timeline& t) {
             Trace trace = t.Lines;
             // SCL falls at the end of D3, rises 10 ns later and falls again after 10 more. The
             // short low and the short high are the two pulses counted, 20 ns in all.
             Pulse(trace, Signal::Scl, TimeOf(t, "D3").End + 10, 10, Level::High);
             return trace;
         },
         {"S 0x50 W A 0x12 A P"},
         {K::Spike},
         [](const Decoded& d) {
             EXPECT_EQ(d.Events[0].Count, 2);
             EXPECT_EQ(d.Events[0].Length, 20);
         }},
        {"SDA rising while SCL is high inside a byte is a STOP that loses the byte",
         Parsed("S 0x50 W A 0x00 A P"),
         [](Timeline& t) {
             // With 0x00 SDA is low on both sides of the cut, so the first change left after it is
             // the STOP's rise. D7 to D4 have been clocked by then: the Count of 4.
             Cut(t, TimeOf(t, "D3").Begin, TimeOf(t, "P").Begin);
             return t.Lines;
         },
         {"S 0x50 W A P"},
         {K::SdaChangeWhileSclHigh},
         [](const Decoded& d) {
             EXPECT_EQ(d.Events[0].Count, 4);
             EXPECT_FALSE(d.Transactions[0].Complete);
         }},
        {"a START inside a byte cuts the transaction short",
         Parsed("S 0x50 W A 0xFF A Sr 0x51 R A 0x12 N P"),
         [](Timeline& t) {
             // With 0xFF SDA is high on both sides of the cut, so it is the repeated START's fall
             // that interrupts the byte.
             Cut(t, TimeOf(t, "D3").Begin, TimeOf(t, "Sr").Begin);
             return t.Lines;
         },
         {"S 0x50 W A", "S 0x51 R A 0x12 N P"},
         {K::CutShortByStart},
         [](const Decoded& d) {
             EXPECT_FALSE(d.Transactions[0].Complete);
             EXPECT_TRUE(d.Transactions[1].Complete);
             // -1 because no STOP came before this START: the first transaction was cut short.
             EXPECT_EQ(d.Transactions[1].PreviousStop, -1);
         }},
        {"a recording that starts inside a transaction decodes from the next START",
         Parsed("S 0x50 W A 0x12 A P S 0x51 R A 0x34 N P"),
         [](Timeline& t) { return Cropped(t.Lines, TimeOf(t, "A2").SclRise - 100, t.End); },
         {"S 0x51 R A 0x34 N P"},
         {K::StartsInsideTransaction}},
        {"a recording that ends inside a transaction keeps what it saw",
         Parsed("S 0x50 W A 0x12 A P S 0x51 R A 0x34 N P"),
         [](Timeline& t) { return Cropped(t.Lines, 0, TimeOf(t, "D3", 1).SclRise + 100); },
         {"S 0x50 W A 0x12 A P", "S 0x51 R A"},
         {K::EndsInsideTransaction},
         [](const Decoded& d) {
             EXPECT_TRUE(d.Transactions[0].Complete);
             EXPECT_FALSE(d.Transactions[1].Complete);
             // An unfinished transaction ends where the end of the recording is reported.
             EXPECT_EQ(d.Transactions[1].End, d.Events[0].At);
         }},
        {"an unknown level interrupts the transaction until the next START",
         Parsed("S 0x50 W A 0x12 A P S 0x51 W N P"),
         [](Timeline& t) {
             Trace trace = t.Lines;
             // The level is lost while SCL is high in D3, so the byte under way is dropped and the
             // text stops at the last acknowledge before it.
             Pulse(trace, Signal::Sda, TimeOf(t, "D3").SclRise + 100, 1000, Level::Unknown);
             return trace;
         },
         {"S 0x50 W A", "S 0x51 W N P"},
         {K::UnknownLevel}},
        {"clock pulses after a STOP belong to no transaction",
         Parsed("S 0x50 W N P"),
         [](Timeline& t) {
             Trace trace = t.Lines;
             // The trace is a copy, so t.End remains the end of the played lines. The extra 20000
             // ns make room for a pulse from 5000 to 10000 ns after it.
             trace.End += 20000;
             Pulse(trace, Signal::Scl, t.End + 5000, 5000, Level::Low);
             return trace;
         },
         {"S 0x50 W N P"},
         {K::ClockWithoutStart}},
        {"SDA changing at the very time SCL rises sets the bit, as sigrok reads it",
         Parsed("S 0x50 W A 0x12 A P"),
         [](Timeline& t) {
             // D4 of 0x12 is 1: SDA rises when SCL does, not before.
             const SlotTime& d4 = TimeOf(t, "D4");
             // An SDA edge at the same time as SCL's rise must count as coming before it: the bit
             // reads 1, and the rise is not taken for a STOP. Move() changes the lines only, so d4
             // stays valid.
             timeline_edits::Move(t, Signal::Sda, d4.DataChange, d4.SclRise);
             return t.Lines;
         },
         {"S 0x50 W A 0x12 A P"},
         {}},
        {"the master acknowledging the last byte it reads cannot be written",
         Of({Start(), Address(0x50, true), Ack(SlaveDriver), Byte(0x12, SlaveDriver),
             Ack(MasterDriver), Stop()}),
         AsPlayed,
         {"S 0x50 R A 0x12 A P"},
         {K::Unwritable},
         [](const Decoded& d) {
             // The text is still given in full; the refusal says why the notation does not accept
             // it, and the event's sentence must include that reason.
             EXPECT_NE(d.Transactions[0].Refusal, "");
             EXPECT_NE(EventSentence(d.Events[0]).find(d.Transactions[0].Refusal),
                       std::string::npos);
         }},
        {"bytes written after a NACK cannot be written",
         Of({Start(), Address(0x50, false), Ack(SlaveDriver), Byte(0x12, MasterDriver),
             Nack(SlaveDriver), Byte(0x34, MasterDriver), Ack(SlaveDriver), Stop()}),
         AsPlayed,
         {"S 0x50 W A 0x12 N 0x34 A P"},
         {K::Unwritable}},
        {"a START followed at once by a STOP is an empty message",
         Of({Start(), Stop()}),
         AsPlayed,
         {"S P"},
         {K::EmptyMessage}},
        {"a busy EEPROM does not answer: the master polls until it acknowledges",
         Parsed("S 0x50 W A 0x00 A 0x12 A P S 0x50 W N P S 0x50 W N P S 0x50 W A 0x00 A P"),
         AsPlayed,
         {"S 0x50 W A 0x00 A 0x12 A P", "S 0x50 W N P", "S 0x50 W N P", "S 0x50 W A 0x00 A P"},
         {K::AcknowledgePolling, K::AcknowledgePolling},
         [](const Decoded& d) {
             // Transactions are counted from 0, so 1 is the first unanswered attempt. The last
             // attempt is acknowledged and gives no event.
             EXPECT_EQ(d.Events[0].Transaction, 1);
             EXPECT_EQ(d.Events[0].Value, 0x50);
         }},
        {"an address nobody answers is no polling when nothing was written to it",
         Parsed("S 0x50 R A 0x12 N P S 0x50 W N P S 0x51 W A 0x00 A P S 0x50 W N P"),
         AsPlayed,
         {"S 0x50 R A 0x12 N P", "S 0x50 W N P", "S 0x51 W A 0x00 A P", "S 0x50 W N P"},
         {}},
        {"the general call",
         Parsed("S 0x00 W A 0x06 A P"),
         AsPlayed,
         {"S 0x00 W A 0x06 A P"},
         {K::GeneralCall}},
        {"a 10-bit address written, then read after a repeated START",
         Parsed("S 0x1A5 W A A 0x12 A Sr 0x1A5 R A 0x34 N P"),
         AsPlayed,
         {"S 0x1A5 W A A 0x12 A Sr 0x1A5 R A 0x34 N P"},
         {K::TenBitAddress, K::TenBitAddress},
         [](const Decoded& d) {
             // 0x1A5 is 01 in its two high bits and 0xA5 in the rest. The read after the repeated
             // START sends only the first byte again, so the second event's 0xA5 has to come from
             // the address written before.
             EXPECT_EQ(d.Events[0].Value, 0x1A5);
             EXPECT_EQ(d.Events[0].Count, TenBitWhole);
             EXPECT_EQ(d.Events[1].Value, 0x1A5);
             EXPECT_EQ(d.Events[1].Count, TenBitRead);
         }},
        {"a 10-bit address whose first byte nobody answers: its low bits are never sent",
         Parsed("S 0x1A5 W N P"),
         AsPlayed,
         {"S 0x100 W N P"},
         {K::TenBitAddress},
         [](const Decoded& d) { EXPECT_EQ(d.Events[0].Count, TenBitFirstByteOnly); }},
        {"11110xx written as a 7-bit address is a 10-bit address's first byte on the bus",
         Parsed("S 0x79 W A 0xA5 A 0x12 A P"),
         AsPlayed,
         {"S 0x1A5 W A A 0x12 A P"},
         {K::TenBitAddress}},
        {"a 10-bit read without the whole address written first cannot be written",
         Parsed("S 0x79 R A 0x12 N P"),
         AsPlayed,
         {"S 0x100 R A 0x12 N P"},
         {K::Unwritable, K::TenBitAddress}},
        {"a stretch before an acknowledge is an event, the notation cannot write it",
         Of({Start(), Address(0x50, false), Stretch(2), Ack(SlaveDriver), Stop()}),
         AsPlayed,
         {"S 0x50 W A P"},
         {K::ClockStretch},
         [](const Decoded& d) {
             // Count is the length of the stretch and Value what the text writes of it: 0 here, as
             // the notation has no place for it. The 25 µs are two periods of 10 µs plus the usual
             // low half of 5 µs.
             EXPECT_EQ(d.Events[0].Count, 2);
             EXPECT_EQ(d.Events[0].Value, 0);
             EXPECT_EQ(d.Events[0].Note, "ACK");
             EXPECT_NE(EventSentence(d.Events[0]).find("SCL reste bas 25 µs avant l'acquittement"),
                       std::string::npos);
         }},
        {"a stretch longer than the notation's longest is written ~16 and reported",
         Of({Start(), Address(0x50, true), Ack(SlaveDriver), Stretch(40), Byte(0x12, SlaveDriver),
             Nack(MasterDriver), Stop()}),
         AsPlayed,
         {"S 0x50 R A ~16 0x12 N P"},
         {K::ClockStretch},
         [](const Decoded& d) {
             // The text stops at 16, while Count and Length keep the real stretch: 40 * 10000 +
             // 5000 = 405000 ns.
             EXPECT_EQ(d.Events[0].Count, 40);
             EXPECT_EQ(d.Events[0].Value, 16);
             EXPECT_EQ(d.Events[0].Note, "D7");
             EXPECT_EQ(d.Events[0].Length, 40 * 10000 + 5000);
         }},
    };
    for (const Case& c : cases) {
        // Played anew for each case and not const, because Recorded may edit it.
        Timeline played = Play(c.Played, Speed::Standard);
        const Decoded decoded = Decode(c.Recorded(played));
        EXPECT_EQ(Texts(decoded), c.Texts) << c.What;
        // ASSERT, since the Also functions read Events by index; a mismatch ends the whole test
        // here.
        ASSERT_EQ(Kinds(decoded), c.Events) << c.What;
        for (const Event& e : decoded.Events) {
            EXPECT_FALSE(EventSentence(e).empty()) << c.What;
        }
        // Transactions one after the other; a complete one's slots follow one another; each
        // is narrated as a typed one, however unusual.
        Time end = 0;
        for (const DecodedTransaction& t : decoded.Transactions) {
            for (std::size_t e = 0; e < t.Transaction.Elements.size(); ++e) {
                EXPECT_FALSE(PhaseSentence(t.Transaction, static_cast<int>(e)).empty()) << c.What;
            }
            for (const Slot& slot : SlotsOf(t.Transaction)) {
                // The sentence is not compared: the call is made to see that narrating the slot
                // goes through.
                SlotSentence(t.Transaction, slot);
            }
            // Equal times are accepted: a START that cuts a transaction short may end it and begin
            // the next at the same moment.
            EXPECT_LE(end, t.Begin) << c.What;
            EXPECT_LE(t.Begin, t.End) << c.What;
            end = t.End;
            // Having Complete in the condition skips the check for an unfinished transaction,
            // whose slots need not follow on.
            for (std::size_t s = 1; t.Complete && s < t.Slots.size(); ++s) {
                EXPECT_EQ(t.Slots[s - 1].End, t.Slots[s].Begin) << c.What << ", slot " << s;
            }
        }
        c.Also(decoded);
    }
}
