// SPDX-License-Identifier: GPL-3.0-or-later
// Transactions played on the bus: read back by a decoder of the tests' own, the bus's
// minimums met at every speed, and the drivers where the bus's rules put them.
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "support/I2cDecoder.h"
#include "support/RandomTransaction.h"

#include <gtest/gtest.h>
#include <random>
#include <regex>

using namespace bus;

namespace {

decoder::Line LineOf(const Wire& wire) {
    decoder::Line line;
    for (const Change& c : wire) {
        line.push_back({c.Time, c.Low});
    }
    return line;
}

Timeline Played(const std::string& text, Speed speed) {
    const ParsedTransaction parsed = ParseTransaction(text);
    EXPECT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
    return Play(parsed.Transaction, speed);
}

std::string WithoutStretches(const std::string& text) {
    return std::regex_replace(text, std::regex(" ~[0-9]+"), "");
}

const Speed AllSpeeds[] = {Speed::Standard, Speed::Fast, Speed::FastPlus};

TEST(Timeline, RandomTransactionsReadBackAndMeetTheMinimumsAtEverySpeed) {
    std::mt19937 rng(20261215);
    for (int i = 0; i < 300; ++i) {
        const std::string text = random_transaction::Make(rng);
        const ParsedTransaction parsed = ParseTransaction(text);
        ASSERT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
        for (const Speed speed : AllSpeeds) {
            const Timeline t = Play(parsed.Transaction, speed);
            const decoder::Line scl = LineOf(t.Scl), sda = LineOf(t.Sda);
            ASSERT_EQ(decoder::Decode(scl, sda),
                      WithoutStretches(TransactionText(parsed.Transaction)))
                << text << " at " << SpeedName(speed);
            const decoder::Measured m = decoder::Measure(scl, sda);
            const Minimums least = MinimumsOf(speed);
            const std::string where = text + " at " + SpeedName(speed);
            EXPECT_GE(m.HoldStart, least.HoldStart) << where;
            EXPECT_GE(m.Low, least.Low) << where;
            EXPECT_GE(m.High, least.High) << where;
            EXPECT_GE(m.SetupData, least.SetupData) << where;
            EXPECT_GE(m.SetupStop, least.SetupStop) << where;
            EXPECT_GE(m.Period, 1000000000L / SpeedFrequency(speed)) << where;
            if (m.SetupStart >= 0) {
                EXPECT_GE(m.SetupStart, least.SetupStart) << where;
            }
            if (m.BusFree >= 0) {
                EXPECT_GE(m.BusFree, least.BusFree) << where;
            }
            // A free bus before and after: both lines high.
            EXPECT_FALSE(LowAt(t.Scl, 0) || LowAt(t.Sda, 0)) << where;
            EXPECT_FALSE(LowAt(t.Scl, t.End) || LowAt(t.Sda, t.End)) << where;
        }
    }
}

// On the wires a 10-bit address is two bytes, 11110 A9 A8 R/W then A7…A0, and a read sends
// the first one again: what a decoder that knows only 7-bit addresses reads.
TEST(Timeline, ATenBitAddressGoesOnTheWiresAsItsTwoBytes) {
    const struct {
        const char* Text;
        const char* Wires;
    } cases[] = {
        {"S 0x2A5 W A A 0x10 A Sr 0x2A5 R A 0xCA N P",
         "S 0x7A W A 0xA5 A 0x10 A Sr 0x7A R A 0xCA N P"},
        {"S 0x0FF W A N P", "S 0x78 W A 0xFF N P"},
        {"S 1111111111 W N P", "S 0x7B W N P"},
    };
    for (const auto& c : cases) {
        for (const Speed speed : AllSpeeds) {
            const Timeline t = Played(c.Text, speed);
            EXPECT_EQ(decoder::Decode(LineOf(t.Scl), LineOf(t.Sda)), c.Wires)
                << c.Text << " at " << SpeedName(speed);
        }
    }
}

TEST(Timeline, TheSlowestClockOfEachSpeedIsItsOwn) {
    // A clock low half of a fast period (1250 ns) would be under tLOW: the low time is
    // longer than the high time, and the period is the speed's.
    for (const Speed speed : AllSpeeds) {
        const Timeline t = Played("S 0x55 W 0xAA P", speed);
        const decoder::Measured m = decoder::Measure(LineOf(t.Scl), LineOf(t.Sda));
        EXPECT_EQ(m.Period, 1000000000L / SpeedFrequency(speed)) << SpeedName(speed);
        EXPECT_GE(m.Low, MinimumsOf(speed).Low);
    }
}

TEST(Timeline, AStretchHoldsTheClockLowAndTheMasterWaits) {
    const Timeline t = Played("S 0x40 R A ~3 0x5A N P", Speed::Standard);
    ASSERT_TRUE(t.Stretches());
    int stretch = 0;
    while (t.Slots[stretch].Kind != SlotKind::Stretch) {
        ++stretch;
    }
    const SlotTime& at = t.Times[stretch];
    const SlotTime& next = t.Times[stretch + 1];
    const long period = t.Timing.Period();
    EXPECT_EQ(at.End - at.Begin, 3 * period);
    // SCL stays low k periods longer than its usual low time, held by the slave alone
    // once the master has let go.
    EXPECT_EQ(next.SclRise - at.Begin, 3 * period + t.Timing.Low);
    const long waiting = at.Begin + t.Timing.Low + 1;
    EXPECT_TRUE(LowAt(t.Scl, waiting));
    EXPECT_FALSE(LowAt(t.SclDrive[MasterDriver], waiting));
    EXPECT_TRUE(LowAt(t.SclDrive[SlaveDriver], waiting));
    EXPECT_FALSE(LowAt(t.SclDrive[SlaveDriver], next.SclRise));
    // Without a stretch the slave never touches SCL.
    EXPECT_TRUE(Played("S 0x40 R 0x5A P", Speed::Fast).SclDrive[SlaveDriver].empty());
}

TEST(Timeline, EachSlotsSenderDrivesSdaAndTheOthersLetGo) {
    const Timeline t = Played("S 0x50 W 0x10 Sr 0x50 R 0xCA N P", Speed::Standard);
    for (std::size_t i = 0; i < t.Slots.size(); ++i) {
        const Slot& slot = t.Slots[i];
        if (!IsBitSlot(slot.Kind)) {
            continue;
        }
        const long middle = t.Times[i].SclRise + 1;
        for (int d = 0; d < static_cast<int>(t.Devices.size()); ++d) {
            const bool pulls = d == slot.Sender && slot.Value == 0;
            EXPECT_EQ(LowAt(t.SdaDrive[d], middle), pulls) << slot.Name << " driver " << d;
        }
        EXPECT_EQ(LowAt(t.Sda, middle), slot.Value == 0) << slot.Name;
    }
    // The master's NACK on the last byte read: nobody drives SDA.
    const Slot& nack = t.Slots[t.Slots.size() - 2];
    EXPECT_EQ(nack.Kind, SlotKind::Nack);
    EXPECT_EQ(nack.Sender, -1);
}

} // namespace
