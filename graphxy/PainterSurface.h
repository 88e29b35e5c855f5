// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphxy/FontCache.h"
#include "graphxy/Surface.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <functional>
#include <vector>

// A chart's drawing on any QPainter at any scale: a bitmap of a screen scaled by 125 %, 150 %
// or 200 %, a picture at 2x or 3x, an SVG or PDF page. Logical pixels are multiplied by the
// scale in the painter's current coordinates.
//
// Drawing on a bitmap (snapping on), every edge that is straight along a row or a column
// falls on a whole device pixel and every line of one width keeps one thickness: a one-pixel
// line is round(scale) device pixels thick, a wider pen round(width x scale), so nothing is
// ragged or blurred; slanted lines and round ends are antialiased. On a vector device
// (snapping off) the geometry is exact. Texts keep the layout of the 1x picture (the same
// boxes, the same positions) and are drawn at the device's resolution.
class TPainterSurface : public TSurface {
public:
    // logicalSize bounds the drawing: what falls outside it is not drawn.
    TPainterSurface(QPainter& painter, double scale, bool snap, QSize logicalSize);

    void FillRect(long long x1, long long y1, long long x2, long long y2, TColor color) override;
    void Line(QPoint from, QPoint to, const TPen& pen) override;
    void Text(int x, int y, const QString& text, const TFont& font, TColor background) override;
    // A run of joined segments drawn as one stroke (the same pixels as its segments one by
    // one at 1x; without seams between them here).
    void Polyline(const std::vector<QPoint>& points, const TPen& pen) override;

    // The device box that the last operation may have touched (for screen updates).
    QRectF LastTouched() const { return touched_; }

private:
    // A one-pixel line along a row or a column, as steps from its first pixel.
    struct TStraightRun {
        bool Across = false; // along a row
        int Step = 1;        // +1 or -1
        long long Start = 0; // the first pixel's coordinate along the line
        long long Fixed = 0; // the coordinate across the line
    };
    void StraightLine(QPoint from, QPoint to, const TPen& pen);
    // Steps a..b of a run, filled as one box.
    void FillSteps(const TStraightRun& run, long long a, long long b, TColor color);
    // A dotted run's steps first..last as one dashed stroke.
    void DashedVectorLine(const TStraightRun& run, long long first, long long last, TColor color);
    void SlantedLine(QPoint from, QPoint to, const TPen& pen);
    // Device coordinate of the edge before logical pixel v.
    double Edge(double v) const;
    // Device extent [start, end) of logical pixels first..last (inclusive) across a line.
    void Span(long long first, long long last, double& start, double& end) const;
    // Device centre of a logical pixel centre for a pen of device width w across the axis.
    double Centre(double v, double w) const;
    double PenWidth(int width) const;
    QPointF CentreOf(QPoint p, double w, bool snapX, bool snapY) const;
    void Stroke(const QPolygonF& polygon, double width, TColor color, bool antialias);
    bool StrokeAlongTheGrid(const QPolygonF& polygon, double width, TColor color);
    void Touch(const QRectF& r);

    QPainter& painter_;
    double scale_;
    bool snap_;
    QSize size_;
    TFontCache fonts_;
    QRectF touched_;
};

// A bitmap of `scale` device pixels per logical pixel (a screen scaled by 150 %, say), drawn
// one operation at a time as a chart draws between full paints, each reporting the logical
// box it touched so that a widget showing the bitmap updates just that.
class TScaledImageSurface : public TSurface {
public:
    TScaledImageSurface(QImage* image, double scale,
                        std::function<void(const QRect&)> onTouched = {});

    void SetScale(double scale) { scale_ = scale; }
    double Scale() const { return scale_; }

    void FillRect(long long x1, long long y1, long long x2, long long y2, TColor color) override;
    void Line(QPoint from, QPoint to, const TPen& pen) override;
    void Text(int x, int y, const QString& text, const TFont& font, TColor background) override;

private:
    template <typename Draw> void Do(Draw draw);

    QImage* image_;
    double scale_;
    std::function<void(const QRect&)> onTouched_;
};
