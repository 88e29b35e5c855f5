// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Trace.h"

#include <cmath>

// Where the lanes' times fall across a view: the time Origin at x = Left, PixelsPerNs
// pixels a nanosecond, the view scrolled Scroll pixels to the right. x is rounded to the
// nearest pixel, so that at the usual zoom every edge stands where the main window's charts
// put it.
struct TimeScale {
    bus::Time Origin = 0;
    double PixelsPerNs = 1;
    long long Scroll = 0;
    int Left = 0;

    // The x of t, in 64 bits: far times stay far without overflowing.
    long long XOf(bus::Time t) const {
        return Left + std::llround(static_cast<double>(t - Origin) * PixelsPerNs) - Scroll;
    }
    // The first time whose x is at or beyond x (rounding as XOf does).
    bus::Time TimeAt(double x) const {
        return Origin + static_cast<bus::Time>(std::ceil((x - 0.5 - Left + Scroll) / PixelsPerNs));
    }
};
