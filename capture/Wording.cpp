// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/Wording.h"

#include <cmath>
#include <cstdio>

namespace capture {

namespace {

// value with at most `decimals` decimals, a comma before them, no trailing zeros.
std::string Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    const auto point = s.find('.');
    if (point != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        } else {
            s[point] = ',';
        }
    }
    return s;
}

// value in the largest of the units (each 1000 times the one before) that keeps it at or
// above 1.
std::string Scaled(double value, const char* const units[], int count) {
    int unit = 0;
    while (unit + 1 < count && std::fabs(value) >= 1000) {
        value /= 1000;
        ++unit;
    }
    return Decimal(value, 3) + ' ' + units[unit];
}

} // namespace

std::string Quoted(const std::string& text) {
    return "« " + text + " »";
}

std::string Count(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, ' ');
    }
    return digits;
}

std::string Frequency(double hertz) {
    static const char* const units[] = {"Hz", "kHz", "MHz", "GHz"};
    return Scaled(hertz, units, 4);
}

std::string Duration(double nanoseconds) {
    static const char* const units[] = {"ns", "µs", "ms", "s"};
    return Scaled(nanoseconds, units, 4);
}

Failure InFile(const std::string& file, const std::string& reason, Remedy fix) {
    return Failure{Quoted(file) + " : " + reason, fix};
}

} // namespace capture
