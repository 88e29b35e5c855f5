// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Compléter": the transaction is given; the student sets SDA slot by slot, and the check
// marks each wrong cell with the level it should have and who puts it there.

#include "exercises/Exercise.h"
#include "exercises/Marking.h"

#include <vector>

namespace exercises {

// The slots whose level the student sets: every bit slot.
std::vector<int> CellsOf(const bus::Timeline& played);

// The level set in each slot of the exercise (0 or 1; -1 where none is set), indexed by slot.
Marking CheckCompletion(const Exercise& exercise, const std::vector<int>& levels);

} // namespace exercises
