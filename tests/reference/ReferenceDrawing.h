// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The charts' drawing as it was first written, kept as the reference that the program's
// faster drawing must match pixel for pixel: every wide segment and every text through a
// QPainter of its own, every point mapped in 80-bit arithmetic, every division drawn.
#include "graphxy/GraphXY.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

namespace reference {

// The canvas conventions on a QImage, drawn the first way.
class Canvas {
public:
    explicit Canvas(QImage* target = nullptr, std::function<void(const QRect&)> onDrawn = {});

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
    void CopyRect(const QRect& dest, const QImage& src, const QRect& srcRect);

private:
    void Touched(const QRect& r);

    QImage* target_;
    std::function<void(const QRect&)> onDrawn_;
    QPoint penPos_{0, 0};
};

// A full paint of the chart, from its properties and stored points, onto surface (the
// chart's surface before the paint; afterwards, the surface as the paint leaves it).
void Paint(const TGraphXY& chart, QImage& surface);

} // namespace reference
