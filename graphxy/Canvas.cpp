// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/Canvas.h"

#include "graphxy/FontCache.h"
#include "graphxy/PlotArea.h"
#include "graphxy/RasterSurface.h"

#include <QPainter>
#include <algorithm>

// Keeps the pen, brush, font and pen position, and passes drawing calls on to a surface. Made on
// an image, the canvas owns a raster surface for it; made on a surface, it has no image. CopyRect
// bypasses the surface and paints the image directly, so it reports the changed box itself.
// Members are initialised in the header's order, so the callback reaches the surface before it is
// moved into onDrawn_.
TCanvas::TCanvas(QImage* target, std::function<void(const QRect&)> onDrawn)
    : ownSurface_(std::make_unique<TRasterSurface>(target, onDrawn)),
      fonts_(std::make_unique<TFontCache>()), surface_(ownSurface_.get()), image_(target),
      onDrawn_(std::move(onDrawn)) {}

// The surface is borrowed: it must outlive its use here, and the canvas does not delete it.
TCanvas::TCanvas(TSurface* surface)
    : fonts_(std::make_unique<TFontCache>()), surface_(surface), image_(nullptr) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (surface_ != nullptr) {
        surface_->Line(from, penPos_, Pen);
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (surface_ == nullptr) {
        return;
    }
    // The corners may come in either order. The 64-bit type keeps the subtraction of 1 from
    // overflowing at the lowest int.
    const long long left = std::min(x1, x2);
    const long long right = static_cast<long long>(std::max(x1, x2)) - 1;
    const long long top = std::min(y1, y2);
    const long long bottom = static_cast<long long>(std::max(y1, y2)) - 1;
    if (right < left || bottom < top) {
        return;
    }
    // Filled first, so that the outline lies over the brush.
    surface_->FillRect(left, top, right, bottom, BrushColor);
    // The outline is one pixel wide, on the first and last row and column of the rectangle.
    surface_->FillRect(left, top, right, top, Pen.Color);
    surface_->FillRect(left, bottom, right, bottom, Pen.Color);
    surface_->FillRect(left, top, left, bottom, Pen.Color);
    surface_->FillRect(right, top, right, bottom, Pen.Color);
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    // Without anything to draw on, the pen stays where it is.
    const bool drawable =
        surface_ != nullptr && (ownSurface_ == nullptr || (image_ != nullptr && !image_->isNull()));
    if (text.isEmpty() || !drawable) {
        return;
    }
    surface_->Text(x, y, text, Font, BrushColor);
    // Added in 64 bits, so the sum cannot overflow before Saturate sees it.
    penPos_ = QPoint(Saturate(static_cast<long long>(x) + TextWidth(text)), y);
}

int TCanvas::TextWidth(const QString& text) const {
    return fonts_->MetricsOf(Font).horizontalAdvance(text);
}

const QFontMetrics& TCanvas::FontMetrics() const {
    return fonts_->MetricsOf(Font);
}

int TCanvas::TextHeight(const QString& text) const {
    Q_UNUSED(text); // every text of a font has the font's cell height
    return fonts_->MetricsOf(Font).height();
}

void TCanvas::CopyRect(const QRect& dest, const QImage& src, const QRect& srcRect) {
    if (image_ == nullptr || image_->isNull() || src.isNull()) {
        return;
    }
    const QRect from = srcRect.intersected(src.rect());
    if (from.isEmpty()) {
        return;
    }
    // What clipping cut from the source's left or top shifts the target as much: a srcRect
    // starting at x = -5 lands 5 pixels further right. The size of dest is not used.
    const QPoint to = dest.topLeft() + (from.topLeft() - srcRect.topLeft());
    QPainter painter(image_);
    // Source mode replaces the pixels, alpha included, instead of blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(to, src, from);
    const QRect touched = QRect(to, from.size()).intersected(image_->rect());
    if (onDrawn_ && !touched.isEmpty()) {
        onDrawn_(touched);
    }
}
