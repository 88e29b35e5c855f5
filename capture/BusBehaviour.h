// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Telling SCL and SDA among a recording's channels by how they behave, where their names
// say nothing. On a bus, SDA changes while SCL is low, except at a START, a repeated START
// or a STOP, where it changes while SCL is high; from a START to the next repeated START or
// STOP, SCL rises nine times per byte with its acknowledge, plus once.

#include "bus/Trace.h"

#include <cstdint>
#include <vector>

namespace capture {

// What a pair of lines shows, taken as SCL and SDA.
struct PairEvidence {
    std::uint64_t ClockRises = 0;  // rising edges of SCL
    std::uint64_t Marks = 0;       // SDA edges while SCL is high (START, Sr, STOP)
    std::uint64_t DataChanges = 0; // SDA edges while SCL is low
    std::uint64_t Spans = 0;       // stretches from a START to the next mark
    std::uint64_t Framed = 0;      // of which holding whole bytes
    double Fit() const { return Spans == 0 ? 0 : static_cast<double>(Framed) / Spans; }
    bool LooksLikeI2c() const;
};

PairEvidence Weigh(const bus::Line& scl, const bus::Line& sda);

struct BehaviourChoice {
    int Scl = -1; // indices in the lines given; -1 when no pair behaves like a bus
    int Sda = -1;
    // Another pair behaves like a bus too (Scl and Sda are then the likelier).
    bool Ambiguous = false;
    int OtherScl = -1;
    int OtherSda = -1;
};

// The pair that behaves like SCL and SDA, SCL among sclCandidates and SDA among
// sdaCandidates (indices in lines). Only the 32 busiest candidates of each are weighed, so
// that the cost stays linear in the edges.
BehaviourChoice ChooseByBehaviour(const std::vector<const bus::Line*>& lines,
                                  std::vector<int> sclCandidates, std::vector<int> sdaCandidates);

} // namespace capture
