// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <limits>

// The one rounding rule of the program: nearest integer, a tie going to the even
// neighbour (Round(2.5) == 2, Round(48.5) == 48), on 80-bit extended precision.
// Values beyond the int range are clamped so that a wild input never overflows.
inline int Round(long double v) {
    if (std::isnan(v)) {
        return 0;
    }
    const long double r = std::nearbyint(v); // the default rounding mode: to nearest, ties to even
    if (r >= static_cast<long double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (r <= static_cast<long double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}
