// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an answer key prints for an exercise: its answers, and the narration's sentence for
// each phase of the transaction the master means.

#include "exercises/Exercise.h"

#include <string>
#include <vector>

namespace exercises {

// One line per answer: the transaction read, each stop's level and driver, where the mistake
// is and why, each address's or byte's bits.
std::vector<std::string> Answers(const Exercise& exercise);

// The narration's sentence for each phase, which names the phase itself.
std::vector<std::string> PhaseSentences(const Exercise& exercise);

// The bits of each element that has some (an address and its R/W bit, a byte, an
// acknowledge), as SDA carries them: "10100000".
struct ElementBits {
    int Element = 0;
    std::string Bits;
};
std::vector<ElementBits> BitsOf(const Exercise& exercise);

// "SDA = 1, piloté par le maître", "SDA = 1, personne ne le tire (résistance de tirage)".
std::string StopAnswer(const Stop& stop);

} // namespace exercises
