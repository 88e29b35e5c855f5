// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A decoded transaction's timing against the published figures of a bus speed: for each
// figure, its worst value in the transaction, where it happens, and whether it conforms,
// or whether the recording's resolution cannot tell.

#include "bus/Decoder.h"
#include "bus/Timing.h"

#include <optional>
#include <string>
#include <vector>

namespace bus {

enum class Figure {
    HoldStart,  // tHD;STA
    Low,        // tLOW
    High,       // tHIGH
    SetupStart, // tSU;STA
    HoldData,   // tHD;DAT
    ValidData,  // tVD;DAT
    ValidAck,   // tVD;ACK
    SetupData,  // tSU;DAT
    SetupStop,  // tSU;STO
    BusFree,    // tBUF
    Clock,      // fSCL
};

enum class Verdict { Conforming, NotConforming, Undecidable };

struct Measure {
    Figure Of = Figure::Low;
    // Whether the transaction shows the figure at all (a tSU;STA needs a repeated START).
    bool Found = false;
    // The worst value (ns): the shortest for a minimum, the longest for a maximum; for
    // fSCL, the shortest clock period.
    Time Worst = 0;
    // When the worst value ends, and in which slot (SlotsOf's order) and its name.
    Time At = 0;
    int Slot = -1;
    std::string Where;
    // The published limit (ns); for fSCL, the shortest period its maximum allows.
    long Limit = 0;
    bool Maximum = false;
    Verdict Judged = Verdict::Conforming;
};

struct Verdicts {
    Speed JudgedAt = Speed::Standard;
    bool SpeedGiven = false;
    Time ClockPeriod = 0;          // the master's usual period, from which the speed is found
    std::vector<Measure> Measures; // one per figure, in Figure's order
    // The worst of the measures found: non conforme, then indécidable, then conforme.
    Verdict Overall = Verdict::Conforming;
};

// A clock up to this much faster than a speed's maximum is taken for that speed running a
// little too fast (a 100 kHz bus whose divider is off), rather than for the next speed.
constexpr double ClockTolerance = 1.1;

// The slowest speed whose published clock allows the period measured, within a sample
// period and the tolerance above; the fastest known when none does.
Speed SpeedOfClock(Time period, double samplePeriod);

// Judged at the speed given, or else at the speed found from the transaction's clock.
// A measure is undecidable when its distance to the limit is less than the sample period.
Verdicts Judge(const DecodedTransaction& transaction, double samplePeriod,
               std::optional<Speed> speed = std::nullopt);

// "tHD;STA", "fSCL".
std::string FigureName(Figure figure);
// "maintien de la condition de départ".
std::string FigureMeaning(Figure figure);
// "conforme", "non conforme", "indécidable à cette résolution".
std::string VerdictText(Verdict verdict);
// "tLOW (temps bas de SCL) : 4,75 µs au plus court, au bit A3 à 12,345 ms ; minimum 4,7 µs :
// conforme."
std::string MeasureSentence(const Measure& measure);
// The speed judged at and why.
std::string SpeedSentence(const Verdicts& verdicts);
// What a logic recording cannot show: the rise and fall times, with the speed's limits.
std::string RiseTimesSentence(Speed speed);

} // namespace bus
