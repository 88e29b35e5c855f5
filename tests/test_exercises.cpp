// SPDX-License-Identifier: GPL-3.0-or-later
// Exercises made from a seed and a level: the same everywhere, levels that give what they
// promise, and what each kind draws and hides.
#include "bus/Notation.h"
#include "exercises/AnswerKey.h"
#include "exercises/Draw.h"
#include "exercises/Exercise.h"
#include "support/ExerciseLines.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

using namespace exercises;

namespace {

// Reads the transaction as the exercise shows it. For FindMistake this may differ from
// Situation.Transaction, which holds the one meant, so pick the field that fits the check.
std::string TextOf(const Exercise& x) {
    return bus::TransactionText(x.Shown);
}

// Flattens the edges to plain pairs, which compare with == and print when a check fails. The
// result of Find is dereferenced unchecked, so the signal must be one the exercise's lines carry.
std::vector<std::pair<bus::Time, bus::Level>> EdgesOf(const Exercise& x, bus::Signal signal) {
    std::vector<std::pair<bus::Time, bus::Level>> edges;
    for (const bus::Edge& e : x.Lines.Find(signal)->Edges()) {
        edges.push_back({e.At, e.To});
    }
    return edges;
}

TEST(Exercises, TheSameNumberAndLevelGiveTheSameExerciseAndOneTransactionForEveryKind) {
    for (const int seed : {0, 1, 4217, 9999}) {
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            // Taken once per seed and level, before the loop over kinds: each kind is held to this
            // one text, so a kind that influenced the scenario's draws would fail.
            const std::string meant = bus::TransactionText(ScenarioFor(seed, level).Transaction);
            for (const Kind kind : Kinds) {
                const Exercise a = MakeExercise(kind, seed, level);
                const Exercise b = MakeExercise(kind, seed, level);
                const std::string where = Label(a) + ", " + KindTitle(kind);
                EXPECT_EQ(TextOf(a), TextOf(b)) << where;
                EXPECT_EQ(a.Question, b.Question) << where;
                EXPECT_EQ(a.Drawing.Blanked, b.Drawing.Blanked) << where;
                EXPECT_EQ(a.Error.Slot, b.Error.Slot) << where;
                EXPECT_EQ(EdgesOf(a, bus::Signal::Sda), EdgesOf(b, bus::Signal::Sda)) << where;
                EXPECT_EQ(bus::TransactionText(a.Situation.Transaction), meant) << where;
                // An exercise with a mistake may show something other than what was meant, so only
                // its Situation is compared with the common text.
                if (kind != Kind::FindMistake) {
                    EXPECT_EQ(TextOf(a), meant) << where;
                }
            }
        }
    }
}

TEST(Exercises, ANumberGivesTheSameTransactionOnEveryMachine) {
    // std::mt19937's sequence is the standard's; the draws are the program's own.
    const struct {
        // Literal texts pin the draws themselves, which comparing two runs of the same program
        // can't do. Adding, removing or reordering a draw in the scenario changes the exercise
        // behind a number already given out, and shows up here.
        int Seed, Level;
        const char* Text;
    } cases[] = {
        {4217, 1, "S 0x4E W A 0x00 A P"},
        {4217, 2, "S 0x54 W A 0x34 A 0x64 A P"},
        {4217, 3, "S 0x56 W A 0x73 A Sr 0x56 R A 0x3F A 0x16 A 0xBC N P"},
        {4217, 4, "S 0x50 R N P"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bus::TransactionText(ScenarioFor(c.Seed, c.Level).Transaction), c.Text)
            << c.Seed << ", " << c.Level;
    }
}

TEST(Exercises, NumbersAndLevelsOutOfRangeAreRefused) {
    // Each pair is one step outside a bound while its other half is valid: seeds run from 0 to
    // 9999 and levels from 1 to 4.
    const std::pair<int, int> refused[] = {{-1, 1}, {10000, 1}, {0, 0}, {0, 5}};
    for (const auto& [seed, level] : refused) {
        EXPECT_THROW(MakeExercise(Kind::Reading, seed, level), std::invalid_argument)
            << seed << ", " << level;
    }
}

TEST(Exercises, DrawsCoverTheirRangeEvenly) {
    // A fixed generator makes the counts the same at each run, so the tolerance below can't fail
    // by chance.
    std::mt19937 rng = Generator(0, 1, 0);
    std::map<int, int> seen;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        ++seen[Draw(rng, -2, 3)];
    }
    // Six distinct integers with -2 as the smallest and 3 as the largest leave no gap, and show
    // that both bounds of Draw are inclusive.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 3);
    for (const auto& [value, count] : seen) {
        // With 60000 draws over six values, 10000 are expected for each and 1000 either way is
        // allowed, so a count from 9000 to 11000 passes.
        EXPECT_NEAR(count, draws / 6, draws / 60) << value;
    }
}

// The shape of a level's transactions, as the notation writes them.
const std::map<int, std::vector<std::regex>> Shapes = {
    {1, {std::regex("S 0x.. W A 0x.. A P")}},
    {2, {std::regex("S 0x.. R A 0x.. N P"), std::regex("S 0x.. W A 0x.. A 0x.. A P")}},
    {3, {std::regex("S (0x..) W A 0x.. A Sr \\1 R A (0x.. A ){1,3}0x.. N P")}},
    {4,
     {std::regex("S (0x..) W A 0x.. A Sr \\1 R A ~[2-6] 0x.. A 0x.. N P"),
      std::regex("S 0x00 W A 0x0[46] A P"), std::regex("S 0x.. [RW] N P"),
      std::regex("(S (0x..) W N P ){1,2}S \\2 W A 0x.. A 0x.. A P")}},
};

TEST(Exercises, EachLevelGivesWhatItPromisesAndPlaysAsItIsWritten) {
    for (const auto& [level, shapes] : Shapes) {
        std::set<std::size_t> seen;
        for (int seed = 0; seed < 300; ++seed) {
            // Completion shows the transaction as it was meant, so its text can be held to the
            // level's shapes.
            const Exercise x = MakeExercise(Kind::Completion, seed, level);
            const std::string text = TextOf(x);
            std::size_t shape = 0;
            // Looks for the first shape matching the whole text, not just a part of it. When none
            // does, shape ends equal to shapes.size() and the assertion below stops before that
            // index is recorded.
            while (shape < shapes.size() && !std::regex_match(text, shapes[shape])) {
                ++shape;
            }
            ASSERT_LT(shape, shapes.size()) << "niveau " << level << ": " << text;
            seen.insert(shape);
            // Written out, it reads back as itself, and its lines read as it is written.
            const bus::ParsedTransaction again = bus::ParseTransaction(text);
            ASSERT_TRUE(again.Valid) << text << ": " << again.Error.Message();
            EXPECT_EQ(bus::TransactionText(again.Transaction), text);
            // The text decoded from the lines carries no stretch mark, so marks are taken out of
            // the expected one: "R A ~3 0x12 A" becomes "R A 0x12 A".
            EXPECT_EQ(exercise_lines::Decode(x.Lines),
                      std::regex_replace(text, std::regex(" ~[0-9]+"), ""));
        }
        // Every shape has to turn up within the 300 seeds. A new shape drawn too rarely would fail
        // here even if its transactions are right.
        EXPECT_EQ(seen.size(), shapes.size()) << "niveau " << level;
    }
}

TEST(Exercises, EachKindDrawsAndHidesWhatItAsks) {
    for (int level = FirstLevel; level <= LastLevel; ++level) {
        const Exercise reading = MakeExercise(Kind::Reading, 4217, level);
        EXPECT_EQ(reading.Drawing.Lanes, (std::vector<Lane>{Lane::Scl, Lane::Sda}));
        EXPECT_EQ(reading.Drawing.SlotCaptions, Captions::None);
        EXPECT_FALSE(reading.Drawing.Narration);
        EXPECT_FALSE(reading.Fields.empty());

        const Exercise completion = MakeExercise(Kind::Completion, 4217, level);
        EXPECT_EQ(completion.Drawing.SlotCaptions, Captions::Names);
        // The blanked slots are the cells to fill in, in the same order. Both hold indices into
        // Played.Slots.
        EXPECT_EQ(completion.Drawing.Blanked, completion.Cells);
        for (const int cell : completion.Cells) {
            EXPECT_TRUE(bus::IsBitSlot(completion.Played.Slots[cell].Kind));
        }

        const Exercise mistake = MakeExercise(Kind::FindMistake, 4217, level);
        EXPECT_EQ(mistake.Drawing.Lanes.front(), Lane::Data);
        EXPECT_FALSE(mistake.Drawing.Narration);
    }
}

TEST(Exercises, PredictionsStopBeforeSlotsThatMatterAndGiveNothingAway) {
    std::set<bus::SlotKind> kinds;
    for (int seed = 0; seed < 200; ++seed) {
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            const Exercise x = MakeExercise(Kind::Prediction, seed, level);
            EXPECT_EQ(x.Drawing.SlotCaptions, Captions::AfterClock);
            ASSERT_FALSE(x.Stops.empty()) << Label(x);
            EXPECT_LE(x.Stops.size(), 3u);
            for (std::size_t i = 0; i < x.Stops.size(); ++i) {
                const int slot = x.Stops[i].Slot;
                kinds.insert(x.Played.Slots[slot].Kind);
                // Blanked runs parallel to Stops: entry i hides the slot that stop i asks about.
                EXPECT_EQ(x.Drawing.Blanked[i], slot);
                if (i > 0) {
                    // Strictly increasing slots mean that no slot is asked twice and that the run
                    // only moves forward from stop to stop.
                    EXPECT_LT(x.Stops[i - 1].Slot, slot);
                }
                // Where the run stops, neither the slot's level nor its caption is out yet.
                const bus::Time stop = StopTime(x, static_cast<int>(i));
                const bus::SlotTime& t = x.Played.Times[slot];
                // A negative DataChange passes whatever the stop time. Otherwise the change must
                // come strictly after the stop, since one at that very instant would already show
                // the answer.
                EXPECT_TRUE(t.DataChange < 0 || t.DataChange > stop) << Label(x);
                EXPECT_GT(CaptionTime(x.Played, slot), stop) << Label(x);
                if (slot > 0) {
                    // With the check above, this brackets the stop: the previous slot's caption is
                    // out by then and this one's is not. Slot 0 has no predecessor to check.
                    EXPECT_LE(CaptionTime(x.Played, slot - 1), stop);
                }
            }
        }
    }
    const std::set<bus::SlotKind> expected = {bus::SlotKind::ReadWrite,     bus::SlotKind::Ack,
                                              bus::SlotKind::Nack,          bus::SlotKind::DataBit,
                                              bus::SlotKind::RepeatedStart, bus::SlotKind::Stretch};
    // Equality works both ways: no stop falls on another kind of slot, and each of these six is
    // reached somewhere in the 800 exercises.
    EXPECT_EQ(kinds, expected);
}

} // namespace

namespace {

TEST(Exercises, AnswerKeysGiveTheAnswersAndTheNarrationOfEachPhase) {
    // S 0x4E W A 0x00 A P for the four kinds; the mistake and the stops are the number's.
    std::map<Kind, std::vector<std::string>> keys;
    for (const Kind kind : Kinds) {
        const Exercise x = MakeExercise(kind, 4217, 1);
        keys[kind] = Answers(x);
        const std::vector<std::string> phases = PhaseSentences(x);
        ASSERT_EQ(phases.size(), 6u);
        // rfind from position 0 returns 0 only when the sentence begins with this text, so what
        // follows it stays free. The address is written on seven bits: 0x4E is 1001110.
        EXPECT_EQ(phases[1].rfind("Le maître envoie l'adresse 0x4E (1001110), écriture", 0), 0u)
            << phases[1];
    }
    EXPECT_EQ(keys[Kind::Reading], (std::vector<std::string>{"Transaction : S 0x4E W A 0x00 A P"}));
    EXPECT_EQ(keys[Kind::Prediction],
              (std::vector<std::string>{"1. RW : SDA = 0, piloté par le maître",
                                        "2. ACK : SDA = 0, piloté par l'esclave",
                                        "3. ACK : SDA = 0, piloté par l'esclave"}));
    // Asserted before indexing. Only the first of the two lines is compared word for word.
    ASSERT_EQ(keys[Kind::FindMistake].size(), 2u);
    EXPECT_EQ(keys[Kind::FindMistake][0],
              "L'erreur est au STOP : le STOP n'a pas son temps d'établissement.");
    // The address and its direction bit share one line, 1001110 then 0 for a write, while each ACK
    // has a line of its own.
    EXPECT_EQ(keys[Kind::Completion],
              (std::vector<std::string>{
                  "Adresse 0x4E, écriture (W) : 1001110 0", "ACK de l'esclave : 0",
                  "Octet 0x00 écrit par le maître : 00000000", "ACK de l'esclave : 0"}));
}

} // namespace
