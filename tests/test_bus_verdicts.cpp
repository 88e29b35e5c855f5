// SPDX-License-Identifier: GPL-3.0-or-later
// The timing verdicts: the program's own transactions conform at their speed, found from
// their clock; each published figure is judged just inside and just outside its limit, and
// undecided when the recording's sample period is larger than the margin.
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "bus/Verdicts.h"
#include "support/RandomTransaction.h"
#include "support/TimelineEdits.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace bus;
using timeline_edits::Move;

namespace bus {
// GoogleTest looks this up by argument type, so it has to sit in bus, beside Verdict; in the
// unnamed namespace below it would not be found. A failed comparison of verdicts then prints their
// text.
void PrintTo(Verdict verdict, std::ostream* out) {
    *out << VerdictText(verdict);
}
} // namespace bus

namespace {

const Speed AllSpeeds[] = {Speed::Standard, Speed::Fast, Speed::FastPlus};

// A text that does not parse is reported with EXPECT, since ASSERT can only be used in a function
// returning void; the run then goes on to Play.
Timeline Played(const std::string& text, Speed speed) {
    const ParsedTransaction parsed = ParseTransaction(text);
    EXPECT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
    return Play(parsed.Transaction, speed);
}

// Measures is indexed by the figure's own number, so its order has to follow the enum. The
// reference points into v: taken from a temporary Judge result, it is good only until the end of
// that expression.
const Measure& MeasureOf(const Verdicts& v, Figure figure) {
    return v.Measures[static_cast<int>(figure)];
}

// The index of the slot named `name` (after `skip` others of that name).
std::size_t SlotNamed(const Timeline& t, const std::string& name, int skip = 0) {
    for (std::size_t i = 0; i < t.Slots.size(); ++i) {
        // The name is compared first, so skip only counts down on slots that match. With "S" and a
        // skip of 1, the first S brings skip to 0 and the second S is returned.
        if (t.Slots[i].Name == name && skip-- == 0) {
            return i;
        }
    }
    // No index could stand for a missing slot; the exception makes GoogleTest fail the test before
    // a wrong edge is moved.
    throw std::out_of_range(name);
}

} // namespace

TEST(Verdicts, RandomTransactionsConformAtTheSpeedFoundFromTheirClock) {
    // A fixed seed gives the same sequence of draws on each run, so a failing text comes back when
    // the test is run again.
    std::mt19937 rng(20261217);
    for (int i = 0; i < 200; ++i) {
        const std::string text = random_transaction::Make(rng);
        for (const Speed speed : AllSpeeds) {
            const Decoded decoded = Decode(Played(text, speed).Lines);
            // ASSERT, because the next line indexes the first transaction.
            ASSERT_EQ(decoded.Transactions.size(), 1u) << text;
            const Verdicts v = Judge(decoded.Transactions[0], decoded.SamplePeriod);
            EXPECT_EQ(v.JudgedAt, speed) << text;
            EXPECT_FALSE(v.SpeedGiven);
            // Figures with nothing to measure are in this loop too: a lone transaction has no
            // earlier stop to count a bus free time from, and that must not spoil its verdict.
            for (const Measure& m : v.Measures) {
                EXPECT_EQ(m.Judged, Verdict::Conforming)
                    << text << " at " << SpeedName(speed) << ": " << MeasureSentence(m);
            }
            EXPECT_EQ(v.Overall, Verdict::Conforming);
        }
    }
}

TEST(Verdicts, EachFigureJustInsideAndJustOutsideItsLimit) {
    // The played times are moved until the figure is at its limit (inside) or 1 ns beyond.
    using Edit = std::function<void(Timeline&, long limit)>;
    // Each edit names an edge by its played time and gives its new one. Here SCL's first fall, at
    // the end of the S slot, is put the limit after SDA's fall.
    const Edit holdStart = [](Timeline& t, long limit) {
        const SlotTime& s = t.Times[0];
        Move(t, Signal::Scl, s.End, s.Condition + limit);
    };
    // The low time before A3's rise starts where SCL falls at the end of the slot before, A4. Only
    // the rise moves, so the clock period from A4 to A3 shrinks with it.
    const Edit low = [](Timeline& t, long limit) {
        const std::size_t a3 = SlotNamed(t, "A3");
        Move(t, Signal::Scl, t.Times[a3].SclRise, t.Times[a3 - 1].End + limit);
    };
    const Edit high = [](Timeline& t, long limit) {
        const SlotTime& a3 = t.Times[SlotNamed(t, "A3")];
        Move(t, Signal::Scl, a3.End, a3.SclRise + limit);
    };
    const Edit setupStart = [](Timeline& t, long limit) {
        const SlotTime& sr = t.Times[SlotNamed(t, "Sr")];
        Move(t, Signal::Sda, sr.Condition, sr.SclRise + limit);
    };
    const Edit setupStop = [](Timeline& t, long limit) {
        const SlotTime& p = t.Times[SlotNamed(t, "P")];
        Move(t, Signal::Sda, p.Condition, p.SclRise + limit);
    };
    // The skip of 1 picks the second transaction's start; the first P found is the one that ends
    // the first transaction.
    const Edit busFree = [](Timeline& t, long limit) {
        const SlotTime& p = t.Times[SlotNamed(t, "P")];
        const SlotTime& s = t.Times[SlotNamed(t, "S", 1)];
        Move(t, Signal::Sda, s.Condition, p.Condition + limit);
    };
    // A5 of 0x55 is 0 after A6's 1: SDA falls in its low time.
    const Edit setupData = [](Timeline& t, long limit) {
        const SlotTime& a5 = t.Times[SlotNamed(t, "A5")];
        Move(t, Signal::Sda, a5.DataChange, a5.SclRise - limit);
    };
    // Counted forward from SCL's fall at the end of A6 to the change of SDA, so a larger value is
    // a later change, and the limit is a maximum.
    const Edit validData = [](Timeline& t, long limit) {
        const std::size_t a5 = SlotNamed(t, "A5");
        Move(t, Signal::Sda, t.Times[a5].DataChange, t.Times[a5 - 1].End + limit);
    };
    // The slave pulls SDA low for its ACK after the master's RW of 1.
    const Edit validAck = [](Timeline& t, long limit) {
        const std::size_t ack = SlotNamed(t, "ACK");
        Move(t, Signal::Sda, t.Times[ack].DataChange, t.Times[ack - 1].End + limit);
    };
    // The clock is judged by its period, from rise to rise, so the highest frequency becomes a
    // shortest period: 10000 ns is inside at standard speed and 9999 ns outside.
    const Edit clock = [](Timeline& t, long limit) {
        const SlotTime& a4 = t.Times[SlotNamed(t, "A4")];
        const SlotTime& a3 = t.Times[SlotNamed(t, "A3")];
        Move(t, Signal::Scl, a3.SclRise, a4.SclRise + limit);
    };
    const struct {
        Figure Of;
        Speed At;
        long Limit; // as UM10204 publishes it
        const char* Text;
        Edit Moved;
        bool Maximum = false;
    } cases[] = {
        {Figure::HoldStart, Speed::Standard, 4000, "S 0x55 W A P", holdStart},
        {Figure::HoldStart, Speed::FastPlus, 260, "S 0x55 W A P", holdStart},
        {Figure::Low, Speed::Standard, 4700, "S 0x55 W A P", low},
        {Figure::Low, Speed::Fast, 1300, "S 0x55 W A P", low},
        {Figure::High, Speed::Fast, 600, "S 0x55 W A P", high},
        {Figure::High, Speed::FastPlus, 260, "S 0x55 W A P", high},
        {Figure::SetupStart, Speed::Standard, 4700, "S 0x55 W A Sr 0x55 R A 0x00 N P", setupStart},
        {Figure::SetupStart, Speed::Fast, 600, "S 0x55 W A Sr 0x55 R A 0x00 N P", setupStart},
        {Figure::SetupStop, Speed::Standard, 4000, "S 0x55 W A P", setupStop},
        {Figure::SetupStop, Speed::FastPlus, 260, "S 0x55 W A P", setupStop},
        {Figure::BusFree, Speed::Standard, 4700, "S 0x55 W A P S 0x55 W A P", busFree},
        {Figure::BusFree, Speed::Fast, 1300, "S 0x55 W A P S 0x55 W A P", busFree},
        {Figure::SetupData, Speed::Standard, 250, "S 0x55 W A P", setupData},
        {Figure::SetupData, Speed::Fast, 100, "S 0x55 W A P", setupData},
        {Figure::SetupData, Speed::FastPlus, 50, "S 0x55 W A P", setupData},
        {Figure::ValidData, Speed::Standard, 3450, "S 0x55 W A P", validData, true},
        {Figure::ValidData, Speed::Fast, 900, "S 0x55 W A P", validData, true},
        {Figure::ValidData, Speed::FastPlus, 450, "S 0x55 W A P", validData, true},
        {Figure::ValidAck, Speed::Standard, 3450, "S 0x55 R A 0x00 N P", validAck, true},
        {Figure::ValidAck, Speed::Fast, 900, "S 0x55 R A 0x00 N P", validAck, true},
        {Figure::ValidAck, Speed::FastPlus, 450, "S 0x55 R A 0x00 N P", validAck, true},
        {Figure::Clock, Speed::Standard, 10000, "S 0x55 W A P", clock},
        {Figure::Clock, Speed::Fast, 2500, "S 0x55 W A P", clock},
        {Figure::Clock, Speed::FastPlus, 1000, "S 0x55 W A P", clock},
    };
    for (const auto& c : cases) {
        for (const bool inside : {true, false}) {
            // Played afresh for each pass, so that the outside case starts from the played times
            // and not from the edges the inside case moved.
            Timeline t = Played(c.Text, c.At);
            // Beyond a maximum is 1 ns more, beyond a minimum 1 ns less: 3450 becomes 3451, 4000
            // becomes 3999.
            const long beyond = c.Maximum ? 1 : -1;
            c.Moved(t, inside ? c.Limit : c.Limit + beyond);
            const Decoded decoded = Decode(t.Lines);
            // The last transaction is the one whose start ends the bus free time; in the rows with
            // a single transaction it is that one.
            const DecodedTransaction& last = decoded.Transactions.back();
            // The speed is given so that the row's limits apply whatever clock the edit leaves,
            // and a sample period of 0 takes the times as exact, so that 1 ns is enough to decide.
            const Verdicts v = Judge(last, 0, c.At);
            const Measure& m = MeasureOf(v, c.Of);
            const std::string what = FigureName(c.Of) + " at " + SpeedName(c.At) +
                                     (inside ? " inside: " : " outside: ") + MeasureSentence(m);
            ASSERT_TRUE(m.Found) << what;
            // The moved edge must give the worst value of the whole transaction. Only this figure
            // is checked, not the overall verdict: a tLOW cut from 5000 to 4700 also leaves a
            // period of 9700 ns, too short for standard speed.
            EXPECT_EQ(m.Worst, inside ? c.Limit : c.Limit + beyond) << what;
            EXPECT_EQ(m.Limit, c.Limit) << what;
            EXPECT_EQ(m.Judged, inside ? Verdict::Conforming : Verdict::NotConforming) << what;
        }
    }
}

TEST(Verdicts, AMarginSmallerThanTheSamplePeriodCannotBeDecided) {
    // Standard speed as played: tLOW is 5 µs for a minimum of 4.7 µs, a margin of 300 ns.
    const Decoded decoded = Decode(Played("S 0x55 W A P", Speed::Standard).Lines);
    const struct {
        double SamplePeriod;
        Verdict Low;
    } cases[] = {{0, Verdict::Conforming},
                 {300, Verdict::Conforming},
                 {301, Verdict::Undecidable},
                 {2000, Verdict::Undecidable}};
    // At 300 the low time still conforms, its margin being equal to the sample period, yet the
    // overall verdict is undecidable: the clock has a margin of 0, and one undecided figure is
    // enough.
    for (const auto& c : cases) {
        const Verdicts v = Judge(decoded.Transactions[0], c.SamplePeriod);
        EXPECT_EQ(MeasureOf(v, Figure::Low).Judged, c.Low) << c.SamplePeriod;
        // The played clock is exactly at its maximum: only exact times can tell.
        EXPECT_EQ(VerdictText(v.Overall),
                  c.SamplePeriod == 0 ? "conforme" : "indécidable à cette résolution");
    }
    // A clock 300 ns fast at standard speed is beyond doubt only with a finer resolution.
    Timeline t = Played("S 0x55 W A P", Speed::Standard);
    const SlotTime& a3 = t.Times[SlotNamed(t, "A3")];
    // A3's rise comes 300 ns early, so the period from A4 is 9700 ns instead of 10000. An excess
    // equal to the sample period is still decided; at 301 it no longer is.
    Move(t, Signal::Scl, a3.SclRise, a3.SclRise - 300);
    // Copied, not bound to a reference: the result of Decode is gone at the end of this statement.
    const DecodedTransaction fast = Decode(t.Lines).Transactions[0];
    EXPECT_EQ(MeasureOf(Judge(fast, 300, Speed::Standard), Figure::Clock).Judged,
              Verdict::NotConforming);
    EXPECT_EQ(MeasureOf(Judge(fast, 301, Speed::Standard), Figure::Clock).Judged,
              Verdict::Undecidable);
    // SDA changing in the very sample where SCL falls: a hold of 0 at best, or a change
    // before the fall that the recording cannot show.
    Timeline h = Played("S 0x55 W A P", Speed::Standard);
    const std::size_t a5 = SlotNamed(h, "A5");
    // A6's end is SCL's fall, so both lines now change at the same time.
    Move(h, Signal::Sda, h.Times[a5].DataChange, h.Times[a5 - 1].End);
    const DecodedTransaction held = Decode(h.Lines).Transactions[0];
    EXPECT_EQ(MeasureOf(Judge(held, 0), Figure::HoldData).Worst, 0);
    EXPECT_EQ(MeasureOf(Judge(held, 0), Figure::HoldData).Judged, Verdict::Conforming);
    EXPECT_EQ(MeasureOf(Judge(held, 1), Figure::HoldData).Judged, Verdict::Undecidable);
}

TEST(Verdicts, TheSpeedIsFoundFromTheClockOrGiven) {
    // The 10 % puts the borders at 110 and 440 kHz: 9091 ns is just under 110 kHz and 9090 just
    // over. A period of 8900 ns would be 112 kHz, but with samples of 250 ns it may really be
    // 9150, about 109 kHz, and counts as standard. Past the last border the speed stays FastPlus,
    // even at 500 ns.
    const struct {
        Time Period;
        double SamplePeriod;
        Speed Found;
    } clocks[] = {
        // 100 kHz, and up to 10 % faster: a standard bus, maybe too fast.
        {10000, 0, Speed::Standard}, {9500, 0, Speed::Standard},   {9091, 0, Speed::Standard},
        {9090, 0, Speed::Fast},      {8900, 250, Speed::Standard}, {4250, 250, Speed::Fast},
        {2500, 0, Speed::Fast},      {2273, 0, Speed::Fast},       {2272, 0, Speed::FastPlus},
        {1000, 0, Speed::FastPlus},  {500, 0, Speed::FastPlus},
    };
    for (const auto& c : clocks) {
        EXPECT_EQ(SpeedOfClock(c.Period, c.SamplePeriod), c.Found) << c.Period;
    }
    // Played fast, judged at standard speed as asked: its low time is too short.
    const Decoded decoded = Decode(Played("S 0x55 W A P", Speed::Fast).Lines);
    const Verdicts given = Judge(decoded.Transactions[0], 0, Speed::Standard);
    EXPECT_TRUE(given.SpeedGiven);
    EXPECT_EQ(MeasureOf(given, Figure::Low).Judged, Verdict::NotConforming);
    EXPECT_EQ(given.Overall, Verdict::NotConforming);
    // The end of the sentence tells a chosen speed from one found; the latter also gives the
    // measured clock, here 400 kHz for a period of 2500 ns.
    EXPECT_EQ(SpeedSentence(given), "Jugée à la vitesse standard (100 kHz), choisie.");
    EXPECT_EQ(SpeedSentence(Judge(decoded.Transactions[0], 0)),
              "Jugée à la vitesse rapide (400 kHz), trouvée d'après son horloge (400 kHz).");
}

TEST(Verdicts, StretchedLowTimesAreNotBoundByTheValidTime) {
    // The slave holds SCL for 3 periods and sets its byte's first bit late in the stretch:
    // only the set-up before SCL rises binds it.
    Timeline t = Played("S 0x55 R A ~3 0x80 N P", Speed::Standard);
    const std::size_t stretch = SlotNamed(t, "~3");
    // The stretch lasts 30000 ns, so SDA now changes 29000 ns after SCL's fall, far over the 3450
    // allowed. SCL rises 5000 ns after the stretch ends, which leaves a set-up of 6000 ns for a
    // minimum of 250.
    Move(t, Signal::Sda, t.Times[stretch].DataChange, t.Times[stretch].End - 1000);
    const Decoded decoded = Decode(t.Lines);
    EXPECT_EQ(TransactionText(decoded.Transactions[0].Transaction), "S 0x55 R A ~3 0x80 N P");
    const Verdicts v = Judge(decoded.Transactions[0], 0);
    EXPECT_EQ(v.Overall, Verdict::Conforming);
    // Had the stretched low time been counted, the worst would be 29000.
    EXPECT_EQ(MeasureOf(v, Figure::ValidData).Worst, 2500); // as played, unstretched
}

TEST(Verdicts, SentencesSayTheValueTheLimitAndWhereInFrench) {
    Timeline t = Played("S 0x55 W A P", Speed::Standard);
    const SlotTime& a3 = t.Times[SlotNamed(t, "A3")];
    // A3's high time is cut to 3950 ns, 50 under the minimum. The value is written 3,95 µs,
    // without its last zero, while the place keeps three decimals.
    Move(t, Signal::Scl, a3.End, a3.SclRise + 3950);
    const Verdicts v = Judge(Decode(t.Lines).Transactions[0], 0);
    EXPECT_EQ(MeasureSentence(MeasureOf(v, Figure::High)),
              "tHIGH (temps haut de SCL) : 3,95 µs au plus court, au bit A3 à 48,950 µs ; minimum "
              "4 µs : non conforme.");
    // This transaction has no Sr, so the sentence says there is nothing to measure and gives
    // neither a value nor a verdict.
    EXPECT_EQ(MeasureSentence(MeasureOf(v, Figure::SetupStart)),
              "tSU;STA (préparation de la condition de départ répétée) : rien à mesurer dans "
              "cette transaction.");
    // Takes a speed and no verdicts: it quotes the limits for the rise and fall times and judges
    // nothing.
    EXPECT_EQ(RiseTimesSentence(Speed::Fast),
              "Une capture logique ne montre que des niveaux : les temps de montée et de "
              "descente des lignes (tr au plus 300 ns, tf au plus 300 ns en vitesse rapide "
              "(400 kHz)) ne s'y mesurent pas ; il faut un oscilloscope.");
}
