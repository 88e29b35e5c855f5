#pragma once

#include "graphxy/FontCache.h"
#include "graphxy/Surface.h"

#include <QImage>
#include <QRect>
#include <functional>

// The 1x surface: a QImage drawn pixel for pixel with the canvas conventions the charts were
// designed with. Fills, one-pixel lines and wide lines are written straight into the image's
// rows; only texts go through a QPainter.
//
// After each operation the box of the pixels it changed is reported (a pixel written with
// the value it already had does not count), so that a widget showing the image asks the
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
    // Writes one pixel, keeping the box of the changed ones.
    void Put(int x, int y, QRgb value);
    void ThinLine(QPoint from, QPoint to, QRgb value, bool dotted);
    void WideLine(QPoint from, QPoint to, int width, QRgb value);
    void Report(const QRect& r);

    QImage* image_;
    std::function<void(const QRect&)> onChanged_;
    QRect clip_;
    TFontCache fonts_;
    // The image's rows, for the operation under way.
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    bool direct_ = false;
    int changedLeft_ = 0;
    int changedTop_ = 0;
    int changedRight_ = -1;
    int changedBottom_ = -1;
};
