// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/FrenchNumbers.h"

#include <cmath>
#include <cstdio>

namespace bus {

namespace {

// value with a decimal comma and the given decimals, trailing zeros dropped if asked.
std::string Decimal(double value, int decimals, bool trim) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    const std::size_t point = s.find('.');
    // With 0 decimals there is no point, and returning here keeps the trimming from turning "100"
    // into "1".
    if (point == std::string::npos) {
        return s;
    }
    if (trim) {
        // "4.70" becomes "4.7"; "1.00" becomes "1.", whose bare point is then dropped as well.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    const std::size_t comma = s.find('.');
    if (comma != std::string::npos) {
        s[comma] = ',';
    }
    return s;
}

// Three significant digits in a unit worth `scale` of the base unit.
std::string Significant(double value, double scale, const char* unit) {
    const double v = value / scale;
    const double magnitude = std::fabs(v);
    // Rounding may add a digit, but the trimming hides it: 9.996 prints as "10.00", then "10".
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : 2;
    return Decimal(v, decimals, true) + " " + unit;
}

} // namespace

std::string DurationText(double ns) {
    const double magnitude = std::fabs(ns);
    // The limits sit at 999.5, not 1000, because a value above would round to 1000 in the smaller
    // unit: 999.6 ns gives 0.9996, so "1 µs".
    if (magnitude >= 999.5e6) {
        return Significant(ns, 1e9, "s");
    }
    if (magnitude >= 999.5e3) {
        return Significant(ns, 1e6, "ms");
    }
    if (magnitude >= 999.5) {
        return Significant(ns, 1e3, "µs");
    }
    return Significant(ns, 1, "ns");
}

std::string InstantText(Time ns) {
    const Time magnitude = ns < 0 ? -ns : ns;
    // Zeros are kept here, so the number of decimals depends only on the unit: 48950 ns gives
    // "48,950 µs".
    if (magnitude >= 1000000000) {
        return Decimal(static_cast<double>(ns) / 1e9, 6, false) + " s";
    }
    if (magnitude >= 1000000) {
        return Decimal(static_cast<double>(ns) / 1e6, 3, false) + " ms";
    }
    return Decimal(static_cast<double>(ns) / 1e3, 3, false) + " µs";
}

std::string FrequencyText(double hz) {
    if (std::fabs(hz) >= 999.5e3) {
        return Significant(hz, 1e6, "MHz");
    }
    if (std::fabs(hz) >= 999.5) {
        return Significant(hz, 1e3, "kHz");
    }
    return Significant(hz, 1, "Hz");
}

} // namespace bus
