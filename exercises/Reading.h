// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Lire le chronogramme": the student writes down the transaction drawn, field by field or in
// the notation; each mistake is explained at its slot from what the lines show there, for
// instance "A3 : SDA est bas quand SCL monte, donc 0".

#include "exercises/Exercise.h"
#include "exercises/Marking.h"

#include <string>
#include <vector>

namespace exercises {

// One answer per field of the exercise, in its order (a missing one is no answer).
Marking CheckReading(const Exercise& exercise, const std::vector<std::string>& answers);

// The transaction in the notation ("S 0x50 W A 0x10 A P", acknowledges left out or not).
Marking CheckReadingText(const Exercise& exercise, const std::string& notation);

} // namespace exercises
