// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphxy/GraphXY.h"
#include "graphxy/Mapping.h"
#include "graphxy/PlotArea.h"

#include <QPoint>
#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The walk over a trace's points that both a full paint and an export make: the points mapped
// to pixels and joined by the rule of PlotPoint. Inline: it runs once per point of every
// trace at each paint.

// The data-to-pixel mapping of both axes. The data spans are formed in 64 bits so that a
// large count times a large scale neither wraps nor overflows.
struct TChartMapping {
    TPlotArea Area;
    TAxisMapping X;
    TAxisMapping Y;

    bool Valid() const { return X.Valid() && Y.Valid(); }
};

inline TChartMapping MappingOf(const TChartLook& s) {
    const TPlotArea area = AreaOf(s);
    return {
        area,
        TAxisMapping(area.L, 1, area.Width(), static_cast<long long>(s.NbXDiv) * s.EchX, s.XMin),
        TAxisMapping(area.B, -1, area.Height(), static_cast<long long>(s.NbYDiv) * s.EchY, s.YMin)};
}

// The first point from `from` on that does not surely land on the pixels the cursors hold.
inline const TTracePoint* SkipWithin(const TTracePoint* from, const TTracePoint* end,
                                     const TAxisCursor& xs, const TAxisCursor& ys) {
#ifdef __SSE2__
    static_assert(sizeof(TTracePoint) == 2 * sizeof(double), "X and Y side by side");
    // Both coordinates of a point compared at once (a NaN compares false).
    const __m128d low = _mm_set_pd(ys.Low(), xs.Low());
    const __m128d high = _mm_set_pd(ys.High(), xs.High());
    const auto inside = [&](const TTracePoint* p) {
        const __m128d point = _mm_loadu_pd(&p->X);
        return _mm_and_pd(_mm_cmple_pd(low, point), _mm_cmple_pd(point, high));
    };
    // Four points a step while all stay inside, then one at a time.
    while (end - from >= 4 &&
           _mm_movemask_pd(_mm_and_pd(_mm_and_pd(inside(from), inside(from + 1)),
                                      _mm_and_pd(inside(from + 2), inside(from + 3)))) == 3) {
        from += 4;
    }
    while (from != end && _mm_movemask_pd(inside(from)) == 3) {
        ++from;
    }
#else
    while (from != end && xs.Holds(from->X) && ys.Holds(from->Y)) {
        ++from;
    }
#endif
    return from;
}

// Walks a trace's points by the rule of PlotPoint: each point joined to its predecessor when
// that one lies inside the plot area or on its frame; a point without a pixel starts a new
// run; a point on the pixel of its predecessor adds nothing. Calls segment(from, to) for each
// segment to draw.
template <typename Segment>
void WalkTrace(const TTracePoint* first, std::size_t count, const TChartMapping& mapping,
               Segment segment) {
    TAxisCursor xs(mapping.X);
    TAxisCursor ys(mapping.Y);
    bool previous = false;
    // Points were passed over on the pixel of the previous one: the next pixel is likely
    // crowded too.
    bool crowded = false;
    int px = 0;
    int py = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (previous && xs.Holds(first[n].X) && ys.Holds(first[n].Y)) {
            // Where points crowd, most land on the pixel of their predecessor: they add
            // nothing, and two interval tests per point tell so.
            n = static_cast<std::size_t>(SkipWithin(first + n + 1, first + count, xs, ys) - first);
            crowded = true;
            if (n == count) {
                break;
            }
        }
        int x = 0;
        int y = 0;
        if (!xs.Map(first[n].X, x, crowded) || !ys.Map(first[n].Y, y, crowded)) {
            previous = false;
            crowded = false;
            continue;
        }
        if (previous) {
            if (x == px && y == py) {
                continue;
            }
            if (mapping.Area.Holds(px, py)) {
                segment(QPoint(px, py), QPoint(x, y));
            }
        }
        px = x;
        py = y;
        previous = true;
        crowded = false;
    }
}
