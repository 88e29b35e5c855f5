// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <climits>

// One axis of the data-to-pixel mapping of a chart:
//   pixel = origin + direction * Round((v - vMin) * pixelSpan / dataSpan)
// with the difference multiplied first, then divided, in 80-bit extended precision, rounded
// once to the nearest integer (ties to even), the pixel saturating at the int limits.
//
// The 80-bit arithmetic is what defines the result, but it is slow. A double computation
// gives the same pixel whenever its quotient lies clearly away from a tie (a half-integer):
// both quotients are then within a few units of the last place of the exact one, on the same
// side of every tie. Only quotients close to a tie, huge ones and non-finite values take
// the 80-bit path.
class TAxisMapping {
public:
    TAxisMapping() = default;
    TAxisMapping(long long origin, int direction, long long pixelSpan, long long dataSpan,
                 int vMin);

    // A data span of 0 maps nothing.
    bool Valid() const { return dataSpan_ != 0; }
    // The pixel of v; false (pixel untouched) when nothing can be mapped: a data span of 0,
    // or v not finite.
    bool Map(double v, int& pixel) const {
        // v - v is 0 for a finite v only (NaN and infinities give NaN).
        if (dataSpan_ == 0 || !(v - v == 0)) {
            return false;
        }
        const double q = (v - vMin_) * ratio_;
        if (q > -FastLimit && q < FastLimit) {
            // A handful of roundings part the double quotient from the exact one, three in
            // the last place of 64 bits the 80-bit one: 2^-48 of the quotient is a wide margin.
            const auto truncated = static_cast<long long>(q);
            const long long floor = truncated - (q < static_cast<double>(truncated) ? 1 : 0);
            const double fromTie = q - static_cast<double>(floor) - 0.5;
            const double margin = (q < 0 ? -q : q) * 0x1p-48 + 0x1p-900;
            if (fromTie > margin || fromTie < -margin) {
                pixel = PixelOf(fromTie > 0 ? floor + 1 : floor);
                return true;
            }
        }
        return MapExtended(v, pixel);
    }
    // A guess of the values that map to pixel, [low, high]; false when none can be made.
    bool IntervalGuess(int pixel, double& low, double& high) const;
    // The 80-bit computation alone (the definition, for checks).
    bool MapExtended(double v, int& pixel) const;

private:
    // Quotients up to this size are well inside the int range and exact in a double.
    static constexpr double FastLimit = 1073741824.0; // 2^30

    int PixelOf(long long offset) const {
        const long long p = origin_ + direction_ * offset;
        return p > INT_MAX ? INT_MAX : p < INT_MIN ? INT_MIN : static_cast<int>(p);
    }

    long long origin_ = 0;
    int direction_ = 1;
    long long pixelSpan_ = 0;
    long long dataSpan_ = 0;
    int vMin_ = 0;
    double pixelSpanD_ = 0;
    double dataSpanD_ = 1;
    // Pixels per data unit: one multiplication instead of a division, its rounding well
    // inside the margin kept from ties.
    double ratio_ = 0;
};

// Maps a run of values whose pixels often repeat (many points per pixel) without computing
// each: once values keep mapping to the pixel of their predecessor, the interval of values
// that surely map to that pixel is found (its ends checked with the exact mapping, the mapping
// being monotonic), and values inside it take that pixel at the cost of two comparisons.
class TAxisCursor {
public:
    explicit TAxisCursor(const TAxisMapping& mapping) : mapping_(mapping) {}

    // As TAxisMapping::Map. crowded: the values before v crowded on their pixel, so v's
    // pixel is likely to be crowded too and its interval is learnt at once.
    bool Map(double v, int& pixel, bool crowded = false) {
        if (Holds(v)) {
            pixel = pixel_;
            return true;
        }
        return MapAfresh(v, pixel, crowded);
    }

    // v surely maps to the pixel of the last value mapped (a cheap test that may say no):
    // the values from Low() to High(), an empty interval until one is learnt.
    bool Holds(double v) const { return v >= low_ && v <= high_; }
    double Low() const { return low_; }
    double High() const { return high_; }

private:
    bool MapAfresh(double v, int& pixel, bool crowded);
    void LearnInterval(double v, int pixel);

    const TAxisMapping& mapping_;
    double low_ = 1.0;
    double high_ = 0.0; // empty until learnt
    int pixel_ = 0;
    double last_ = 0; // the last value mapped afresh
    int repeats_ = 0;
    bool havePixel_ = false;
};
