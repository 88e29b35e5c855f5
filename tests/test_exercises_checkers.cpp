// SPDX-License-Identifier: GPL-3.0-or-later
// The checkers of the four kinds against right and wrong answers, with the explanation of
// each mistake at its slot, and a session's score and what it says was missed most.
#include "bus/Notation.h"
#include "exercises/Completion.h"
#include "exercises/Exercise.h"
#include "exercises/Mistakes.h"
#include "exercises/Prediction.h"
#include "exercises/Reading.h"
#include "exercises/Session.h"

#include <gtest/gtest.h>

using namespace exercises;

namespace {

// Feeds answers to the exercise checkers and compares the points and remarks they give with values
// worked out by hand. Most tests start from a line of notation that Handmade parses and turns into
// an Exercise, so slot numbers can be counted off the text; others draw exercises by seed and
// level. The checkers return a Marking, whose points and ordered remarks go through ExpectMarking,
// while topics and reasons are checked directly by the tests that need them. Slot numbers are
// indices into Played.Slots, and -1 marks an answer left empty or a remark tied to no slot.
Exercise Handmade(Kind kind, const std::string& text) {
    Scenario scenario;
    const bus::ParsedTransaction parsed = bus::ParseTransaction(text);
    // Not an ASSERT, because gtest's fatal assertions only compile in functions that return void.
    // A text that does not parse fails the test here, and the exercise is still built from
    // whatever the parser returned.
    EXPECT_TRUE(parsed.Valid) << text;
    scenario.Transaction = parsed.Transaction;
    // The fixed seed makes whatever is drawn from this generator the same on each run.
    std::mt19937 rng(1);
    return ExerciseFrom(kind, scenario, rng);
}

// One expected remark: the slot it points at, or -1 when the answer could not be read at all, and
// its exact French text. The topic is not held here, so tests that care about it look at
// Remarks[i].About themselves.
struct Said {
    int Slot;
    std::string Text;
};

// Remarks are compared by position, so the expected list must be in the order the checker gives
// them. OutOf, Why and the topics are not looked at; where is only the label printed on failure.
void ExpectMarking(const Marking& m, int right, const std::vector<Said>& remarks,
                   const std::string& where) {
    EXPECT_EQ(m.Right, right) << where;
    // Fatal, so that the loop below cannot index past the end of m.Remarks. It leaves only this
    // helper: the calling test carries on with its next case.
    ASSERT_EQ(m.Remarks.size(), remarks.size()) << where;
    for (std::size_t i = 0; i < remarks.size(); ++i) {
        EXPECT_EQ(m.Remarks[i].Slot, remarks[i].Slot) << where;
        EXPECT_EQ(m.Remarks[i].Text, remarks[i].Text) << where;
    }
}

// Slots: S 0, A6…A0 1-7, RW 8, ACK 9, D 10-17, ACK 18, Sr 19, A6…A0 20-26, RW 27, ACK 28,
// D 29-36, ACK 37, D 38-45, NACK 46, P 47.
const char* const RegisterRead = "S 0x50 W A 0x10 A Sr 0x50 R A 0xCA A 0x01 N P";

// One point goes to each field, while remarks go to the wrong bit. 0x58 for 0x50 differs in bit 3
// only, so the address loses its single point (14 of 15) and the remark lands on A3, slot 1 + 3 =
// 4. Once the answer has another structure than the transaction shown, comparison ends: with P S
// in place of Sr, the six fields before it count, Sr is wrong, and the next slot says that the
// rest is not compared.
TEST(Reading, TheTransactionWrittenInTheNotationIsMarkedWhereItIsWrong) {
    const Exercise x = Handmade(Kind::Reading, RegisterRead);
    // S, address, W, A, 0x10, A, Sr, address, R, A, 0xCA, A, 0x01, N, P: an address or a byte is
    // one field however many slots it covers.
    ASSERT_EQ(x.Fields.size(), 15u);
    const struct {
        const char* Answer;
        int Right;
        // Empty for a right answer. A text that the notation refuses gets one remark at slot -1
        // and no points, even for the part before the error.
        std::vector<Said> Remarks;
    } cases[] = {
        {RegisterRead, 15, {}},
        // Acknowledges left out, binary, any case: the notation's own defaults.
        {"s 1010000 w 00010000 sr 0x50 r 11001010 0x01 p", 15, {}},
        {"S 0x58 W A 0x10 A Sr 0x50 R A 0xCA A 0x01 N P",
         14,
         {{4, "A3 : SDA est bas quand SCL monte, donc 0"}}},
        {"S 0x50 W A 0x10 A Sr 0x50 R A 0xCB A 0x00 N P",
         13,
         {{36, "D0 : SDA est bas quand SCL monte, donc 0"},
          {45, "D0 : SDA est haut quand SCL monte, donc 1"}}},
        {"S 0x50 W A 0x10 A P S 0x50 R A 0xCA N P",
         6,
         {{19, "Sr : SDA descend pendant que SCL est haut, sans STOP avant, c'est un START "
               "répété."},
          {20, "A6 à A0 : le maître envoie ici une adresse de 7 bits ; votre transaction s'en "
               "écarte ici, la suite n'est pas comparée."}}},
        {"S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P",
         11,
         {{37, "ACK : SDA est bas quand SCL monte au neuvième bit, donc ACK : le maître "
               "acquitte."},
          {38, "D7 à D0 : un octet passe ici ; votre transaction s'en écarte ici, la suite "
               "n'est pas comparée."}}},
        {"S 0x50 W A 0x10 A P",
         6,
         {{19, "Sr : SDA descend pendant que SCL est haut, sans STOP avant, c'est un START "
               "répété."},
          {20, "A6 à A0 : le maître envoie ici une adresse de 7 bits ; votre transaction s'arrête "
               "avant."}}},
        {"S 0x50 W A 0x10 A Sr",
         0,
         {{-1, "La transaction ne se lit pas : fin du texte : une adresse est attendue après S "
               "ou Sr."}}},
    };
    for (const auto& c : cases) {
        ExpectMarking(CheckReadingText(x, c.Answer), c.Right, c.Remarks, c.Answer);
    }
    // This answer also has the address bit wrong, yet the first remark is about the notation: a
    // text that cannot be read is not compared with the timeline.
    EXPECT_EQ(CheckReadingText(x, "S 0x58 W").Remarks[0].About, Topic::Notation);
    EXPECT_EQ(CheckReadingText(x, "S 0x58 W A 0x10 A Sr 0x50 R A 0xCA A 0x01 N P").Remarks[0].About,
              Topic::AddressBit);
}

// Slots: S 0, A6…A0 1-7, RW 8, ACK 9, ~3 10, D 11-18, NACK 19, P 20.
const char* const StretchedRead = "S 0x40 R A ~3 0x5A N P";

// Eight fields here. A missing stretch costs its own point and the fields after it still line up,
// giving 7, unlike the missing fields of the previous test, which end the comparison. A stretch of
// the wrong length also gives 7. In the last case all 8 fields match, and the transaction that
// follows the STOP earns a remark at slot 20 without taking a point away.
TEST(Reading, AStretchLeftOutOrAddedIsOneMistakeAndTheRestIsStillMarked) {
    const Exercise x = Handmade(Kind::Reading, StretchedRead);
    const struct {
        const char* Answer;
        int Right;
        std::vector<Said> Remarks;
    } cases[] = {
        {"S 0x40 R A 0x5A N P",
         7,
         {{10, "~3 : l'esclave maintient SCL au niveau bas pendant 3 périodes d'horloge ; il "
               "manque dans votre transaction."}}},
        {"S 0x40 R A ~2 0x5A N P",
         7,
         {{10, "~3 : l'esclave maintient SCL au niveau bas pendant 3 périodes d'horloge."}}},
        {"S 0x40 R A ~3 0x5A N P S 0x40 R N P",
         8,
         {{20, "Le chronogramme s'arrête à ce STOP ; votre transaction continue."}}},
    };
    for (const auto& c : cases) {
        ExpectMarking(CheckReadingText(x, c.Answer), c.Right, c.Remarks, c.Answer);
    }
    EXPECT_EQ(CheckReadingText(x, "S 0x40 R A 0x5A N P").Remarks[0].About, Topic::Stretch);
}

// Answers are matched to fields by position. Spaces around a word, French or English words, binary
// digits and a stretch given without its tilde are accepted. In the last case the list is one
// short, so P counts as unanswered at slot 20; with the unreadable address and the wrong NACK,
// that leaves 5 of 8.
TEST(Reading, FieldByFieldAnswersTakeEveryUsualFormAndSayHowAFieldIsWritten) {
    const Exercise x = Handmade(Kind::Reading, StretchedRead);
    const struct {
        std::vector<std::string> Answers;
        int Right;
        std::vector<Said> Remarks;
    } cases[] = {
        {{"S", "0x40", "R", "A", "~3", "0x5A", "N", "P"}, 8, {}},
        {{" start ", "1000000", "lecture", "ack", "3", "01011010", "nack", "stop"}, 8, {}},
        {{"S", "0x40", "W", "A", "~3", "0x5A", "N", "P"},
         7,
         {{8, "RW : SDA est haut quand SCL monte, donc 1, lecture (R)."}}},
        {{"S", "0x4G", "R", "A", "~3", "0x5A", "A"},
         5,
         {{1, "Adresse : « 0x4G » ne se lit pas ; une adresse s'écrit en hexadécimal (0x50) ou "
              "avec 7 chiffres binaires (1010000), une adresse de 10 bits avec 3 chiffres "
              "hexadécimaux (0x2A5) ou 10 binaires."},
          {19, "NACK : SDA reste haut quand SCL monte au neuvième bit, donc NACK : personne ne "
               "tire SDA."},
          {20, "Condition : pas de réponse ; S (START), Sr (START répété) ou P (STOP)."}}},
    };
    for (const auto& c : cases) {
        // The address as typed labels the case; each row has at least two answers, so index 1
        // exists.
        ExpectMarking(CheckReading(x, c.Answers), c.Right, c.Remarks, c.Answers[1]);
    }
    // The NACK that ends a read has a topic of its own, distinct from the driver or bit topics
    // checked elsewhere.
    const Marking wrongNack = CheckReading(x, {"S", "0x40", "R", "A", "~3", "0x5A", "A", "P"});
    EXPECT_EQ(wrongNack.Remarks[0].About, Topic::MasterNack);
}

// Slots: S 0, A 1-7, RW 8, ACK 9, D 10-17, ACK 18, Sr 19, A 20-26, RW 27, ACK 28, ~3 29,
// D7 30, D6 31 … D0 37, NACK 38, P 39.
const char* const Measured = "S 0x40 W A 0xE3 A Sr 0x40 R A ~3 0x5A N P";

// The slots are chosen to cover the master, the slave and nobody as driver, both levels, and SCL
// as well as SDA. 0x5A is 01011010, so D7 is 0 and D6, slot 31, is 1: a released line that the
// slave still drives, unlike the NACK at slot 38, where nobody does.
TEST(Prediction, EachStopIsMarkedOnItsLevelAndItsDriverAndSaysWhy) {
    Exercise x = Handmade(Kind::Prediction, Measured);
    const struct {
        int Slot;
        bus::Signal Line;
        int Level;
        Who Driver;
        // A fragment is enough, since it is searched for inside Marking.Why.
        const char* Why; // part of it
    } stops[] = {
        {8, bus::Signal::Sda, 0, Who::Master, "RW = 0 : le maître tire SDA au niveau bas"},
        {9, bus::Signal::Sda, 0, Who::Slave, "l'esclave reconnaît son adresse"},
        {19, bus::Signal::Sda, 0, Who::Master, "le maître relâche SDA puis le tire au niveau bas"},
        {29, bus::Signal::Scl, 0, Who::Slave, "maintient SCL au niveau bas"},
        {31, bus::Signal::Sda, 1, Who::Slave, "D6 = 1 : l'esclave relâche SDA"},
        {38, bus::Signal::Sda, 1, Who::Nobody, "le maître ne confirme pas le dernier octet"},
    };
    // The stops drawn with the exercise give way to the ones in the table. They are pushed in
    // table order, so the index of a row is also its index in x.Stops, which the driver cases
    // further down rely on.
    x.Stops.clear();
    for (const auto& s : stops) {
        x.Stops.push_back(StopBefore(x.Shown, x.Played, s.Slot));
    }
    for (int i = 0; i < static_cast<int>(std::size(stops)); ++i) {
        const auto& s = stops[i];
        const Stop& stop = x.Stops[i];
        const std::string where = x.Played.Slots[s.Slot].Name;
        EXPECT_EQ(stop.Line, s.Line) << where;
        EXPECT_EQ(stop.Level, s.Level) << where;
        EXPECT_EQ(stop.Driver, s.Driver) << where;
        // Level and driver are worth one point each.
        const Marking right = CheckPrediction(x, i, s.Level, s.Driver);
        EXPECT_EQ(right.Right, 2) << where;
        EXPECT_TRUE(right.AllRight()) << where;
        EXPECT_NE(right.Why.find(s.Why), std::string::npos) << where << ": " << right.Why;

        // 1 - Level flips 0 and 1. The driver stays right, so one point is kept, the only remark
        // is about something other than the driver, and the explanation in Why is the same as for
        // a right answer.
        const Marking wrongLevel = CheckPrediction(x, i, 1 - s.Level, s.Driver);
        EXPECT_EQ(wrongLevel.Right, 1) << where;
        ASSERT_EQ(wrongLevel.Remarks.size(), 1u) << where;
        EXPECT_EQ(wrongLevel.Remarks[0].Slot, s.Slot);
        EXPECT_NE(wrongLevel.Remarks[0].About, Topic::Driver);
        EXPECT_EQ(wrongLevel.Why, right.Why);
    }
    // The opposite half: right level, wrong driver. Stop is an index into x.Stops, not a slot; 3,
    // for example, is the stretch at slot 29, the one stop on SCL.
    const struct {
        int Stop;
        Who Given;
        const char* Text;
    } drivers[] = {
        {0, Who::Slave, "RW : c'est le maître qui pilote SDA."},
        {3, Who::Master, "~3 : c'est l'esclave qui pilote SCL."},
        {4, Who::Nobody,
         "D6 : c'est l'esclave qui pilote SDA : pour envoyer un 1, il relâche la ligne et la "
         "résistance de tirage la tient au niveau haut."},
        {5, Who::Slave,
         "NACK : personne ne tire SDA, la résistance de tirage le tient au niveau "
         "haut."},
    };
    for (const auto& d : drivers) {
        const Marking m = CheckPrediction(x, d.Stop, x.Stops[d.Stop].Level, d.Given);
        ExpectMarking(m, 1, {{x.Stops[d.Stop].Slot, d.Text}}, d.Text);
        EXPECT_EQ(m.Remarks[0].About, Topic::Driver);
    }
    // A level of -1 is no answer. The driver still earns its point, and the remark simply gives
    // the level to expect.
    const Marking none = CheckPrediction(x, 4, -1, Who::Slave);
    ExpectMarking(none, 1, {{31, "D6 : SDA sera à 1."}}, "sans réponse");
}

// The mistake's place is drawn, so the expected texts are built from x.Error.Slot and the slot's
// name rather than written out. A wrong choice scores 0, and its remark points at the real
// mistake, not at the slot that was chosen.
TEST(FindMistake, OnlyTheMistakesSlotIsRightAndTheRevealSaysWhy) {
    Exercise x = Handmade(Kind::FindMistake, "S 0x50 W A 0x10 A 0x20 A P");
    std::mt19937 rng(3);
    PutMistake(x, MistakeKind::AddressBitOff, rng);
    const int at = x.Error.Slot;
    const std::string name = x.Played.Slots[at].Name;
    const Marking right = CheckMistake(x, at);
    EXPECT_EQ(right.Right, 1);
    EXPECT_TRUE(right.AllRight());
    EXPECT_NE(right.Why.find("au lieu de 0x50 (1010000) : le bit " + name + " est faux"),
              std::string::npos)
        << right.Why;
    // The text starts with "S 0x..", so skipping two characters and taking four gives the 7-bit
    // address as shown, with its wrong bit.
    const std::string where = "elle est au bit " + name + " de l'adresse " +
                              bus::TransactionText(x.Shown).substr(2, 4) + ".";
    // Slot 9 is the acknowledge after S, seven address bits and RW. Nobody answers the wrong
    // address, so a NACK shows there, and the checker tells this effect apart from an unrelated
    // slot such as 0.
    ExpectMarking(CheckMistake(x, 9), 0,
                  {{at, "Ce NACK n'est que la conséquence de l'erreur : " + where}}, "NACK");
    ExpectMarking(CheckMistake(x, 0), 0, {{at, "L'erreur n'est pas là : " + where}}, "S");
    // No slot chosen is marked like a wrong one.
    ExpectMarking(CheckMistake(x, -1), 0, {{at, "L'erreur n'est pas là : " + where}}, "rien");
    EXPECT_EQ(CheckMistake(x, 0).Remarks[0].About, Topic::AddressBitOff);

    // A missing repeated START: any bit of the byte sent in its place points at it.
    Exercise read = Handmade(Kind::FindMistake, RegisterRead);
    PutMistake(read, MistakeKind::MissingRepeatedStart, rng);
    // Goes one slot past each end of the range, so the acknowledges on both sides of the byte are
    // seen to be refused.
    for (int slot = read.Error.FirstSlot - 1; slot <= read.Error.LastSlot + 1; ++slot) {
        // S, address, RW, ACK, 0x10 and its ACK fill slots 0 to 18; the byte sent instead of Sr
        // takes the next eight.
        const bool inByte = slot >= 19 && slot <= 26;
        EXPECT_EQ(CheckMistake(read, slot).Right, inByte ? 1 : 0) << slot;
    }
}

TEST(Completion, EachWrongOrEmptyCellIsMarkedWithItsLevelAndWhoSetsIt) {
    // Slots: S 0, A 1-7, RW 8, ACK 9, D 10-17 (0x64 = 01100100), ACK 18, P 19.
    const Exercise x = Handmade(Kind::Completion, "S 0x50 W A 0x64 A P");
    // One level per slot, not per cell, with -1 for empty. Only the slots listed in x.Cells are
    // then filled in; S and P keep -1 and cost nothing.
    std::vector<int> levels(x.Played.Slots.size(), -1);
    for (const int cell : x.Cells) {
        levels[cell] = x.Played.Slots[cell].Value;
    }
    // 7 address bits, RW, 8 data bits and 2 acknowledges make 18.
    EXPECT_EQ(CheckCompletion(x, levels).Right, 18);
    EXPECT_TRUE(CheckCompletion(x, levels).AllRight());
    // Three different errors: a wrong data bit, a wrong RW and an empty acknowledge, so 18 - 3 =
    // 15. They are set out of order, while the remarks come back in slot order.
    levels[12] = 0;
    levels[8] = 1;
    levels[18] = -1;
    ExpectMarking(CheckCompletion(x, levels), 15,
                  {{8, "RW = 0 : le maître tire SDA au niveau bas ; c'est une écriture."},
                   {12, "D5 = 1 : le maître relâche SDA (niveau haut) ; l'octet 0x64 s'écrit "
                        "01100100."},
                   {18, "ACK = 0 : l'esclave tire SDA au niveau bas."}},
                  "trois cases");
    // Too few levels: the cells beyond are empty.
    EXPECT_EQ(CheckCompletion(x, std::vector<int>(levels.begin(), levels.begin() + 10)).Right, 8);
}

// In the third case the points add up to 5 + 1 + 0 = 6 of 8 + 2 + 2 = 12. The address bits have
// three remarks but in a single answer, so they count once and come after R/W, missed in two
// answers. The driver topic, also missed in one answer, is not named: the sentence stops at two
// topics.
TEST(Session, CountsThePointsAndSaysWhatWasMissedMostOncePerAnswer) {
    const auto marking = [](int right, int outOf, std::vector<Topic> topics) {
        Marking m;
        m.Right = right;
        m.OutOf = outOf;
        for (const Topic t : topics) {
            m.Remarks.push_back({0, t, ""});
        }
        return m;
    };
    const struct {
        std::vector<Marking> Answers;
        const char* Summary;
    } cases[] = {
        {{}, "Pas encore de réponse."},
        {{marking(2, 2, {})}, "Score : 2 sur 2 (1 réponse). Rien de manqué."},
        {{marking(5, 8, {Topic::AddressBit, Topic::AddressBit, Topic::AddressBit}),
          marking(1, 2, {Topic::ReadWrite}), marking(0, 2, {Topic::ReadWrite, Topic::Driver})},
         "Score : 6 sur 12 (3 réponses). Le plus souvent manqué : le bit R/W (dans 2 "
         "réponses), puis les bits d'adresse (dans 1 réponse)."},
        {{marking(0, 1, {Topic::StopWithoutSetup})},
         "Score : 0 sur 1 (1 réponse). Le plus souvent manqué : le STOP sans son temps "
         "d'établissement (dans 1 réponse)."},
    };
    for (const auto& c : cases) {
        // A new session for each case, as Record accumulates.
        Session session;
        for (const Marking& m : c.Answers) {
            session.Record(m);
        }
        EXPECT_EQ(session.Summary(), c.Summary);
    }
}

TEST(Checkers, EveryExercisesOwnAnswerIsRight) {
    // Whatever the number and level: the key of each kind, given back, gets every point.
    for (int seed = 0; seed < 40; ++seed) {
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            const Exercise reading = MakeExercise(Kind::Reading, seed, level);
            // Also labels the failures of the other kinds below, which share this seed and level.
            const std::string where = Label(reading);
            // Writes the transaction shown as text and has the checker parse it again, so a
            // disagreement between writing and reading the notation would fail here too.
            EXPECT_TRUE(CheckReadingText(reading, bus::TransactionText(reading.Shown)).AllRight())
                << where;
            // Kept in the order of reading.Fields, because CheckReading pairs answers and fields
            // by position.
            std::vector<std::string> fields;
            for (const Field& f : reading.Fields) {
                fields.push_back(f.Answer);
            }
            EXPECT_TRUE(CheckReading(reading, fields).AllRight()) << where;

            const Exercise prediction = MakeExercise(Kind::Prediction, seed, level);
            for (int i = 0; i < static_cast<int>(prediction.Stops.size()); ++i) {
                const Stop& s = prediction.Stops[i];
                EXPECT_TRUE(CheckPrediction(prediction, i, s.Level, s.Driver).AllRight()) << where;
            }
            const Exercise mistake = MakeExercise(Kind::FindMistake, seed, level);
            EXPECT_TRUE(CheckMistake(mistake, mistake.Error.Slot).AllRight()) << where;
        }
    }
}

} // namespace

namespace {

// The address is one field, though its bits lie in slots 6 and 7 and then 10 to 17, on both sides
// of RW and the first ACK. 0x2A5 is 10 1010 0101: 0x2A4 changes bit 0, slot 17, and 0x0A5 changes
// bit 9, slot 6. The fixed 11110 prefix is not part of the number, so remarks never index from
// slot 1.
TEST(Reading, ATenBitAddressIsReadOverItsTwoBytesAndExplainedBitByBit) {
    // Slots: S 0, 11110 1-5, A9 6, A8 7, RW 8, ACK 9, A7…A0 10-17, ACK 18, D 19-26, ACK 27,
    // P 28.
    const Exercise x = Handmade(Kind::Reading, "S 0x2A5 W A A 0x10 A P");
    const struct {
        const char* Answer;
        int Right;
        std::vector<Said> Remarks;
    } cases[] = {
        {"S 1010100101 W A A 0x10 A P", 8, {}},
        {"S 0x2A4 W A A 0x10 A P", 7, {{17, "A0 : SDA est haut quand SCL monte, donc 1"}}},
        {"S 0x0A5 W A A 0x10 A P", 7, {{6, "A9 : SDA est haut quand SCL monte, donc 1"}}},
    };
    for (const auto& c : cases) {
        ExpectMarking(CheckReadingText(x, c.Answer), c.Right, c.Remarks, c.Answer);
    }
    const Marking fields = CheckReading(x, {"S", "0x2a5", "W", "A", "A", "0x10", "A", "P"});
    EXPECT_EQ(fields.Right, 8);
    // Field by field, a number is read with the address's width: 0x50 is 0x050 here.
    const Marking short7 = CheckReading(x, {"S", "0x50", "W", "A", "A", "0x10", "A", "P"});
    // A single field is wrong, so a single point is lost, but each of the seven differing bits
    // gets its remark, starting with A9.
    EXPECT_EQ(short7.Right, 7);
    ASSERT_EQ(short7.Remarks.size(), 7u); // 0x2A5 ^ 0x050 = 1011110101
    EXPECT_EQ(short7.Remarks[0].Slot, 6);
}

} // namespace
