// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' drawing as it was first written (QPainter for every wide segment and text,
// 80-bit mapping for every point, every division drawn), kept unchanged as the reference
// that the program's drawing must match pixel for pixel.
#include "reference/ReferenceDrawing.h"

#include "common/Round.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace reference {
namespace {

// Dotted pens: three pixels on, three off, counted from the line's first pixel.
constexpr long long DotOn = 3;
constexpr long long DotPeriod = 6;

// The part of the box [x1, x2] x [y1, y2] (inclusive, any order) that lies inside the image.
// Works on 64-bit values so that far-off coordinates never overflow a QRect.
QRect ClippedBox(long long x1, long long y1, long long x2, long long y2, const QImage& image) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    const long long right = image.width() - 1;
    const long long bottom = image.height() - 1;
    if (x2 < 0 || y2 < 0 || x1 > right || y1 > bottom) {
        return {};
    }
    return QRect(
        QPoint(static_cast<int>(std::max(x1, 0LL)), static_cast<int>(std::max(y1, 0LL))),
        QPoint(static_cast<int>(std::min(x2, right)), static_cast<int>(std::min(y2, bottom))));
}

// One-pixel line from a (drawn) to b (not drawn), Bresenham's pixels: step i along the major
// axis puts the minor coordinate at round-half-up(i * minor / major). The pixels are computed
// directly for the steps that fall inside the image, so a line from far outside costs no more
// than the image's size.
void DrawThinLine(QImage& image, QPoint a, QPoint b, QRgb rgb, bool dotted) {
    const long long dx = static_cast<long long>(b.x()) - a.x();
    const long long dy = static_cast<long long>(b.y()) - a.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0) {
        return;
    }
    const long long minorDelta = xMajor ? std::llabs(dy) : std::llabs(dx);
    const long long majorStart = xMajor ? a.x() : a.y();
    const long long minorStart = xMajor ? a.y() : a.x();
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorLimit = xMajor ? image.width() : image.height();
    const long long minorLimit = xMajor ? image.height() : image.width();

    // Steps whose major coordinate lies in [0, majorLimit).
    long long first = majorStep > 0 ? -majorStart : majorStart - (majorLimit - 1);
    long long last = majorStep > 0 ? majorLimit - 1 - majorStart : majorStart;
    first = std::max(first, 0LL);
    last = std::min(last, steps - 1);
    for (long long i = first; i <= last; ++i) {
        if (dotted && i % DotPeriod >= DotOn) {
            continue;
        }
        // 2 * i * minorDelta can exceed 64 bits for coordinates near the int limits.
        const auto offset =
            static_cast<long long>((static_cast<__int128>(2) * i * minorDelta + steps) /
                                   (static_cast<__int128>(2) * steps));
        const long long minor = minorStart + minorStep * offset;
        if (minor < 0 || minor >= minorLimit) {
            continue;
        }
        const long long major = majorStart + majorStep * i;
        const int x = static_cast<int>(xMajor ? major : minor);
        const int y = static_cast<int>(xMajor ? minor : major);
        image.setPixel(x, y, rgb);
    }
}

// Cuts the segment a-b to the box by Cohen and Sutherland's region codes: an end that lies
// beyond an edge moves along the segment onto that edge, until both ends are inside, or
// both lie beyond one same edge and nothing is left. The program clips another way (Liang
// and Barsky's parameters), so that a fault in either shows here.
bool ClipToBox(QPointF& a, QPointF& b, const QRectF& box) {
    constexpr unsigned Left = 1, Right = 2, Above = 4, Below = 8;
    const auto code = [&box](const QPointF& p) {
        unsigned c = 0;
        c |= p.x() < box.left() ? Left : p.x() > box.right() ? Right : 0u;
        c |= p.y() < box.top() ? Above : p.y() > box.bottom() ? Below : 0u;
        return c;
    };
    unsigned codeA = code(a);
    unsigned codeB = code(b);
    // Each move puts an end on an edge for good: four moves per end at most.
    for (int moves = 0; (codeA | codeB) != 0 && moves < 8; ++moves) {
        if ((codeA & codeB) != 0) {
            return false;
        }
        const bool moveA = codeA != 0;
        const unsigned outside = moveA ? codeA : codeB;
        const QPointF d = b - a;
        QPointF onEdge;
        if ((outside & (Left | Right)) != 0) {
            const double x = (outside & Left) != 0 ? box.left() : box.right();
            onEdge = QPointF(x, a.y() + d.y() * (x - a.x()) / d.x());
        } else {
            const double y = (outside & Above) != 0 ? box.top() : box.bottom();
            onEdge = QPointF(a.x() + d.x() * (y - a.y()) / d.y(), y);
        }
        (moveA ? a : b) = onEdge;
        (moveA ? codeA : codeB) = code(onEdge);
    }
    return (codeA | codeB) == 0;
}

int Saturate(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The plot area's edges in pixels, from the control's size and margins.
struct PlotArea {
    int L;
    int R;
    int T;
    int B;

    long long Width() const { return static_cast<long long>(R) - L; }
    long long Height() const { return static_cast<long long>(B) - T; }
    // Inside or on the frame: the rule that decides whether a segment starts from a pixel.
    bool Holds(int x, int y) const { return L <= x && x <= R && T <= y && y <= B; }
};

PlotArea AreaOf(const TGraphXY& chart) {
    return {
        chart.MargeGauche(), Saturate(static_cast<long long>(chart.Width()) - chart.MargeDroite()),
        chart.MargeHaute(), Saturate(static_cast<long long>(chart.Height()) - chart.MargeBasse())};
}

// The data-to-pixel mapping, taken once from the chart's current properties. The data spans
// are formed in 64 bits so that a large count times a large scale neither wraps nor overflows.
struct Mapping {
    PlotArea area;
    long long spanX;
    long long spanY;
    int xMin;
    int yMin;

    // The difference times the pixel span first, then divided by the data span, rounded once.
    bool MapX(double x, int& px) const {
        if (spanX == 0) {
            return false;
        }
        const long double offset =
            (static_cast<long double>(x) - xMin) * area.Width() / static_cast<long double>(spanX);
        px = Saturate(area.L + static_cast<long long>(Round(offset)));
        return true;
    }
    bool MapY(double y, int& py) const {
        if (spanY == 0) {
            return false;
        }
        const long double offset =
            (static_cast<long double>(y) - yMin) * area.Height() / static_cast<long double>(spanY);
        py = Saturate(area.B - static_cast<long long>(Round(offset)));
        return true;
    }
};

Mapping MappingOf(const TGraphXY& chart) {
    return {AreaOf(chart), static_cast<long long>(chart.NbXDiv()) * chart.EchX(),
            static_cast<long long>(chart.NbYDiv()) * chart.EchY(), chart.XMin(), chart.YMin()};
}

void Line(Canvas& canvas, long long x1, long long y1, long long x2, long long y2) {
    canvas.MoveTo(Saturate(x1), Saturate(y1));
    canvas.LineTo(Saturate(x2), Saturate(y2));
}

// The division line k of n across a span of pixels starting at start (div truncates).
long long DivisionLine(long long start, long long span, long long k, long long n) {
    return start + span * k / n;
}

} // namespace

Canvas::Canvas(QImage* target, std::function<void(const QRect&)> onDrawn)
    : target_(target), onDrawn_(std::move(onDrawn)) {}

void Canvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    const QPoint to(x, y);
    penPos_ = to;
    if (target_ == nullptr || target_->isNull()) {
        return;
    }
    QImage& image = *target_;
    if (Pen.Width <= 1) {
        DrawThinLine(image, from, to, ToQColor(Pen.Color).rgb(), Pen.Style == TPenStyle::Dot);
        Touched(ClippedBox(from.x(), from.y(), to.x(), to.y(), image));
        return;
    }
    // Wide pens are drawn solid, whatever their style, as the old toolkit did. The segment is
    // cut to the image (with room for the pen) first so that far-off ends stay harmless.
    const double reach = Pen.Width;
    QPointF a(from);
    QPointF b(to);
    if (!ClipToBox(a, b, QRectF(image.rect()).adjusted(-reach, -reach, reach, reach))) {
        return;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Qt samples aliased shapes at pixel centres: centre the pen on the pixels that a
    // one-pixel line covers, so a wide line stands symmetrically around it.
    painter.translate(0.5, 0.5);
    painter.setPen(
        QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QLineF(a, b));
    const long long grow = Pen.Width / 2 + 1;
    Touched(ClippedBox(std::min(from.x(), to.x()) - grow, std::min(from.y(), to.y()) - grow,
                       std::max(from.x(), to.x()) + grow, std::max(from.y(), to.y()) + grow,
                       image));
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (target_ == nullptr || target_->isNull()) {
        return;
    }
    const long long left = std::min(x1, x2);
    const long long right = static_cast<long long>(std::max(x1, x2)) - 1;
    const long long top = std::min(y1, y2);
    const long long bottom = static_cast<long long>(std::max(y1, y2)) - 1;
    if (right < left || bottom < top) {
        return;
    }
    QImage& image = *target_;
    const QRect box = ClippedBox(left, top, right, bottom, image);
    if (box.isEmpty()) {
        return;
    }
    QPainter painter(&image);
    painter.fillRect(box, ToQColor(BrushColor));
    // The outline is one pixel wide, on the first and last row and column of the rectangle.
    const QColor outline = ToQColor(Pen.Color);
    const auto edge = [&](long long ex1, long long ey1, long long ex2, long long ey2) {
        const QRect r = ClippedBox(ex1, ey1, ex2, ey2, image);
        if (!r.isEmpty()) {
            painter.fillRect(r, outline);
        }
    };
    edge(left, top, right, top);
    edge(left, bottom, right, bottom);
    edge(left, top, left, bottom);
    edge(right, top, right, bottom);
    Touched(box);
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (target_ == nullptr || target_->isNull() || text.isEmpty()) {
        return;
    }
    QImage& image = *target_;
    const QFont font = ToQFont(Font);
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    QPainter painter(&image);
    painter.fillRect(box, ToQColor(BrushColor));
    painter.setFont(font);
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(x, y + metrics.ascent(), text);
    penPos_ = QPoint(x + box.width(), y);
    // Glyphs may overhang their advance box slightly.
    const QRect ink = metrics.boundingRect(text).translated(x, y + metrics.ascent());
    Touched(box.united(ink).intersected(image.rect()));
}

int Canvas::TextWidth(const QString& text) const {
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(text);
}

int Canvas::TextHeight(const QString& text) const {
    Q_UNUSED(text); // every text of a font has the font's cell height
    return QFontMetrics(ToQFont(Font)).height();
}

void Canvas::CopyRect(const QRect& dest, const QImage& src, const QRect& srcRect) {
    if (target_ == nullptr || target_->isNull() || src.isNull()) {
        return;
    }
    const QRect from = srcRect.intersected(src.rect());
    if (from.isEmpty()) {
        return;
    }
    const QPoint to = dest.topLeft() + (from.topLeft() - srcRect.topLeft());
    QPainter painter(target_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(to, src, from);
    Touched(QRect(to, from.size()).intersected(target_->rect()));
}

void Canvas::Touched(const QRect& r) {
    if (onDrawn_ && !r.isEmpty()) {
        onDrawn_(r);
    }
}

namespace {

void DrawGrid(const TGraphXY& chart, Canvas& canvas) {
    const PlotArea area = AreaOf(chart);
    canvas.Pen.Style = TPenStyle::Dot;
    // The frame stands for the outermost lines.
    for (int k = 1; k < chart.NbYDiv(); ++k) {
        const long long y = DivisionLine(area.T, area.Height(), k, chart.NbYDiv());
        Line(canvas, area.L, y, area.R, y);
    }
    for (int k = 1; k < chart.NbXDiv(); ++k) {
        const long long x = DivisionLine(area.L, area.Width(), k, chart.NbXDiv());
        Line(canvas, x, area.T, x, area.B);
    }
}

void DrawCross(const TGraphXY& chart, Canvas& canvas) {
    const PlotArea area = AreaOf(chart);
    // Keeps the colour and width left by the grid or the axes.
    canvas.Pen.Style = TPenStyle::Solid;
    const long long yc = area.T + Round(area.Height() / 2.0L);
    const long long xc = area.L + Round(area.Width() / 2.0L);
    Line(canvas, area.L, yc, area.R, yc);
    Line(canvas, xc, area.T, xc, area.B);

    // Five small ticks per division, counted from its start; the fifth falls on the next line.
    for (int j = 0; j < chart.NbXDiv(); ++j) {
        const long long start = DivisionLine(area.L, area.Width(), j, chart.NbXDiv());
        const long double step = area.Width() / (static_cast<long double>(chart.NbXDiv()) * 5);
        for (int k = 1; k <= 5; ++k) {
            const long long x = Round(step * k) + start;
            Line(canvas, x, yc - 4, x, yc + 4);
        }
    }
    canvas.Pen.Width = 3;
    for (int j = 1; j < chart.NbXDiv(); ++j) {
        const long long x = DivisionLine(area.L, area.Width(), j, chart.NbXDiv());
        Line(canvas, x, yc - 4, x, yc + 4);
    }
    canvas.Pen.Width = 1;
    for (int j = 0; j < chart.NbYDiv(); ++j) {
        const long long start = DivisionLine(area.T, area.Height(), j, chart.NbYDiv());
        const long double step = area.Height() / (static_cast<long double>(chart.NbYDiv()) * 5);
        for (int k = 1; k <= 5; ++k) {
            const long long y = Round(step * k) + start;
            Line(canvas, xc - 4, y, xc + 4, y);
        }
    }
    canvas.Pen.Width = 3;
    for (int j = 1; j < chart.NbYDiv(); ++j) {
        const long long y = DivisionLine(area.T, area.Height(), j, chart.NbYDiv());
        Line(canvas, xc - 4, y, xc + 4, y);
    }
}

void DrawScale(const TGraphXY& chart, Canvas& canvas) {
    const PlotArea area = AreaOf(chart);
    canvas.Font = chart.Font();
    canvas.BrushColor = chart.BackColor();
    // No division, no scale (the positions divide by the count).
    if (chart.NbXDiv() > 0) {
        for (long long d = 0; d <= chart.NbXDiv(); ++d) {
            const QString text = QString::number(d * chart.EchX() + chart.XMin());
            const long long x =
                DivisionLine(area.L, area.Width(), d, chart.NbXDiv()) - canvas.TextWidth(text) / 2;
            canvas.TextOut(Saturate(x), Saturate(static_cast<long long>(area.B) + 5), text);
        }
    }
    if (chart.NbYDiv() > 0) {
        const int h = chart.Font().Height();
        for (long long e = 0; e <= chart.NbYDiv(); ++e) {
            const QString text = QString::number(e * chart.EchY() + chart.YMin());
            const long long x = static_cast<long long>(area.L) - 5 - canvas.TextWidth(text);
            const long long y = area.B - area.Height() * e / chart.NbYDiv() + h / 2 - 2;
            canvas.TextOut(Saturate(x), Saturate(y), text);
        }
    }
}

void DrawCaptions(const TGraphXY& chart, Canvas& canvas) {
    const PlotArea area = AreaOf(chart);
    const QString capt1 = chart.Caption();
    const QString capt2 = chart.Caption2();
    const std::pair<const QString*, TPositionCaption> captions[] = {
        {&capt1, chart.PositionCaption()}, {&capt2, chart.PositionCaption2()}};
    for (const auto& [text, position] : captions) {
        if (text->isEmpty()) {
            continue;
        }
        canvas.Font = chart.Font();
        canvas.BrushColor = chart.BackColor();
        const long long w = canvas.TextWidth(*text);
        const long long h = chart.Font().Height();
        const long long y = position < BottomLeft ? area.T + 2LL : area.B - 4LL + h;
        long long x = area.L + 4LL;
        if (position % 3 == 1) {
            x = (static_cast<long long>(area.R) + area.L - w) / 2;
        } else if (position % 3 == 2) {
            x = area.R - 4LL - w;
        }
        canvas.TextOut(Saturate(x), Saturate(y), *text);
    }
}

void DrawTraces(const TGraphXY& chart, Canvas& canvas) {
    const Mapping mapping = MappingOf(chart);
    const bool mappable = mapping.spanX != 0 && mapping.spanY != 0;
    for (int i = 0; i < chart.NbTrace(); ++i) {
        const std::vector<TTracePoint>& points = chart.Traces(i)->Points;
        if (!mappable || points.empty()) {
            continue;
        }
        canvas.Pen = TPen{chart.TraceColors(i), chart.TraceWidths(i), TPenStyle::Solid};
        int px = 0;
        int py = 0;
        for (std::size_t n = 0; n < points.size(); ++n) {
            const int previousX = px;
            const int previousY = py;
            mapping.MapX(points[n].X, px);
            mapping.MapY(points[n].Y, py);
            if (n > 0 && mapping.area.Holds(previousX, previousY)) {
                canvas.LineTo(px, py);
            } else {
                canvas.MoveTo(px, py);
            }
        }
    }
}

} // namespace

void Paint(const TGraphXY& chart, QImage& surface_) {
    // surface_ is the chart surface before the paint; it holds the chart surface after it.
    const int w = chart.Width();
    const int h = chart.Height();
    const PlotArea area = AreaOf(chart);

    // Composed apart and copied in one go, so the surface never holds a half-drawn chart.
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(ToQColor(chart.BackColor()));
    Canvas canvas(&picture);

    canvas.Pen = TPen{chart.BackColor(), 1, TPenStyle::Solid};
    canvas.BrushColor = chart.BackColor();
    canvas.Rectangle(0, 0, w - 1, h - 1);

    canvas.Pen.Color = chart.GridColor();
    canvas.Rectangle(area.L, area.T, area.R, area.B);

    DrawGrid(chart, canvas);
    if (chart.StyleGraphique()) {
        canvas.Pen = TPen{clBlack, chart.EpaisseurAxes(), TPenStyle::Solid};
        Line(canvas, area.L, area.B, area.R, area.B);
        Line(canvas, area.L, area.B, area.L, area.T);
    }
    if (chart.StyleOscillo()) {
        DrawCross(chart, canvas);
    }
    if (chart.Echelle()) {
        DrawScale(chart, canvas);
    }
    DrawCaptions(chart, canvas);
    DrawTraces(chart, canvas);

    // The rectangle (0, 0)-(w - 1, h - 1) leaves the right-most column and bottom row alone.
    Canvas(&surface_).CopyRect(QRect(0, 0, w - 1, h - 1), picture, QRect(0, 0, w - 1, h - 1));
}

} // namespace reference
