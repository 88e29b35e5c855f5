// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Color.h"
#include "graphxy/DrawingStyle.h"

#include <QPoint>
#include <QString>
#include <vector>

// Where a chart's drawing goes. Every drawing operation of a chart (its paint, PlotPoint,
// the texts callers write on it) is one of these three, in logical pixels with the canvas
// conventions of TCanvas, so the same drawing can be replayed on any surface: the window's
// own bitmap at 1x, a bitmap at a higher resolution, a vector file.
class TSurface {
public:
    virtual ~TSurface() = default;

    // Fills the box of pixels from (x1, y1) to (x2, y2), both included, in any order.
    // Coordinates may lie anywhere: what falls outside the surface is dropped.
    virtual void FillRect(long long x1, long long y1, long long x2, long long y2, TColor color) = 0;
    // A line from `from` to `to`: one pixel wide for pen widths 0 and 1, covering its first
    // point and stopping before its last (dotted: three pixels on, three off); wider pens
    // draw the whole line, solid, with round ends.
    virtual void Line(QPoint from, QPoint to, const TPen& pen) = 0;
    // A text by its top-left corner, on an opaque box of the background colour as wide as
    // the text's advance and as high as the font's cell.
    virtual void Text(int x, int y, const QString& text, const TFont& font, TColor background) = 0;
    // Joined segments: each point to the next, as Line draws them one after the other.
    virtual void Polyline(const std::vector<QPoint>& points, const TPen& pen);
};
