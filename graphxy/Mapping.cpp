#include "graphxy/Mapping.h"

#include "common/Round.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

int Saturate(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Quotients up to this size are well inside the int range and exact in a double.
constexpr double FastLimit = 1073741824.0; // 2^30

} // namespace

TAxisMapping::TAxisMapping(long long origin, int direction, long long pixelSpan, long long dataSpan,
                           int vMin)
    : origin_(origin), direction_(direction), pixelSpan_(pixelSpan), dataSpan_(dataSpan),
      vMin_(vMin), pixelSpanD_(static_cast<double>(pixelSpan)),
      dataSpanD_(dataSpan != 0 ? static_cast<double>(dataSpan) : 1.0) {}

int TAxisMapping::PixelOf(long long offset) const {
    return Saturate(origin_ + direction_ * offset);
}

bool TAxisMapping::MapExtended(double v, int& pixel) const {
    if (dataSpan_ == 0 || !std::isfinite(v)) {
        return false;
    }
    const long double q =
        (static_cast<long double>(v) - vMin_) * pixelSpan_ / static_cast<long double>(dataSpan_);
    pixel = PixelOf(Round(q));
    return true;
}

bool TAxisMapping::Map(double v, int& pixel) const {
    if (dataSpan_ == 0 || !std::isfinite(v)) {
        return false;
    }
    const double q = (v - vMin_) * pixelSpanD_ / dataSpanD_;
    if (std::fabs(q) < FastLimit) {
        // Four roundings at most part the double quotient from the exact one, three in the
        // last place of 64 bits the 80-bit one: 2^-48 of the quotient is a wide margin.
        const double floor = std::floor(q);
        const double margin = std::fabs(q) * 0x1p-48 + 0x1p-900;
        if (std::fabs(q - floor - 0.5) > margin) {
            pixel = PixelOf(static_cast<long long>(q - floor > 0.5 ? floor + 1 : floor));
            return true;
        }
    }
    return MapExtended(v, pixel);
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

bool TAxisCursor::Map(double v, int& pixel) {
    if (v >= low_ && v <= high_) {
        pixel = pixel_;
        return true;
    }
    int mapped = 0;
    if (!mapping_.Map(v, mapped)) {
        havePixel_ = false;
        return false;
    }
    if (havePixel_ && mapped == pixel_) {
        LearnInterval(v, mapped);
    } else {
        low_ = 1.0;
        high_ = 0.0;
    }
    pixel_ = mapped;
    havePixel_ = true;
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
