// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The transactions on a recorded bus. From SCL and SDA on the wires, read as the devices
// read them (spikes filtered out, a START or STOP wherever SDA changes while SCL is high, a
// bit wherever SCL rises and falls), each transaction is given as the sequence that the
// program plays, with the times of each slot and who drove SDA in it; and every event that
// the bus's rules forbid, or that the notation cannot write, is reported with its time.

#include "bus/Sequence.h"
#include "bus/Trace.h"

#include <string>
#include <vector>

namespace bus {

// A slot's times (ns from the start of the trace; -1 where the slot has none).
struct DecodedSlot {
    Time Begin = 0;
    Time End = 0;
    Time SclRise = -1;
    Time SclFall = -1;
    // The SDA changes while SCL is low before SclRise: the first ends the hold of the bit
    // before, the last puts the slot's own level on the line (equal unless SDA moved twice).
    Time FirstChange = -1;
    Time DataChange = -1;
    // The SDA edge of a START, repeated START or STOP.
    Time Condition = -1;
    // The device that set SDA in the slot, deduced from the protocol since the wires alone
    // do not say: the master for the conditions, the address, the bytes it writes and its
    // acknowledge of a byte it reads; the slave for its acknowledge and the bytes it
    // returns. For a NACK, the receiver that leaves SDA high. -1 in a stretch.
    int DeducedDriver = -1;
};

struct DecodedTransaction {
    Sequence Transaction;
    // One per slot of SlotsOf(Transaction), in the same order.
    std::vector<DecodedSlot> Slots;
    Time Begin = 0;
    Time End = 0;
    // From its START to its STOP with nothing cut: neither by a condition inside a byte,
    // nor by the end of the recording, nor by an unknown level.
    bool Complete = false;
    // Why ParseTransaction refuses its notation text; empty when it accepts it.
    std::string Refusal;
    // The master's clock as measured in it: its usual low time and period (medians).
    Time UsualLow = 0;
    Time UsualPeriod = 0;
    // The STOP that freed the bus before its START, or -1 if none did.
    Time PreviousStop = -1;
};

enum class EventKind {
    // Forbidden by the bus's rules, or a recording that does not show it all.
    SdaChangeWhileSclHigh, // SDA rises inside a byte: a STOP where a bit should be
    CutShortByStart,       // SDA falls inside a byte: a START cuts the transaction short
    StartsInsideTransaction,
    EndsInsideTransaction,
    Spike,             // pulses shorter than tSP on a line, filtered out
    UnknownLevel,      // a recording's x or z
    ClockWithoutStart, // SCL pulses, or a STOP, outside any transaction
    EmptyMessage,      // a START followed at once by a STOP
    Unwritable,        // a complete transaction that the notation refuses (Note says why)
    // Recognised.
    AcknowledgePolling, // a busy device does not answer its address; the master asks again
    GeneralCall,
    TenBitAddress,
    ClockStretch, // where the notation cannot write it, or only as its longest ~k
};

struct Event {
    EventKind Kind = EventKind::Spike;
    Time At = 0;
    // The transaction it belongs to, or -1 outside any.
    int Transaction = -1;
    Signal On = Signal::Other; // the line, for spikes and unknown levels
    Time Length = 0;           // spikes, stretches
    int Count = 0;    // bits of a byte cut short, spikes' edges, stretch periods, TenBit…
    int Value = 0;    // an address; a stretch's k when written ~k, else 0
    std::string Note; // a slot's name, the notation's reason
};

// How a 10-bit address is sent (an event's Count): its first byte alone, its second never
// sent; both bytes; the first byte alone again after a repeated START, to read.
constexpr int TenBitFirstByteOnly = 0;
constexpr int TenBitWhole = 1;
constexpr int TenBitRead = 2;

// A slot as a sentence names it, from its name: "le bit A3", "l'acquittement (ACK)", "la
// condition d'arrêt (P)".
std::string SlotWords(const std::string& name);

// Whether the event is a fault of the bus or of the recording, rather than something
// recognised.
bool IsFault(EventKind kind);
// The event in one French sentence.
std::string EventSentence(const Event& event);

struct Decoded {
    std::vector<DecodedTransaction> Transactions;
    // In time order.
    std::vector<Event> Events;
    // The trace's, which bounds what its times can tell.
    double SamplePeriod = 0;
};

// The trace must have SCL and SDA on the wires. Linear in the number of edges.
Decoded Decode(const Trace& trace);

// The most bit periods a stretch takes in the notation (~1 … ~16).
constexpr int LongestWrittenStretch = 16;
// Whole bit periods by which a low time of SCL exceeds the master's usual one: a stretch
// from 1 on.
int StretchPeriods(Time low, const DecodedTransaction& transaction);

} // namespace bus
