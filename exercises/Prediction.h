// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Prédire": the run stops before slots that matter (the R/W bit, an acknowledge, the
// master's NACK on the last byte read, a repeated START, a bit of a byte, a stretch); the
// student says which level the line will have and who drives it, and the check says why.

#include "bus/Timeline.h"
#include "exercises/Exercise.h"
#include "exercises/Marking.h"

#include <random>
#include <vector>

namespace exercises {

// Up to three stops drawn among the slots that matter, in the order of the run.
std::vector<Stop> StopsOf(const bus::Sequence& transaction, const bus::Timeline& played,
                          std::mt19937& rng);

// The stop before the slot, with its question and its answer.
Stop StopBefore(const bus::Sequence& transaction, const bus::Timeline& played, int slot);

// The answer to one stop: the level (0 or 1; -1 for none) and who drives the line. Throws
// std::out_of_range for a stop the exercise does not have.
Marking CheckPrediction(const Exercise& exercise, int stop, int level, Who driver);

} // namespace exercises
