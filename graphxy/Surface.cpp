// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/Surface.h"

// Draws n points as n - 1 Line calls; fewer than two draw nothing.
void TSurface::Polyline(const std::vector<QPoint>& points, const TPen& pen) {
    for (std::size_t n = 1; n < points.size(); ++n) {
        Line(points[n - 1], points[n], pen);
    }
}
