// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Trouver l'erreur": one mistake put in the scenario's transaction, in its sequence (an
// acknowledge, the R/W bit, an address bit, a missing repeated START) or in its played lines
// (SDA changing while SCL is high, a STOP without its setup time); the student points at the
// slot, and the reveal says why it is a mistake.

#include "exercises/Exercise.h"
#include "exercises/Marking.h"

#include <random>
#include <string>
#include <vector>

namespace exercises {

// "le maître acquitte le dernier octet lu", …: the mistake in a few words.
std::string MistakeTitle(MistakeKind kind);

// The mistakes that the transaction leaves room for.
std::vector<MistakeKind> PossibleMistakes(const bus::Sequence& transaction);

// Puts a mistake of the kind drawn from rng in the exercise's scenario: sets Shown, Played,
// Lines and Error. Throws std::invalid_argument if the transaction leaves room for none.
void PutMistake(Exercise& exercise, std::mt19937& rng);
// The same with the kind given, which must be possible.
void PutMistake(Exercise& exercise, MistakeKind kind, std::mt19937& rng);

// The slot the student points at (-1 for none).
Marking CheckMistake(const Exercise& exercise, int slot);

} // namespace exercises
