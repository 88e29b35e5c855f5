// SPDX-License-Identifier: GPL-3.0-or-later
// "Trouver l'erreur": every mistake put in a transaction is a real one, and it is where the
// exercise says. The tests' own decoder, or a check of the lines written here, finds it.
#include "bus/Narration.h"
#include "bus/Notation.h"
#include "exercises/Draw.h"
#include "exercises/Exercise.h"
#include "exercises/Marking.h"
#include "exercises/Mistakes.h"
#include "exercises/PlayedLines.h"
#include "support/ExerciseLines.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace exercises;
namespace lines = exercise_lines;

namespace {

// The bit slots of a timeline, in order: the n-th bit read on the lines is the n-th of them.
std::vector<int> BitSlots(const bus::Timeline& played) {
    std::vector<int> slots;
    for (int i = 0; i < static_cast<int>(played.Slots.size()); ++i) {
        if (bus::IsBitSlot(played.Slots[i].Kind)) {
            slots.push_back(i);
        }
    }
    return slots;
}

// The mistake changes a bit: the first bit read on the lines that differs from the bit meant
// is in the slot the exercise names.
void FirstWrongBitIsTheMistake(const Exercise& x) {
    const bus::Timeline meant = bus::Play(x.Situation.Transaction, x.Situation.BusSpeed);
    const std::vector<int> read = lines::BitsRead(x.Lines);
    const std::vector<int> meantSlots = BitSlots(meant);
    std::size_t n = 0;
    while (n < read.size() && n < meantSlots.size() &&
           read[n] == meant.Slots[meantSlots[n]].Value) {
        ++n;
    }
    ASSERT_LT(n, read.size());
    EXPECT_EQ(BitSlots(x.Played)[n], x.Error.Slot);
}

// The transaction meant, as its lines read.
std::string MeantRead(const Exercise& x) {
    return lines::Decode(LinesOf(bus::Play(x.Situation.Transaction, x.Situation.BusSpeed)));
}

// SDA edges while SCL is high other than the transaction's own conditions.
std::vector<bus::Time> SdaEdgesWhileSclHigh(const Exercise& x) {
    const bus::Line& scl = *x.Lines.Find(bus::Signal::Scl);
    std::vector<bus::Time> conditions, found;
    for (const bus::SlotTime& t : x.Played.Times) {
        conditions.push_back(t.Condition);
    }
    for (const bus::Edge& e : x.Lines.Find(bus::Signal::Sda)->Edges()) {
        if (scl.At(e.At) == bus::Level::High &&
            std::find(conditions.begin(), conditions.end(), e.At) == conditions.end()) {
            found.push_back(e.At);
        }
    }
    return found;
}

const std::map<MistakeKind, std::function<void(const Exercise&)>> Finds = {
    {MistakeKind::MasterAcksLastRead,
     [](const Exercise& x) {
         // The last byte read is acknowledged, then the master stops.
         const std::string read = lines::Decode(x.Lines);
         EXPECT_NE(read.find(" A P"), std::string::npos) << read;
         EXPECT_EQ(x.Played.Slots[x.Error.Slot].Kind, bus::SlotKind::Ack);
         FirstWrongBitIsTheMistake(x);
     }},
    {MistakeKind::MissingRepeatedStart,
     [](const Exercise& x) {
         // The meant transaction turns the bus round with Sr; the lines never do, and the
         // read address goes out as a byte where the exercise says.
         EXPECT_NE(MeantRead(x).find("Sr"), std::string::npos);
         const std::string read = lines::Decode(x.Lines);
         EXPECT_EQ(read.find("Sr"), std::string::npos) << read;
         const bus::Element& byte = x.Shown.Elements[x.Played.Slots[x.Error.Slot].Element];
         EXPECT_EQ(x.Played.Slots[x.Error.FirstSlot].Name, "D7");
         EXPECT_EQ(x.Error.LastSlot - x.Error.FirstSlot, 7);
         EXPECT_NE(read.find("A " + bus::Hex(byte.Value) + " A P"), std::string::npos) << read;
         EXPECT_EQ(byte.Value & 1, 1);
     }},
    {MistakeKind::ReadWriteInverted,
     [](const Exercise& x) {
         EXPECT_EQ(x.Played.Slots[x.Error.Slot].Kind, bus::SlotKind::ReadWrite);
         FirstWrongBitIsTheMistake(x);
     }},
    {MistakeKind::AddressBitOff,
     [](const Exercise& x) {
         // One address bit differs from the meant device's, and nobody answers it.
         EXPECT_EQ(x.Played.Slots[x.Error.Slot].Kind, bus::SlotKind::AddressBit);
         FirstWrongBitIsTheMistake(x);
         const std::string read = lines::Decode(x.Lines);
         EXPECT_EQ(read.substr(read.size() - 3), "N P") << read;
         EXPECT_NE(x.Situation.Intent.find("(adresse 0x"), std::string::npos);
     }},
    {MistakeKind::SdaChangesWhileSclHigh,
     [](const Exercise& x) {
         // One SDA edge while SCL is high, in the slot named, which a receiver reads as a
         // START or a STOP.
         const std::vector<bus::Time> found = SdaEdgesWhileSclHigh(x);
         ASSERT_EQ(found.size(), 1u);
         EXPECT_EQ(x.Played.SlotAt(found[0]), x.Error.Slot);
         const std::string read = lines::Decode(x.Lines);
         EXPECT_NE(read, MeantRead(x));
     }},
    {MistakeKind::StopWithoutSetup,
     [](const Exercise& x) {
         // The STOP's setup time is under the speed's minimum, and only here.
         const long least = bus::MinimumsOf(x.Situation.BusSpeed).SetupStop;
         const decoder::Measured m = decoder::Measure(lines::Scl(x.Lines), lines::Sda(x.Lines));
         EXPECT_LT(m.SetupStop, least);
         EXPECT_EQ(x.Played.Slots[x.Error.Slot].Kind, bus::SlotKind::Stop);
         EXPECT_EQ(x.Error.Slot, static_cast<int>(x.Played.Slots.size()) - 1);
         EXPECT_TRUE(SdaEdgesWhileSclHigh(x).empty());
         const bus::Line& sda = *x.Lines.Find(bus::Signal::Sda);
         EXPECT_EQ(x.Played.SlotAt(sda.Edges().back().At), x.Error.Slot);
     }},
};

TEST(Mistakes, EachMistakeIsARealOneWhereTheExerciseSaysIt) {
    std::map<MistakeKind, int> tried;
    for (int seed = 0; seed < 60; ++seed) {
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            const Scenario scenario = ScenarioFor(seed, level);
            for (const MistakeKind kind : PossibleMistakes(scenario.Transaction)) {
                std::mt19937 rng = Generator(seed, level, 7);
                Exercise x;
                x.Situation = scenario;
                PutMistake(x, kind, rng);
                SCOPED_TRACE(bus::TransactionText(x.Shown) + " / " + MistakeTitle(kind));
                ASSERT_EQ(x.Error.Kind, kind);
                EXPECT_LE(x.Error.FirstSlot, x.Error.Slot);
                EXPECT_GE(x.Error.LastSlot, x.Error.Slot);
                Finds.at(kind)(x);
                ++tried[kind];
            }
        }
    }
    for (const MistakeKind kind : MistakeKinds) {
        EXPECT_GE(tried[kind], 20) << MistakeTitle(kind);
    }
}

TEST(Mistakes, TheLevelsLeaveRoomForEveryMistakeAndTheExercisesDrawThemAll) {
    std::map<MistakeKind, int> drawn;
    for (int seed = 0; seed < 300; ++seed) {
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            ++drawn[MakeExercise(Kind::FindMistake, seed, level).Error.Kind];
        }
    }
    for (const MistakeKind kind : MistakeKinds) {
        EXPECT_GE(drawn[kind], 50) << MistakeTitle(kind);
    }
}

} // namespace
