// SPDX-License-Identifier: GPL-3.0-or-later
// The chart drawn for export: on any painter, at any scale, from the same drawing as the
// screen.
#include "graphxy/GraphXY.h"

#include <QPainter>
#include <cmath>

void TGraphXY::PaintOn(QPainter& painter, double scale, bool snap) {
    // The picture the next paint cycle would show.
    if (stale_) {
        PaintState();
    }
    const TChartLook& look = painted_.Look;
    const QSize logical(look.Width, look.Height);
    if (look.Width <= 0 || look.Height <= 0) {
        return;
    }
    TPainterSurface surface(painter, scale, snap, logical);
    surface.FillRect(0, 0, look.Width - 1, look.Height - 1, look.BackColor);
    painter.save();
    const auto edge = [&](int v) { return snap ? std::round(v * scale) : v * scale; };
    painter.setClipRect(QRectF(0, 0, edge(look.Width - 1), edge(look.Height - 1)),
                        Qt::IntersectClip);
    TCanvas canvas(&surface);
    DrawBackground(look, canvas);
    DrawPaintedTraces(surface);
    painter.restore();
    if (recording_.Complete()) {
        recording_.ReplayOn(surface);
    }
}
