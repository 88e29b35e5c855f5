// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Times and frequencies written as a French text writes them: a decimal comma, a space
// before the unit.

#include "bus/Trace.h"

#include <string>

namespace bus {

// A duration in the unit that suits it, to three significant digits, without trailing zeros:
// "850 ns", "4,7 µs", "12,3 ms", "1,25 s".
std::string DurationText(double ns);
// A moment of a recording: "48,950 µs", "12,345 ms", "2,345678 s".
std::string InstantText(Time ns);
// "98,5 kHz", "1 MHz".
std::string FrequencyText(double hz);

} // namespace bus
