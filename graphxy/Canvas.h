// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Color.h"
#include "graphxy/DrawingStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class TFontCache;
class TRasterSurface;
class TSurface;

// A drawing canvas with the conventions the charts were designed with:
// - Rectangle(x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1: filled with the brush,
//   outlined in the pen's colour, one pixel wide (the outline lies on x1, x2-1, y1 and y2-1);
// - a one-pixel line (pen width 0 or 1) covers its first point and stops before its last;
//   a dotted pen draws three pixels on, three off; a wider pen draws the whole line with
//   round ends, solid whatever its style;
// - no antialiasing;
// - TextOut places the text by its top-left corner on an opaque box of the brush colour.
// The canvas holds the pen, brush, font and pen position; the drawing itself goes to a
// surface. Made on a QImage, it draws on it at 1x and reports through the callback the box of
// the pixels each operation changed, so that a widget showing the image can update just that.
class TCanvas {
public:
    explicit TCanvas(QImage* target = nullptr, std::function<void(const QRect&)> onDrawn = {});
    // A canvas drawing on a surface owned elsewhere.
    explicit TCanvas(TSurface* surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TSurface* Surface() const { return surface_; }
    void SetSurface(TSurface* surface) { surface_ = surface; }

    TPen Pen;
    TColor BrushColor = clWhite;
    TFont Font;

    QPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // The metrics of the current font (kept, not made for each call).
    const QFontMetrics& FontMetrics() const;
    // Copies src's rectangle srcRect one to one into this canvas's image at dest.
    void CopyRect(const QRect& dest, const QImage& src, const QRect& srcRect);

private:
    std::unique_ptr<TRasterSurface> ownSurface_;
    std::unique_ptr<TFontCache> fonts_;
    TSurface* surface_;
    QImage* image_;
    std::function<void(const QRect&)> onDrawn_;
    QPoint penPos_{0, 0};
};
