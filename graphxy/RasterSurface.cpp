#include "graphxy/RasterSurface.h"

#include "graphxy/WidePen.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Dotted pens: three pixels on, three off, counted from the line's first pixel.
constexpr long long DotOn = 3;
constexpr long long DotPeriod = 6;

bool HasDirectRows(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

QRgb PixelOf(TColor c) {
    return ToQColor(c).rgb();
}

} // namespace

TRasterSurface::TRasterSurface(QImage* image, std::function<void(const QRect&)> onChanged)
    : image_(image), onChanged_(std::move(onChanged)) {}

bool TRasterSurface::Ready() const {
    return image_ != nullptr && !image_->isNull();
}

QRect TRasterSurface::Bounds() const {
    return clip_.isNull() ? image_->rect() : clip_.intersected(image_->rect());
}

void TRasterSurface::Put(int x, int y, QRgb value) {
    if (direct_) {
        auto* pixel = reinterpret_cast<QRgb*>(bits_ + y * stride_) + x;
        if (*pixel == value) {
            return;
        }
        *pixel = value;
    } else {
        if (image_->pixel(x, y) == value) {
            return;
        }
        image_->setPixel(x, y, value);
    }
    changedLeft_ = std::min(changedLeft_, x);
    changedRight_ = std::max(changedRight_, x);
    changedTop_ = std::min(changedTop_, y);
    changedBottom_ = std::max(changedBottom_, y);
}

void TRasterSurface::Report(const QRect& r) {
    if (onChanged_ && !r.isEmpty()) {
        onChanged_(r);
    }
}

void TRasterSurface::FillRect(long long x1, long long y1, long long x2, long long y2,
                              TColor color) {
    if (!Ready()) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    const QRect bounds = Bounds();
    const int left = static_cast<int>(std::max<long long>(x1, bounds.left()));
    const int right = static_cast<int>(std::min<long long>(x2, bounds.right()));
    const int top = static_cast<int>(std::max<long long>(y1, bounds.top()));
    const int bottom = static_cast<int>(std::min<long long>(y2, bounds.bottom()));
    if (left > right || top > bottom) {
        return;
    }
    // Only the rows' pixels are written: the image's other content stays.
    bits_ = image_->bits();
    stride_ = image_->bytesPerLine();
    direct_ = HasDirectRows(*image_);
    changedLeft_ = changedTop_ = INT_MAX;
    changedRight_ = changedBottom_ = -1;
    const QRgb value = PixelOf(color);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            Put(x, y, value);
        }
    }
    Report(QRect(QPoint(changedLeft_, changedTop_), QPoint(changedRight_, changedBottom_)));
}

void TRasterSurface::Line(QPoint from, QPoint to, const TPen& pen) {
    if (!Ready()) {
        return;
    }
    bits_ = image_->bits();
    stride_ = image_->bytesPerLine();
    direct_ = HasDirectRows(*image_);
    changedLeft_ = changedTop_ = INT_MAX;
    changedRight_ = changedBottom_ = -1;
    const QRgb value = PixelOf(pen.Color);
    if (pen.Width <= 1) {
        ThinLine(from, to, value, pen.Style == TPenStyle::Dot);
    } else {
        WideLine(from, to, pen.Width, value);
    }
    if (changedRight_ >= 0) {
        Report(QRect(QPoint(changedLeft_, changedTop_), QPoint(changedRight_, changedBottom_)));
    }
}

// One-pixel line from a (drawn) to b (not drawn), Bresenham's pixels: step i along the major
// axis puts the minor coordinate at round-half-up(i * minor / major). The pixels are computed
// directly for the steps that fall inside the surface, so a line from far outside costs no
// more than the surface's size.
void TRasterSurface::ThinLine(QPoint a, QPoint b, QRgb value, bool dotted) {
    const long long dx = static_cast<long long>(b.x()) - a.x();
    const long long dy = static_cast<long long>(b.y()) - a.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0) {
        return;
    }
    const QRect bounds = Bounds();
    const long long minorDelta = xMajor ? std::llabs(dy) : std::llabs(dx);
    const long long majorStart = xMajor ? a.x() : a.y();
    const long long minorStart = xMajor ? a.y() : a.x();
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorLow = xMajor ? bounds.left() : bounds.top();
    const long long majorHigh = xMajor ? bounds.right() : bounds.bottom();
    const long long minorLow = xMajor ? bounds.top() : bounds.left();
    const long long minorHigh = xMajor ? bounds.bottom() : bounds.right();

    // Steps whose major coordinate lies in [majorLow, majorHigh].
    long long first = majorStep > 0 ? majorLow - majorStart : majorStart - majorHigh;
    long long last = majorStep > 0 ? majorHigh - majorStart : majorStart - majorLow;
    first = std::max(first, 0LL);
    last = std::min(last, steps - 1);
    for (long long i = first; i <= last; ++i) {
        if (dotted && i % DotPeriod >= DotOn) {
            continue;
        }
        long long offset = 0;
        if (minorDelta != 0) {
            // 2 * i * minorDelta can exceed 64 bits for coordinates near the int limits.
            offset = static_cast<long long>((static_cast<__int128>(2) * i * minorDelta + steps) /
                                            (static_cast<__int128>(2) * steps));
        }
        const long long minor = minorStart + minorStep * offset;
        if (minor < minorLow || minor > minorHigh) {
            continue;
        }
        const long long major = majorStart + majorStep * i;
        const int x = static_cast<int>(xMajor ? major : minor);
        const int y = static_cast<int>(xMajor ? minor : major);
        Put(x, y, value);
    }
}

void TRasterSurface::WideLine(QPoint from, QPoint to, int width, QRgb value) {
    const QRect bounds = Bounds();
    // A line that stays within reach of the image is written from its shape; one that goes
    // further is cut first, as Qt draws it in place.
    const long long reach = width;
    const bool near = std::min(from.x(), to.x()) >= -reach &&
                      std::max(from.x(), to.x()) <= image_->width() - 1 + reach &&
                      std::min(from.y(), to.y()) >= -reach &&
                      std::max(from.y(), to.y()) <= image_->height() - 1 + reach;
    const std::vector<TSpan>* spans =
        near ? WideLineShapes().Spans(to.x() - from.x(), to.y() - from.y(), width) : nullptr;
    if (spans == nullptr) {
        DrawWideLineInPlace(*image_, bounds, QPointF(from), QPointF(to), width, value);
        const long long grow = width / 2 + 1;
        const QRect box =
            QRect(QPoint(static_cast<int>(
                             std::max<long long>(std::min(from.x(), to.x()) - grow, bounds.left())),
                         static_cast<int>(
                             std::max<long long>(std::min(from.y(), to.y()) - grow, bounds.top()))),
                  QPoint(static_cast<int>(std::min<long long>(std::max(from.x(), to.x()) + grow,
                                                              bounds.right())),
                         static_cast<int>(std::min<long long>(std::max(from.y(), to.y()) + grow,
                                                              bounds.bottom()))));
        if (!box.isEmpty()) {
            changedLeft_ = std::min(changedLeft_, box.left());
            changedTop_ = std::min(changedTop_, box.top());
            changedRight_ = std::max(changedRight_, box.right());
            changedBottom_ = std::max(changedBottom_, box.bottom());
        }
        return;
    }
    for (const TSpan& span : *spans) {
        const int y = from.y() + span.Dy;
        if (y < bounds.top() || y > bounds.bottom()) {
            continue;
        }
        const int x0 = std::max(from.x() + span.X0, bounds.left());
        const int x1 = std::min(from.x() + span.X1, bounds.right());
        for (int x = x0; x <= x1; ++x) {
            Put(x, y, value);
        }
    }
}

void TRasterSurface::Text(int x, int y, const QString& text, const TFont& font, TColor background) {
    if (!Ready() || text.isEmpty()) {
        return;
    }
    const QFontMetrics& metrics = fonts_.MetricsOf(font);
    const long long width = metrics.horizontalAdvance(text);
    const long long height = metrics.height();
    const long long baseline = static_cast<long long>(y) + metrics.ascent();
    // Glyphs may overhang their advance box slightly: the text's reach is both.
    const QRect ink = metrics.boundingRect(text);
    const long long left = std::min<long long>(x, static_cast<long long>(x) + ink.left());
    const long long right = std::max<long long>(static_cast<long long>(x) + width - 1,
                                                static_cast<long long>(x) + ink.right());
    const long long top = std::min<long long>(y, baseline + ink.top());
    const long long bottom = std::max<long long>(y + height - 1, baseline + ink.bottom());
    const QRect bounds = Bounds();
    // Far outside, nothing is drawn: positions never reach the int limits inside Qt.
    if (right < bounds.left() || left > bounds.right() || bottom < bounds.top() ||
        top > bounds.bottom()) {
        return;
    }
    const QRect box(x, y, static_cast<int>(width), static_cast<int>(height));
    {
        QPainter painter(image_);
        painter.setClipRect(bounds);
        painter.fillRect(box, ToQColor(background));
        painter.setFont(fonts_.FontOf(font));
        painter.setPen(ToQColor(font.Color));
        painter.drawText(x, static_cast<int>(baseline), text);
    }
    const QRect reach(QPoint(static_cast<int>(left), static_cast<int>(top)),
                      QPoint(static_cast<int>(right), static_cast<int>(bottom)));
    Report(reach.intersected(bounds));
}
