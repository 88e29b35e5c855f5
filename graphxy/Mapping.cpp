// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/Mapping.h"

#include "common/Round.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

TAxisMapping::TAxisMapping(long long origin, int direction, long long pixelSpan, long long dataSpan,
                           int vMin)
    : origin_(origin), direction_(direction), pixelSpan_(pixelSpan), dataSpan_(dataSpan),
      vMin_(vMin), pixelSpanD_(static_cast<double>(pixelSpan)),
      dataSpanD_(dataSpan != 0 ? static_cast<double>(dataSpan) : 1.0),
      ratio_(pixelSpanD_ / dataSpanD_) {}

bool TAxisMapping::MapExtended(double v, int& pixel) const {
    if (dataSpan_ == 0 || !std::isfinite(v)) {
        return false;
    }
    const long double q =
        (static_cast<long double>(v) - vMin_) * pixelSpan_ / static_cast<long double>(dataSpan_);
    pixel = PixelOf(Round(q));
    return true;
}

bool TAxisMapping::IntervalGuess(int pixel, double& low, double& high) const {
    if (dataSpan_ == 0) {
        return false;
    }
    if (pixelSpan_ == 0) {
        // Every finite value maps to the origin.
        low = std::numeric_limits<double>::lowest();
        high = std::numeric_limits<double>::max();
        return true;
    }
    const long long k = (static_cast<long long>(pixel) - origin_) * direction_;
    if (std::llabs(k) > (1LL << 30)) {
        return false;
    }
    // Slightly inside the values whose quotients are k - 1/2 and k + 1/2.
    const double perPixel = dataSpanD_ / pixelSpanD_;
    const double a = vMin_ + (static_cast<double>(k) - 0.4999) * perPixel;
    const double b = vMin_ + (static_cast<double>(k) + 0.4999) * perPixel;
    low = std::min(a, b);
    high = std::max(a, b);
    return std::isfinite(low) && std::isfinite(high);
}

bool TAxisCursor::MapAfresh(double v, int& pixel, bool crowded) {
    int mapped = pixel_;
    if (!(havePixel_ && v == last_) && !mapping_.Map(v, mapped)) {
        havePixel_ = false;
        return false;
    }
    // Learning an interval pays only where points crowd: once two values in a row have
    // landed on the pixel of their predecessor, or at once when the caller saw the values
    // before crowd.
    repeats_ = havePixel_ && mapped == pixel_ ? repeats_ + 1 : 0;
    if (repeats_ >= 2 || crowded) {
        LearnInterval(v, mapped);
    } else {
        low_ = 1.0;
        high_ = 0.0;
    }
    pixel_ = mapped;
    havePixel_ = true;
    last_ = v;
    pixel = mapped;
    return true;
}

void TAxisCursor::LearnInterval(double v, int pixel) {
    low_ = high_ = v;
    double low = 0;
    double high = 0;
    if (!mapping_.IntervalGuess(pixel, low, high)) {
        return;
    }
    // The guess only decides how wide the interval is: its ends are checked with the exact
    // mapping, and the mapping is monotonic, so every value between them maps to pixel.
    int atLow = 0;
    int atHigh = 0;
    if (mapping_.Map(low, atLow) && atLow == pixel && mapping_.Map(high, atHigh) &&
        atHigh == pixel) {
        low_ = std::min(low, v);
        high_ = std::max(high, v);
    }
}
