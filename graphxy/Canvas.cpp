#include "graphxy/Canvas.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// Dotted pens: three pixels on, three off, counted from the line's first pixel.
constexpr long long DotOn = 3;
constexpr long long DotPeriod = 6;

// The old toolkit's MulDiv: a * b / c rounded to nearest, halves away from zero (c > 0).
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long quotient = (std::llabs(product) * 2 + c) / (2LL * c);
    return static_cast<int>(product < 0 ? -quotient : quotient);
}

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

// Cuts the segment a-b to the box (Liang-Barsky); false when nothing of it lies inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx * t0, dy * t0);
    b = start + QPointF(dx * t1, dy * t1);
    return true;
}

} // namespace

int TFont::Height() const {
    return -MulDiv(Size, 96, 72);
}

int TFont::PixelSize() const {
    return std::abs(Height());
}

QFont ToQFont(const TFont& font) {
    const bool arialLike =
        font.Name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        font.Name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0;
    QFont qfont(arialLike ? QStringLiteral("Liberation Sans") : font.Name);
    if (font.PixelSize() > 0) {
        qfont.setPixelSize(font.PixelSize());
    }
    qfont.setBold(font.Bold);
    // Whole-pixel advances and solid glyphs, as the charts' layout assumes.
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setStyleStrategy(QFont::NoAntialias);
    qfont.setKerning(false);
    return qfont;
}

QColor ToQColor(TColor c) {
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

TCanvas::TCanvas(QImage* target, std::function<void(const QRect&)> onDrawn)
    : target_(target), onDrawn_(std::move(onDrawn)) {}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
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
    if (!ClipSegment(a, b, QRectF(image.rect()).adjusted(-reach, -reach, reach, reach))) {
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

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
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

void TCanvas::TextOut(int x, int y, const QString& text) {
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

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const {
    Q_UNUSED(text); // every text of a font has the font's cell height
    return QFontMetrics(ToQFont(Font)).height();
}

void TCanvas::CopyRect(const QRect& dest, const QImage& src, const QRect& srcRect) {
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

void TCanvas::Touched(const QRect& r) {
    if (onDrawn_ && !r.isEmpty()) {
        onDrawn_(r);
    }
}
