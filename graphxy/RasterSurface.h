// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphxy/ChangedRows.h"
#include "graphxy/FontCache.h"
#include "graphxy/Surface.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <functional>

// The 1x surface: a QImage drawn pixel for pixel with the canvas conventions the charts were
// designed with. Fills, one-pixel lines and wide lines are written straight into the image's
// rows; only texts go through a QPainter.
//
// After each operation the pixels it changed are reported as a few rectangles (a pixel written
// with the value it already had does not count), so that a widget showing the image asks the
// screen to update just what changed, and consecutive updates do not overlap needlessly.
class TRasterSurface : public TSurface {
public:
    explicit TRasterSurface(QImage* image = nullptr,
                            std::function<void(const QRect&)> onChanged = {});

    void SetImage(QImage* image) { image_ = image; }
    QImage* Image() const { return image_; }
    // Drawing stays inside this box of the image (the whole image when it is null).
    void SetClip(const QRect& clip) { clip_ = clip; }
    void SetOnChanged(std::function<void(const QRect&)> onChanged) {
        onChanged_ = std::move(onChanged);
    }

    void FillRect(long long x1, long long y1, long long x2, long long y2, TColor color) override;
    void Line(QPoint from, QPoint to, const TPen& pen) override;
    void Text(int x, int y, const QString& text, const TFont& font, TColor background) override;

    TFontCache& Fonts() { return fonts_; }

private:
    bool Ready() const;
    QRect Bounds() const;
    // Writes one pixel, keeping the box of the changed ones when someone watches them.
    void Put(int x, int y, QRgb value) {
        if (direct_) {
            auto* pixel = reinterpret_cast<QRgb*>(bits_ + y * stride_) + x;
            if (!tracking_) {
                *pixel = value;
                return;
            }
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
        changed_.Add(x, y);
    }
    void ThinLine(QPoint from, QPoint to, QRgb value, bool dotted);
    void WideLine(QPoint from, QPoint to, int width, QRgb value);
    void Begin();
    void Report(const QRect& r);
    void ReportChanges();

    QImage* image_;
    std::function<void(const QRect&)> onChanged_;
    QRect clip_;
    TFontCache fonts_;
    // The image's rows, for the operation under way.
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    bool direct_ = false;
    bool tracking_ = false; // someone watches the changes
    QRect bounds_;
    TChangedRows changed_;
};
