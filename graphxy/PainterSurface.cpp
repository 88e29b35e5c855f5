// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/PainterSurface.h"

#include "graphxy/ClipSegment.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// How far outside the chart anything is still drawn, in logical pixels: enough for every
// pen end and glyph, and small enough that no device coordinate grows huge.
constexpr long long Margin = 64;

// Needs low <= high. With -Margin and size + Margin as bounds this holds for any chart size from 0
// up.
long long Clamp(long long v, long long low, long long high) {
    return std::min(std::max(v, low), high);
}

} // namespace

TPainterSurface::TPainterSurface(QPainter& painter, double scale, bool snap, QSize logicalSize)
    : painter_(painter), scale_(scale), snap_(snap), size_(logicalSize) {}

// Converts the boundary at logical coordinate v, not the middle of a pixel. With snap, two boxes
// that share a boundary round it to the same device pixel and so meet without gap or overlap: at
// scale 1.5 the boundary 3 becomes 4.5, then 5, for both.
double TPainterSurface::Edge(double v) const {
    return snap_ ? std::round(v * scale_) : v * scale_;
}

// A width of 0 or less counts as 1. With snap the result is a whole number of at least 1, so a
// thin line stays visible at small scales: at 0.4 a width of 1 gives 0.4, rounds to 0 and is
// raised to 1.
double TPainterSurface::PenWidth(int width) const {
    const double w = std::max(width, 1) * scale_;
    return snap_ ? std::max(1.0, std::round(w)) : w;
}

// Returns the middle of a stroke of device width w over logical pixel v. With snap it is the
// stroke's near edge that is rounded, not its middle, so odd widths also fill whole pixels: v =
// 10, scale 1.5, w = 2 gives 15.75, edge 14.75, rounded to 15, middle 16.
double TPainterSurface::Centre(double v, double w) const {
    const double centre = (v + 0.5) * scale_;
    return snap_ ? std::round(centre - w / 2) + w / 2 : centre;
}

// Turns the inclusive pixel range first..last into device edges; first must not exceed last. The
// end is the boundary after last: at scale 1.5 with snap, 2..4 runs from 3 to 7.5, rounded to 8.
void TPainterSurface::Span(long long first, long long last, double& start, double& end) const {
    if (first == last) {
        // One pixel across: a line, round(scale) device pixels thick wherever it stands.
        const double thickness = PenWidth(1);
        // Rounding both boundaries instead would make the thickness depend on the position: at
        // scale 1.5, pixel 0 would run from 0 to 2 but pixel 1 only from 2 to 3.
        start = Centre(static_cast<double>(first), thickness) - thickness / 2;
        end = start + thickness;
        return;
    }
    start = Edge(static_cast<double>(first));
    end = Edge(static_cast<double>(last) + 1);
}

// Each axis is snapped on its own; an axis left alone keeps the true pixel centre, so slanted
// segments are not bent towards the grid.
QPointF TPainterSurface::CentreOf(QPoint p, double w, bool snapX, bool snapY) const {
    return QPointF(snapX ? Centre(p.x(), w) : (p.x() + 0.5) * scale_,
                   snapY ? Centre(p.y(), w) : (p.y() + 0.5) * scale_);
}

// Gathers, in scaled coordinates, the area covered by what was drawn. A null rectangle stands for
// nothing drawn yet, and a call that returns early adds nothing.
void TPainterSurface::Touch(const QRectF& r) {
    touched_ = touched_.isNull() ? r : touched_.united(r);
}

// Both corners belong to the box and may come in any order. They are cut to the margin around the
// chart while still logical, so even huge inputs give moderate device coordinates and the visible
// part is unchanged.
void TPainterSurface::FillRect(long long x1, long long y1, long long x2, long long y2,
                               TColor color) {
    // The off-chart test, the clamping and Span below take x1 and y1 as the smaller ends.
    // FillSteps relies on this swap for lines that run left or up.
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // This test has to come before the clamping: on a chart 400 wide, a box from 1000 to 1100
    // would otherwise shrink to 464..464 and be drawn as a one-pixel line.
    if (x2 < -Margin || y2 < -Margin || x1 > size_.width() + Margin ||
        y1 > size_.height() + Margin) {
        return;
    }
    // A one-pixel row or column stays one line thick; wider boxes keep their edges.
    x1 = Clamp(x1, -Margin, size_.width() + Margin);
    x2 = Clamp(x2, -Margin, size_.width() + Margin);
    y1 = Clamp(y1, -Margin, size_.height() + Margin);
    y2 = Clamp(y2, -Margin, size_.height() + Margin);
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    Span(x1, x2, left, right);
    Span(y1, y2, top, bottom);
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    painter_.fillRect(box, ToQColor(color));
    Touch(box);
}

void TPainterSurface::Line(QPoint from, QPoint to, const TPen& pen) {
    if (from == to) {
        return;
    }
    // A wide line goes through Polyline, which strokes both end points with round ends; the
    // one-pixel case below leaves the last point out.
    if (pen.Width > 1) {
        Polyline({from, to}, pen);
        return;
    }
    // One-pixel lines: the first point up to the one before the last, as at 1x.
    if (from.y() == to.y() || from.x() == to.x()) {
        StraightLine(from, to, pen);
    } else {
        SlantedLine(from, to, pen);
    }
}

// Describes the line as numbered steps, step n being the pixel Start + Step * n along the moving
// axis. Clipping and dashing then work on step numbers alone, the same way for all four
// directions.
void TPainterSurface::StraightLine(QPoint from, QPoint to, const TPen& pen) {
    TStraightRun run;
    run.Across = from.y() == to.y();
    run.Step = run.Across ? (to.x() < from.x() ? -1 : 1) : (to.y() < from.y() ? -1 : 1);
    run.Start = run.Across ? from.x() : from.y();
    // Widened before subtracting, since the difference of two ints may not fit in an int.
    const long long steps = std::llabs(run.Across ? static_cast<long long>(to.x()) - from.x()
                                                  : static_cast<long long>(to.y()) - from.y());
    run.Fixed = run.Across ? from.y() : from.x();
    const long long limit = (run.Across ? size_.width() : size_.height()) + Margin;
    // The steps that fall near the chart.
    long long first = run.Step > 0 ? -Margin - run.Start : run.Start - limit;
    long long last = run.Step > 0 ? limit - run.Start : run.Start + Margin;
    first = std::max(first, 0LL);
    // Ending at steps - 1 leaves out the end point. On a chart 400 wide, a line from x = 1000 to x
    // = 0 has first = 1000 - 464 = 536 and last = min(1064, 999) = 999, that is pixels 464 down to
    // 1.
    last = std::min(last, steps - 1);
    if (first > last) {
        return;
    }
    if (pen.Style != TPenStyle::Dot) {
        FillSteps(run, first, last, pen.Color);
        return;
    }
    // Three pixels on, three off, counted from the line's first pixel.
    if (!snap_) {
        DashedVectorLine(run, first, last, pen.Color);
        return;
    }
    // Starts at the dash period that holds first, so clipping does not shift the pattern: first =
    // 536 starts at 534, and only step 536 of the dash 534..536 is drawn.
    for (long long dash = first - first % 6; dash <= last; dash += 6) {
        const long long a = std::max(dash, first);
        const long long b = std::min(dash + 2, last);
        // Empty when first falls in a gap: for first = 10 the dash is 6..8, so a = 10 and b = 8.
        if (a <= b) {
            FillSteps(run, a, b, pen.Color);
        }
    }
}

// Fills steps a to b, both included. Because the fixed coordinate is passed twice, Span gives the
// box the thickness of a one-pixel line.
void TPainterSurface::FillSteps(const TStraightRun& run, long long a, long long b, TColor color) {
    const long long p = run.Start + run.Step * a;
    const long long q = run.Start + run.Step * b;
    if (run.Across) {
        FillRect(p, run.Fixed, q, run.Fixed, color);
    } else {
        FillRect(run.Fixed, p, run.Fixed, q, color);
    }
}

void TPainterSurface::DashedVectorLine(const TStraightRun& run, long long first, long long last,
                                       TColor color) {
    // On a vector page: one dashed line, not one shape per dash.
    const long long firstDash = first - first % 6;
    // A pixel p covers p to p + 1, so a line running left or up starts at the far side of its
    // first pixel: Start = 10, Step = -1, last = 5 goes from 11 to 5 and covers pixels 10 down to
    // 5. Starting at firstDash keeps the dashes in phase.
    const double a = static_cast<double>(run.Start + run.Step * firstDash) + (run.Step > 0 ? 0 : 1);
    const double b = static_cast<double>(run.Start + run.Step * last) + (run.Step > 0 ? 1 : 0);
    const double middle = (static_cast<double>(run.Fixed) + 0.5) * scale_;
    QPen dashed(ToQColor(color), scale_, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dash lengths in pen widths; the pen is scale_ wide, so 3 means three logical
    // pixels. The flat cap keeps the dashes from growing into the gaps.
    dashed.setDashPattern({3, 3});
    painter_.save();
    painter_.setPen(dashed);
    const QPointF p = run.Across ? QPointF(a * scale_, middle) : QPointF(middle, a * scale_);
    const QPointF q = run.Across ? QPointF(b * scale_, middle) : QPointF(middle, b * scale_);
    painter_.drawLine(p, q);
    painter_.restore();
    Touch(QRectF(p, q).normalized().adjusted(-scale_, -scale_, scale_, scale_));
}

void TPainterSurface::SlantedLine(QPoint from, QPoint to, const TPen& pen) {
    // A stroke through the pixel centres, from half a step before the first point to half a
    // step before the last.
    QPointF a((from.x() + 0.5), (from.y() + 0.5));
    QPointF b((to.x() + 0.5), (to.y() + 0.5));
    // In double: the ends may lie anywhere in the int range.
    const double dx = static_cast<double>(to.x()) - from.x();
    const double dy = static_cast<double>(to.y()) - from.y();
    // Not 0 here, as Line sends a segment with equal rows or columns to StraightLine.
    const double steps = std::max(std::abs(dx), std::abs(dy));
    // Moving both ends back half a step covers the first pixel and leaves the last to the next
    // segment: from (0, 0) to (4, 2), half is (0.5, 0.25) and the stroke runs from (0, 0.25) to
    // (4, 2.25), columns 0 to 3.
    const QPointF half = (b - a) / (2 * steps);
    a -= half;
    b -= half;
    if (!ClipSegment(a, b,
                     QRectF(QPointF(-Margin, -Margin),
                            QPointF(size_.width() + Margin, size_.height() + Margin)))) {
        return;
    }
    const double width = PenWidth(1);
    QPen qpen(ToQColor(pen.Color), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    if (pen.Style == TPenStyle::Dot) {
        // Three pixels on, three off along the line, in units of the pen's width.
        const double step = std::hypot(dx, dy) / steps * scale_;
        // step is the device length of one pixel step along the slope; dividing by width converts
        // it to Qt's dash unit. For a move of (3, 4) at scale 2, step = 5 / 4 * 2 = 2.5, and with
        // width 2 a dash is 3.75 pen widths, or 7.5 device pixels.
        qpen.setDashPattern({3 * step / width, 3 * step / width});
    }
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(qpen);
    painter_.drawLine(QPointF(a.x() * scale_, a.y() * scale_),
                      QPointF(b.x() * scale_, b.y() * scale_));
    painter_.restore();
    Touch(QRectF(a * scale_, b * scale_).normalized().adjusted(-width, -width, width, width));
}

// Strokes a wide line as one shape, so its joins are drawn once. Points within reach take the
// snapped route; a far-off point switches to clipping before any device coordinate is computed.
void TPainterSurface::Polyline(const std::vector<QPoint>& points, const TPen& pen) {
    if (pen.Width <= 1) {
        TSurface::Polyline(points, pen);
        return;
    }
    // Far-off points are cut segment by segment.
    const long long reach = Margin + pen.Width;
    for (const QPoint& p : points) {
        if (p.x() < -reach || p.y() < -reach || p.x() > size_.width() + reach ||
            p.y() > size_.height() + reach) {
            // Line passes a wide segment here as exactly two points, so a pair has to be cut in
            // place below.
            if (points.size() > 2) {
                TSurface::Polyline(points, pen);
                return;
            }
            QPointF a(points[0]);
            QPointF b(points[1]);
            if (!ClipSegment(a, b,
                             QRectF(QPointF(-reach, -reach),
                                    QPointF(size_.width() + reach, size_.height() + reach)))) {
                return;
            }
            const double width = PenWidth(pen.Width);
            // The cut ends need not be whole pixels any more, so they take plain scaled centres
            // without snapping.
            Stroke(QPolygonF({(a + QPointF(0.5, 0.5)) * scale_, (b + QPointF(0.5, 0.5)) * scale_}),
                   width, pen.Color, true);
            return;
        }
    }
    const double width = PenWidth(pen.Width);
    QPolygonF polygon;
    for (std::size_t n = 0; n < points.size(); ++n) {
        const QPoint p = points[n];
        // A point at the end of a vertical segment keeps its column on the device grid, one at
        // the end of a horizontal segment its row: straight edges stay straight.
        bool snapX = false;
        bool snapY = false;
        // For n = 0, n - 1 wraps round to the largest size_t and fails the range test. In (0, 0),
        // (5, 0), (5, 9) the first point snaps its row, the last its column and the middle one
        // both.
        for (std::size_t m : {n - 1, n + 1}) {
            if (m < points.size() && points[m] != p) {
                snapX = snapX || points[m].x() == p.x();
                snapY = snapY || points[m].y() == p.y();
            }
        }
        const QPointF c = CentreOf(p, width, snapX, snapY);
        // Different pixels can snap to one position at scales below 1. A repeated position would
        // make a zero-length segment, which the corner test in StrokeAlongTheGrid could take for a
        // turn.
        if (!polygon.isEmpty() && polygon.last() == c) {
            continue;
        }
        polygon.append(c);
    }
    if (polygon.size() < 2) {
        return;
    }
    // This refuses before drawing anything, so the general stroke below can still draw the whole
    // line. Without snap the line stays a single stroke.
    if (snap_ && StrokeAlongTheGrid(polygon, width, pen.Color)) {
        return;
    }
    Stroke(polygon, width, pen.Color, true);
}

// A disc of the pen's width, antialiased, in the pen's colour: the round end or join of a
// wide line. Kept by width and colour (a handful in use).
static const QImage& DiscOf(int width, TColor color) {
    // Shared by all surfaces. The returned reference holds only until the next call, which may
    // clear the list or make it reallocate.
    static std::vector<std::pair<std::pair<int, TColor>, QImage>> discs;
    for (const auto& disc : discs) {
        if (disc.first == std::make_pair(width, color)) {
            return disc.second;
        }
    }
    // Emptied as a whole at 32 entries, so a run of changing colours cannot make the list grow
    // without limit.
    if (discs.size() >= 32) {
        discs.clear();
    }
    QImage image(width, width, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is copied into the list.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(color));
        painter.drawEllipse(QRectF(0, 0, width, width));
    }
    discs.emplace_back(std::make_pair(width, color), image);
    return discs.back().second;
}

// A line whose segments all run along rows and columns, as waveforms do: each segment's
// body is a box on whole device pixels, each end and each corner a disc. The same shape as
// a round-capped, round-joined stroke, drawn far faster.
bool TPainterSurface::StrokeAlongTheGrid(const QPolygonF& polygon, double width, TColor color) {
    for (int n = 1; n < polygon.size(); ++n) {
        if (polygon[n].x() != polygon[n - 1].x() && polygon[n].y() != polygon[n - 1].y()) {
            return false;
        }
    }
    // The body boxes and the disc image need a whole width; the limit of 64 also bounds the size
    // of the kept discs.
    const int side = static_cast<int>(width);
    if (side != width || side > 64) {
        return false;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    const QColor fill = ToQColor(color);
    const double half = width / 2;
    for (int n = 1; n < polygon.size(); ++n) {
        const QPointF a = polygon[n - 1];
        const QPointF b = polygon[n];
        // The box is widened by half the pen across the segment only, the discs rounding off its
        // ends: width 4 from (10, 20) to (30, 20) fills x 10 to 30 and y 18 to 22.
        painter_.fillRect(QRectF(QPointF(std::min(a.x(), b.x()) - (a.x() == b.x() ? half : 0),
                                         std::min(a.y(), b.y()) - (a.y() == b.y() ? half : 0)),
                                 QPointF(std::max(a.x(), b.x()) + (a.x() == b.x() ? half : 0),
                                         std::max(a.y(), b.y()) + (a.y() == b.y() ? half : 0))),
                          fill);
    }
    const QImage& disc = DiscOf(side, color);
    for (int n = 0; n < polygon.size(); ++n) {
        // Ends and corners only: inside a straight run the body covers the disc.
        const bool corner =
            n == 0 || n + 1 == polygon.size() ||
            (polygon[n - 1].x() == polygon[n].x()) != (polygon[n].x() == polygon[n + 1].x());
        // The end tests come first, so the neighbours read after them exist. Otherwise a turn is a
        // point that shares its column with just one neighbour, like (5, 0) in (0, 0), (5, 0), (5,
        // 9).
        if (corner) {
            // The position is rounded because an end is snapped only across its segment: x = 15.75
            // with width 3 gives 14.25, so the disc starts at column 14.
            painter_.drawImage(
                QPointF(std::round(polygon[n].x() - half), std::round(polygon[n].y() - half)),
                disc);
        }
    }
    painter_.restore();
    Touch(polygon.boundingRect().adjusted(-width, -width, width, width));
    return true;
}

// The painter belongs to the caller, so its pen, brush and hints are put back afterwards.
void TPainterSurface::Stroke(const QPolygonF& polygon, double width, TColor color, bool antialias) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, antialias);
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawPolyline(polygon);
    painter_.restore();
    Touch(polygon.boundingRect().adjusted(-width, -width, width, width));
}

// x and y are the top left corner of the background box. An empty text draws nothing, not even
// that box.
void TPainterSurface::Text(int x, int y, const QString& text, const TFont& font,
                           TColor background) {
    if (text.isEmpty()) {
        return;
    }
    // The layout of the 1x picture: the same box, the glyphs from the same baseline.
    const QFontMetrics& metrics = fonts_.MetricsOf(font);
    const long long width = metrics.horizontalAdvance(text);
    const long long height = metrics.height();
    // Glyphs may reach beyond their measured box, so both the off-chart test and the touched area
    // allow this much more.
    const long long pad = font.PixelSize() + 2;
    if (static_cast<long long>(x) + width + pad < 0 || x - pad > size_.width() ||
        static_cast<long long>(y) + height + pad < 0 || y - pad > size_.height()) {
        return;
    }
    const QRectF box(QPointF(Edge(x), Edge(y)), QPointF(Edge(static_cast<double>(x) + width),
                                                        Edge(static_cast<double>(y) + height)));
    painter_.fillRect(box, ToQColor(background));
    QFont glyphs = ToQFont(font);
    glyphs.setStyleStrategy(QFont::PreferAntialias);
    glyphs.setHintingPreference(snap_ ? QFont::PreferVerticalHinting : QFont::PreferNoHinting);
    painter_.save();
    // Scaled only now, because the box above is already in device coordinates, while the font size
    // and the position below are logical.
    painter_.scale(scale_, scale_);
    painter_.setFont(glyphs);
    painter_.setPen(ToQColor(font.Color));
    // drawText takes the baseline, so the ascent is added to the top: y = 10 with an ascent of 12
    // puts it at 22.
    painter_.drawText(QPointF(x, static_cast<double>(y) + metrics.ascent()), text);
    painter_.restore();
    Touch(box.adjusted(-pad * scale_, -pad * scale_, pad * scale_, pad * scale_));
}

TScaledImageSurface::TScaledImageSurface(QImage* image, double scale,
                                         std::function<void(const QRect&)> onTouched)
    : image_(image), scale_(scale), onTouched_(std::move(onTouched)) {}

// Runs one drawing on the image through a temporary TPainterSurface, then reports the logical area
// it touched. A null or empty image makes it do nothing.
template <typename Draw> void TScaledImageSurface::Do(Draw draw) {
    if (image_ == nullptr || image_->isNull()) {
        return;
    }
    // Rounded up so that no logical pixel is lost; it may come out one too large: 401 pixels at
    // 1.5 need 602 device pixels, and 602 / 1.5 rounds up to 402.
    const QSize logical(static_cast<int>(std::ceil(image_->width() / scale_)),
                        static_cast<int>(std::ceil(image_->height() / scale_)));
    QRectF touched;
    {
        // The painter is gone before onTouched_ runs, so the callback finds the image finished and
        // free to be painted on or read.
        QPainter painter(image_);
        TPainterSurface surface(painter, scale_, true, logical);
        draw(surface);
        touched = surface.LastTouched();
    }
    if (onTouched_ && !touched.isNull()) {
        // Rounded outwards with one pixel to spare on each side for antialiased edges: device 15
        // to 18 at scale 1.5 is logical 10 to 12, reported as 9 to 13.
        const QRect box(QPoint(static_cast<int>(std::floor(touched.left() / scale_)) - 1,
                               static_cast<int>(std::floor(touched.top() / scale_)) - 1),
                        QPoint(static_cast<int>(std::ceil(touched.right() / scale_)) + 1,
                               static_cast<int>(std::ceil(touched.bottom() / scale_)) + 1));
        const QRect visible = box.intersected(QRect(QPoint(0, 0), logical));
        if (!visible.isEmpty()) {
            onTouched_(visible);
        }
    }
}

// Each call opens and closes its own painter on the image; for many shapes in a row, one
// TPainterSurface kept open, as in ComposeScaled, avoids that cost.
void TScaledImageSurface::FillRect(long long x1, long long y1, long long x2, long long y2,
                                   TColor color) {
    Do([&](TPainterSurface& s) { s.FillRect(x1, y1, x2, y2, color); });
}

void TScaledImageSurface::Line(QPoint from, QPoint to, const TPen& pen) {
    Do([&](TPainterSurface& s) { s.Line(from, to, pen); });
}

void TScaledImageSurface::Text(int x, int y, const QString& text, const TFont& font,
                               TColor background) {
    Do([&](TPainterSurface& s) { s.Text(x, y, text, font, background); });
}
