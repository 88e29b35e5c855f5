// SPDX-License-Identifier: GPL-3.0-or-later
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
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

} // namespace

TRasterSurface::TRasterSurface(QImage* image, std::function<void(const QRect&)> onChanged)
    : image_(image), onChanged_(std::move(onChanged)) {}

bool TRasterSurface::Ready() const {
    return image_ != nullptr && !image_->isNull();
}

QRect TRasterSurface::Bounds() const {
    const int right = image_->width() - 1;
    const int bottom = image_->height() - 1;
    if (clip_.isNull()) {
        return QRect(QPoint(0, 0), QPoint(right, bottom));
    }
    return QRect(QPoint(std::max(clip_.left(), 0), std::max(clip_.top(), 0)),
                 QPoint(std::min(clip_.right(), right), std::min(clip_.bottom(), bottom)));
}

void TRasterSurface::Report(const QRect& r) {
    if (onChanged_ && !r.isEmpty()) {
        onChanged_(r);
    }
}

// Ready to write the image's rows for one operation (the image detached from any copy).
void TRasterSurface::Begin() {
    bits_ = image_->bits();
    stride_ = image_->bytesPerLine();
    direct_ = HasDirectRows(*image_);
    tracking_ = static_cast<bool>(onChanged_);
    changed_.Clear();
}

void TRasterSurface::ReportChanges() {
    if (tracking_) {
        changed_.ForEachRect([this](const QRect& r) { Report(r); });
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
    Begin();
    const QRgb value = PixelOf(color);
    for (int y = top; y <= bottom; ++y) {
        if (direct_ && !tracking_) {
            std::fill_n(reinterpret_cast<QRgb*>(bits_ + y * stride_) + left, right - left + 1,
                        value);
            continue;
        }
        for (int x = left; x <= right; ++x) {
            Put(x, y, value);
        }
    }
    ReportChanges();
}

void TRasterSurface::Line(QPoint from, QPoint to, const TPen& pen) {
    if (!Ready()) {
        return;
    }
    Begin();
    bounds_ = Bounds();
    const QRgb value = PixelOf(pen.Color);
    if (pen.Width <= 1) {
        ThinLine(from, to, value, pen.Style == TPenStyle::Dot);
    } else {
        WideLine(from, to, pen.Width, value);
    }
    ReportChanges();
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
    const QRect& bounds = bounds_;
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
    if (first > last) {
        return;
    }
    if (minorDelta == 0 && !dotted && direct_ && !tracking_) {
        // A straight run along a row or a column, written without any per-pixel arithmetic.
        if (minorStart < minorLow || minorStart > minorHigh) {
            return;
        }
        const long long from = majorStart + majorStep * first;
        const long long to = majorStart + majorStep * last;
        const int low = static_cast<int>(std::min(from, to));
        const int high = static_cast<int>(std::max(from, to));
        const int fixed = static_cast<int>(minorStart);
        if (xMajor) {
            std::fill_n(reinterpret_cast<QRgb*>(bits_ + fixed * stride_) + low, high - low + 1,
                        value);
        } else {
            uchar* row = bits_ + low * stride_ + static_cast<qsizetype>(fixed) * sizeof(QRgb);
            for (int y = low; y <= high; ++y, row += stride_) {
                *reinterpret_cast<QRgb*>(row) = value;
            }
        }
        return;
    }
    // The minor offset of step i is floor((2 i minorDelta + steps) / (2 steps)), followed step
    // by step as a quotient and remainder (the first one divided out in 128 bits, since
    // 2 i minorDelta can exceed 64 bits for coordinates near the int limits).
    long long offset = 0;
    long long remainder = steps;
    if (first > 0) {
        const __int128 twoSteps = static_cast<__int128>(2) * steps;
        const __int128 numerator = static_cast<__int128>(2) * first * minorDelta + steps;
        offset = static_cast<long long>(numerator / twoSteps);
        remainder = static_cast<long long>(numerator % twoSteps);
    }
    const long long twoStepsNarrow = 2 * steps;
    const long long increment = 2 * minorDelta; // at most 2 steps: one carry per step at most
    for (long long i = first; i <= last; ++i) {
        if (!dotted || i % DotPeriod < DotOn) {
            const long long minor = minorStart + minorStep * offset;
            if (minor >= minorLow && minor <= minorHigh) {
                const long long major = majorStart + majorStep * i;
                Put(static_cast<int>(xMajor ? major : minor),
                    static_cast<int>(xMajor ? minor : major), value);
            }
        }
        remainder += increment;
        if (remainder >= twoStepsNarrow) {
            remainder -= twoStepsNarrow;
            ++offset;
        }
    }
}

void TRasterSurface::WideLine(QPoint from, QPoint to, int width, QRgb value) {
    const QRect& bounds = bounds_;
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
        if (!box.isEmpty() && tracking_) {
            changed_.AddBox(box);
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
        if (x0 > x1) {
            continue;
        }
        if (direct_ && !tracking_) {
            // Nobody watches the changes: the row is simply filled.
            std::fill_n(reinterpret_cast<QRgb*>(bits_ + y * stride_) + x0, x1 - x0 + 1, value);
            continue;
        }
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
