// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphxy/ChartBackground.h"

#include <algorithm>
#include <limits>

// A pixel coordinate worked out in 64 bits, brought back to the int range.
inline int Saturate(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The plot area's edges in pixels, from a chart's size and margins. The edges are ints; they
// are held in 64 bits so that sums and differences of them never overflow.
struct TPlotArea {
    long long L;
    long long R;
    long long T;
    long long B;

    long long Width() const { return R - L; }
    long long Height() const { return B - T; }
    // Inside or on the frame: the rule that decides whether a segment starts from a pixel.
    bool Holds(int x, int y) const { return L <= x && x <= R && T <= y && y <= B; }
};

inline TPlotArea AreaOf(const TChartLook& s) {
    return {s.MargeGauche, Saturate(static_cast<long long>(s.Width) - s.MargeDroite), s.MargeHaute,
            Saturate(static_cast<long long>(s.Height) - s.MargeBasse)};
}
