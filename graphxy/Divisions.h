// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The division lines of a chart: value k of n across a span of pixels is
//   start + span * k div n   (div truncating towards zero),
// for k = kFrom .. kTo. With more divisions than pixels many lines fall on the same pixel;
// these helpers visit each pixel once, and only the pixels of a window, so that a chart with
// any division count is drawn in a time bounded by its size.

#include <algorithm>

namespace divisions_detail {

using Wide = __int128;

// floor(a / b) and ceil(a / b) for b > 0.
inline Wide FloorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline Wide CeilDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

} // namespace divisions_detail

// Calls f(value, kFirst, kLast) for each distinct value in [low, high], in increasing k, where
// kFirst..kLast are the k that give that value. n must be positive, 0 <= kFrom.
template <typename F>
void ForEachDivision(long long start, long long span, long long n, long long kFrom, long long kTo,
                     long long low, long long high, F f) {
    using divisions_detail::CeilDiv;
    using divisions_detail::FloorDiv;
    using Wide = divisions_detail::Wide;
    if (n <= 0 || kFrom > kTo || low > high) {
        return;
    }
    // With a = |span| and m(k) = floor(a * k / n) (k >= 0), the value is start + m(k) for a
    // positive span and start - m(k) for a negative one: truncation towards zero.
    const Wide a = span < 0 ? -static_cast<Wide>(span) : static_cast<Wide>(span);
    const int sign = span < 0 ? -1 : 1;
    if (a == 0) {
        if (start >= low && start <= high) {
            f(start, kFrom, kTo);
        }
        return;
    }
    // The m that lie in the window.
    Wide mLow = sign > 0 ? Wide(low) - start : Wide(start) - high;
    Wide mHigh = sign > 0 ? Wide(high) - start : Wide(start) - low;
    // The k whose m lies in [mLow, mHigh]: m(k) >= mLow from k = ceil(mLow * n / a), and
    // m(k) <= mHigh up to k = floor(((mHigh + 1) * n - 1) / a).
    Wide first = std::max<Wide>(kFrom, mLow > 0 ? CeilDiv(mLow * n, a) : Wide(0));
    Wide last = mHigh < 0 ? Wide(-1) : std::min<Wide>(kTo, FloorDiv((mHigh + 1) * n - 1, a));
    Wide k = first;
    while (k <= last) {
        const Wide m = FloorDiv(a * k, n);
        // The first k whose m is m + 1 or more.
        const Wide next = std::max<Wide>(k + 1, CeilDiv((m + 1) * n, a));
        const Wide kLast = std::min<Wide>(next - 1, last);
        f(static_cast<long long>(sign > 0 ? start + m : start - m), static_cast<long long>(k),
          static_cast<long long>(kLast));
        k = next;
    }
}
