// SPDX-License-Identifier: GPL-3.0-or-later
// Each device's side of the lines, deduced from the wires of a transaction the program
// plays: the clock's sides are the played ones exactly, stretches included; SDA's are where
// the receiver reads each bit, since the wires cannot tell when one device lets SDA go and
// the next pulls it if the level stays.
#include "bus/DeducedSides.h"
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "support/RandomTransaction.h"

#include <gtest/gtest.h>
#include <random>

using namespace bus;

namespace {

std::vector<std::pair<Time, Level>> Edges(const Line& line) {
    std::vector<std::pair<Time, Level>> edges;
    for (const Edge& e : line.Edges()) {
        edges.emplace_back(e.At, e.To);
    }
    return edges;
}

// SCL and SDA as a logic analyser records them: the wires alone.
Trace WiresOf(const Trace& played) {
    Trace wires;
    wires.End = played.End;
    wires.Lines = {*played.Find(Signal::Scl), *played.Find(Signal::Sda)};
    return wires;
}

void ExpectSidesOfPlayed(const std::string& text, Speed speed) {
    SCOPED_TRACE(text + " at " + SpeedName(speed));
    const ParsedTransaction parsed = ParseTransaction(text);
    ASSERT_TRUE(parsed.Valid) << parsed.Error.Message();
    const Timeline timeline = Play(parsed.Transaction, speed);
    const Trace played = timeline.Lines;
    const Trace wires = WiresOf(played);
    const Decoded decoded = Decode(wires);
    ASSERT_EQ(decoded.Transactions.size(), 1u);
    const Trace sides = DeducedSides(wires, decoded.Transactions[0], 0, played.End);
    ASSERT_EQ(sides.Lines.size(), played.Lines.size());
    for (std::size_t i = 0; i < sides.Lines.size(); ++i) {
        EXPECT_EQ(sides.Lines[i].Name, played.Lines[i].Name);
        EXPECT_EQ(sides.Lines[i].Of, played.Lines[i].Of);
        EXPECT_EQ(sides.Lines[i].Driver, played.Lines[i].Driver);
    }
    for (const int device : {MasterDriver, SlaveDriver}) {
        EXPECT_EQ(Edges(*sides.Find(Signal::Scl, device)), Edges(*played.Find(Signal::Scl, device)))
            << "SCL " << device;
    }
    // Where the receiver reads a bit, and wherever SDA changes: then the wires tell who.
    std::vector<Time> told;
    for (std::size_t s = 0; s < timeline.Slots.size(); ++s) {
        if (IsBitSlot(timeline.Slots[s].Kind) && timeline.Times[s].SclRise >= 0) {
            told.push_back(timeline.Times[s].SclRise);
        }
    }
    for (const Edge& e : wires.Find(Signal::Sda)->Edges()) {
        told.push_back(e.At);
    }
    for (const Time t : told) {
        for (const int device : {MasterDriver, SlaveDriver}) {
            EXPECT_EQ(sides.Find(Signal::Sda, device)->At(t),
                      played.Find(Signal::Sda, device)->At(t))
                << "SDA of device " << device << " at " << t;
        }
    }
}

} // namespace

TEST(DeducedSides, AreThePlayedOnesWhereTheWiresTellThem) {
    for (const char* text :
         {"S 0x50 W A 0x10 A Sr 0x50 R A 0xCA A 0x0F N P", "S 0x50 W A ~3 0x10 A ~16 0xFF A P",
          "S 0x2A R A ~1 0x00 N P", "S 1010100101 W A A 0x55 A P", "S 0x50 W N P"}) {
        for (const Speed speed : {Speed::Standard, Speed::FastPlus}) {
            ExpectSidesOfPlayed(text, speed);
        }
    }
    std::mt19937 rng(24);
    for (int i = 0; i < 200; ++i) {
        ExpectSidesOfPlayed(random_transaction::Make(rng), Speed::Fast);
    }
}

// A slave that acknowledges its address, holds the clock, then sends a 0 keeps SDA low all
// along: the stretch is the slave's, SDA too.
TEST(DeducedSides, AStretchBelongsToTheBitAfterIt) {
    const Timeline timeline =
        Play(ParseTransaction("S 0x2A R A ~2 0x00 N P").Transaction, Speed::Standard);
    const Trace wires = WiresOf(timeline.Lines);
    const Decoded decoded = Decode(wires);
    const Trace sides = DeducedSides(wires, decoded.Transactions[0], 0, wires.End);
    const SlotTime& ack = timeline.Times[9];
    const SlotTime& d7 = timeline.Times[11];
    ASSERT_EQ(timeline.Slots[10].Kind, SlotKind::Stretch);
    for (Time t = ack.SclRise; t <= d7.SclRise; t += 250) {
        EXPECT_EQ(sides.Find(Signal::Sda, SlaveDriver)->At(t), Level::Low) << t;
        EXPECT_EQ(sides.Find(Signal::Sda, MasterDriver)->At(t), Level::High) << t;
    }
}

// Between two times, the lines are clipped there, whatever the wires hold around.
TEST(DeducedSides, StayWithinTheirSpan) {
    const Trace played =
        Play(ParseTransaction("S 0x50 W A 0x10 A P").Transaction, Speed::Standard).Lines;
    const Trace wires = WiresOf(played);
    const Decoded decoded = Decode(wires);
    const DecodedTransaction& t = decoded.Transactions[0];
    const Time from = t.Slots[3].Begin;
    const Time to = t.Slots[9].End;
    const Trace sides = DeducedSides(wires, t, from, to);
    EXPECT_EQ(sides.Begin, from);
    EXPECT_EQ(sides.End, to);
    for (const Line& line : sides.Lines) {
        const Line& whole = *played.Named(line.Name);
        EXPECT_EQ(line.Initial(), whole.At(from)) << line.Name;
        for (const Edge& e : line.Edges()) {
            EXPECT_GT(e.At, from) << line.Name;
            EXPECT_LE(e.At, to) << line.Name;
        }
    }
    // Asked beyond the recording, they keep to it.
    const Trace all = DeducedSides(wires, t, -1000, played.End + 1000);
    EXPECT_EQ(all.Begin, 0);
    EXPECT_EQ(all.End, played.End);
}
