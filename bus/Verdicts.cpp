// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Verdicts.h"

#include "bus/FrenchNumbers.h"
#include "bus/Slots.h"

namespace bus {

namespace {

// Measures a decoded transaction against a speed's published limits and words the outcome in
// French. Judge settles the speed, Walk goes through the slots once to keep the worst value of
// each figure, and Decide compares that value with its limit. The sentence functions then turn the
// results into text. The value of a Figure indexes the measures, the names and the meanings alike,
// so Clock must stay the last enumerator for this count to hold.
constexpr int FigureCount = static_cast<int>(Figure::Clock) + 1;

long ShortestPeriod(Speed speed) {
    return 1000000000L / SpeedFrequency(speed);
}

// The published limit of each figure at a speed, and whether it is a maximum.
std::pair<long, bool> LimitOf(Figure figure, Speed speed) {
    const Minimums least = MinimumsOf(speed);
    const Maximums most = MaximumsOf(speed);
    switch (figure) {
    case Figure::HoldStart:
        return {least.HoldStart, false};
    case Figure::Low:
        return {least.Low, false};
    case Figure::High:
        return {least.High, false};
    case Figure::SetupStart:
        return {least.SetupStart, false};
    case Figure::HoldData:
        return {least.HoldData, false};
    case Figure::ValidData:
        return {most.ValidData, true};
    case Figure::ValidAck:
        return {most.ValidAck, true};
    case Figure::SetupData:
        return {least.SetupData, false};
    case Figure::SetupStop:
        return {least.SetupStop, false};
    case Figure::BusFree:
        return {least.BusFree, false};
    case Figure::Clock:
        break;
    }
    // The clock's maximum frequency is treated as a minimum period, so that it is judged like the
    // other minimums: 400 kHz gives 1000000000 / 400000 = 2500 ns.
    return {ShortestPeriod(speed), false};
}

// The margin is positive on the conforming side for both kinds of limit. With a minimum of 4700
// and a sample period of 40, a worst value of 4750 conforms, 4720 is undecidable and 4650 does not
// conform. With a sample period of 0, a value exactly at the limit conforms and nothing is
// undecidable.
Verdict Decide(const Measure& m, double samplePeriod) {
    // Each value is the distance between two edges, each known to a sample period.
    const double margin = static_cast<double>(m.Maximum ? m.Limit - m.Worst : m.Worst - m.Limit);
    if (margin >= samplePeriod) {
        return Verdict::Conforming;
    }
    return margin <= -samplePeriod ? Verdict::NotConforming : Verdict::Undecidable;
}

// Walks the slots in time order, keeping the worst value of each figure.
class Walk {
public:
    Walk(const DecodedTransaction& transaction, Speed speed)
        : transaction_(transaction), slots_(SlotsOf(transaction.Transaction)) {
        for (int f = 0; f < FigureCount; ++f) {
            Measure& m = measures_[f];
            m.Of = static_cast<Figure>(f);
            const auto [limit, maximum] = LimitOf(m.Of, speed);
            m.Limit = limit;
            m.Maximum = maximum;
        }
    }

    std::vector<Measure> Run() {
        const std::vector<DecodedSlot>& times = transaction_.Slots;
        // Times and slots are paired by index, and the walk stops at the shorter of the two lists.
        for (std::size_t i = 0; i < times.size() && i < slots_.size(); ++i) {
            Visit(static_cast<int>(i), slots_[i].Kind, times[i]);
        }
        return std::vector<Measure>(measures_, measures_ + FigureCount);
    }

private:
    void Keep(Figure figure, Time value, Time at, int slot) {
        Measure& m = measures_[static_cast<int>(figure)];
        // The first value found is taken as it is; after that only a strictly worse one replaces
        // it, so among equal values the earliest gives the instant and the slot.
        if (!m.Found || (m.Maximum ? value > m.Worst : value < m.Worst)) {
            m.Found = true;
            m.Worst = value;
            m.At = at;
            m.Slot = slot;
            m.Where = slots_[slot].Name;
        }
    }

    // Takes one slot's events in the order low time, rise, condition, fall. The low time began
    // with an earlier slot's fall, so lastFall_ must keep that value until everything measured
    // from it is done.
    void Visit(int i, SlotKind kind, const DecodedSlot& s) {
        if (s.FirstChange >= 0 && firstChange_ < 0) {
            firstChange_ = s.FirstChange;
        }
        if (s.DataChange >= 0) {
            lastChange_ = s.DataChange;
        }
        const bool bit = IsBitSlot(kind);
        const bool condition = s.Condition >= 0;
        // Hold time runs from the fall that ended a bit to the first SDA change after it. Clearing
        // heldBit_ makes it count once per fall.
        if ((s.SclRise >= 0 || condition) && firstChange_ >= 0 && heldBit_) {
            Keep(Figure::HoldData, firstChange_ - lastFall_, firstChange_, i);
            heldBit_ = false;
        }
        if (s.SclRise >= 0) {
            Rise(i, bit, s.SclRise);
        }
        // Bus free time needs the STOP before this transaction, so only its opening START can show
        // it.
        if (kind == SlotKind::Start && i == 0 && transaction_.PreviousStop >= 0) {
            Keep(Figure::BusFree, s.Condition - transaction_.PreviousStop, s.Condition, i);
        }
        // A condition preceded by a rise in its own slot has a setup time: a STOP gives tSU;STO,
        // any other tSU;STA. An opening START without such a rise gives neither.
        if (condition && s.SclRise >= 0) {
            Keep(kind == SlotKind::Stop ? Figure::SetupStop : Figure::SetupStart,
                 s.Condition - s.SclRise, s.Condition, i);
        }
        if (condition && s.SclFall >= 0) {
            Keep(Figure::HoldStart, s.SclFall - s.Condition, s.SclFall, i);
        }
        if (bit && s.SclRise >= 0 && s.SclFall >= 0) {
            Keep(Figure::High, s.SclFall - s.SclRise, s.SclFall, i);
        }
        // Comes last because it opens the next low time: the SDA changes seen so far belong to the
        // one that is over and are forgotten.
        if (s.SclFall >= 0) {
            lastFall_ = s.SclFall;
            firstChange_ = lastChange_ = -1;
            heldBit_ = bit;
        }
    }

    void Rise(int i, bool bit, Time rise) {
        // The period runs from rise to rise, whatever the slots' kinds. The shortest one is kept,
        // which is the highest frequency.
        if (lastRise_ >= 0) {
            Keep(Figure::Clock, rise - lastRise_, rise, i);
        }
        lastRise_ = rise;
        // Without an earlier fall there is no low time to measure, but the rise is already stored
        // for the next period.
        if (lastFall_ < 0) {
            return;
        }
        const Time low = rise - lastFall_;
        Keep(Figure::Low, low, rise, i);
        // A bit equal to the one before it may leave SDA still; there is then no change from which
        // to measure setup or valid time.
        if (!bit || lastChange_ < 0) {
            return;
        }
        // Setup and valid times both use the last change, when SDA settles, whereas hold time uses
        // the first. With a fall at 0, changes at 300 and 700 and a rise at 5000, hold is 300,
        // valid 700 and setup 4300.
        Keep(Figure::SetupData, rise - lastChange_, rise, i);
        // A device that stretches the clock need only have its data set up before it lets
        // SCL go: the valid time bounds an unstretched low time alone.
        if (StretchPeriods(low, transaction_) == 0) {
            const bool ack = slots_[i].Kind == SlotKind::Ack || slots_[i].Kind == SlotKind::Nack;
            Keep(ack ? Figure::ValidAck : Figure::ValidData, lastChange_ - lastFall_, lastChange_,
                 i);
        }
    }

    const DecodedTransaction& transaction_;
    const std::vector<Slot> slots_;
    Measure measures_[FigureCount];
    Time lastFall_ = -1;
    Time lastRise_ = -1;
    Time firstChange_ = -1;
    Time lastChange_ = -1;
    bool heldBit_ = false; // the last fall ended a bit, whose level SDA now holds
};

} // namespace

// Tries the speeds from the slowest up. With exact times, a period of 9100 ns gives 9100 * 1.1 =
// 10010, enough for standard's 10000, while 9000 gives 9900 and goes on to fast, which needs 2500.
Speed SpeedOfClock(Time period, double samplePeriod) {
    for (const Speed speed : {Speed::Standard, Speed::Fast}) {
        if ((static_cast<double>(period) + samplePeriod) * ClockTolerance >=
            static_cast<double>(ShortestPeriod(speed))) {
            return speed;
        }
    }
    return Speed::FastPlus;
}

Verdicts Judge(const DecodedTransaction& transaction, double samplePeriod,
               std::optional<Speed> speed) {
    Verdicts v;
    v.ClockPeriod = transaction.UsualPeriod;
    v.SpeedGiven = speed.has_value();
    v.JudgedAt = speed ? *speed : SpeedOfClock(transaction.UsualPeriod, samplePeriod);
    v.Measures = Walk(transaction, v.JudgedAt).Run();
    for (Measure& m : v.Measures) {
        // A figure the transaction does not show stays out of the overall verdict.
        if (!m.Found) {
            continue;
        }
        m.Judged = Decide(m, samplePeriod);
        // The overall verdict only gets worse: an undecidable measure replaces conforming, never a
        // non-conforming one found earlier.
        if (m.Judged == Verdict::NotConforming) {
            v.Overall = Verdict::NotConforming;
        } else if (m.Judged == Verdict::Undecidable && v.Overall == Verdict::Conforming) {
            v.Overall = Verdict::Undecidable;
        }
    }
    return v;
}

std::string FigureName(Figure figure) {
    // Entries follow Figure's order, as do those of FigureMeaning; a figure added to the
    // enumeration needs its entry at the same place in both.
    static const char* const names[FigureCount] = {"tHD;STA", "tLOW",    "tHIGH",   "tSU;STA",
                                                   "tHD;DAT", "tVD;DAT", "tVD;ACK", "tSU;DAT",
                                                   "tSU;STO", "tBUF",    "fSCL"};
    return names[static_cast<int>(figure)];
}

std::string FigureMeaning(Figure figure) {
    static const char* const meanings[FigureCount] = {
        "maintien de la condition de départ",
        "temps bas de SCL",
        "temps haut de SCL",
        "préparation de la condition de départ répétée",
        "maintien de la donnée après la descente de SCL",
        "validité de la donnée après la descente de SCL",
        "validité de l'acquittement après la descente de SCL",
        "préparation de la donnée avant la montée de SCL",
        "préparation de la condition d'arrêt",
        "bus libre entre une condition d'arrêt et la condition de départ suivante",
        "fréquence de l'horloge SCL"};
    return meanings[static_cast<int>(figure)];
}

std::string VerdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::NotConforming:
        return "non conforme";
    case Verdict::Undecidable:
        return "indécidable à cette résolution";
    case Verdict::Conforming:
        break;
    }
    return "conforme";
}

namespace {

// "au bit A3", "à la condition d'arrêt (P)".
std::string AtSlot(const std::string& name) {
    const std::string words = SlotWords(name);
    // French contracts "à le" into "au", so the three characters of "le " are replaced; other
    // words keep their article after "à".
    return words.compare(0, 3, "le ") == 0 ? "au " + words.substr(3) : "à " + words;
}

} // namespace

std::string MeasureSentence(const Measure& m) {
    const std::string head = FigureName(m.Of) + " (" + FigureMeaning(m.Of) + ") : ";
    if (!m.Found) {
        return head + "rien à mesurer dans cette transaction.";
    }
    std::string value;
    std::string limit;
    // For the clock the worst value and the limit are periods, turned back into frequencies here.
    // The shortest period thus reads as the highest frequency, and the limit as a maximum although
    // Maximum is false.
    if (m.Of == Figure::Clock) {
        value = FrequencyText(1e9 / static_cast<double>(m.Worst)) + " au plus haut (période de " +
                DurationText(static_cast<double>(m.Worst)) + ")";
        limit = "maximum " + FrequencyText(1e9 / static_cast<double>(m.Limit));
    } else {
        value = DurationText(static_cast<double>(m.Worst)) +
                (m.Maximum ? " au plus long" : " au plus court");
        limit = (m.Maximum ? "maximum " : "minimum ") + DurationText(static_cast<double>(m.Limit));
    }
    return head + value + ", " + AtSlot(m.Where) + " à " + InstantText(m.At) + " ; " + limit +
           " : " + VerdictText(m.Judged) + ".";
}

std::string SpeedSentence(const Verdicts& v) {
    const std::string speed = "vitesse " + SpeedFrenchName(v.JudgedAt);
    if (v.SpeedGiven) {
        return "Jugée à la " + speed + ", choisie.";
    }
    // Without a measured period there is no frequency to quote, and the division below would have
    // no valid divisor.
    if (v.ClockPeriod <= 0) {
        return "Jugée à la " + speed + " : son horloge ne se mesure pas.";
    }
    return "Jugée à la " + speed + ", trouvée d'après son horloge (" +
           FrequencyText(1e9 / static_cast<double>(v.ClockPeriod)) + ").";
}

std::string RiseTimesSentence(Speed speed) {
    const Maximums most = MaximumsOf(speed);
    return "Une capture logique ne montre que des niveaux : les temps de montée et de descente "
           "des lignes (tr au plus " +
           DurationText(static_cast<double>(most.Rise)) + ", tf au plus " +
           DurationText(static_cast<double>(most.Fall)) + " en vitesse " + SpeedFrenchName(speed) +
           ") ne s'y mesurent pas ; il faut un oscilloscope.";
}

} // namespace bus
