#pragma once

#include "common/Color.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

// A font as the program's settings give it: a face name, a size in points at 96 pixels
// per inch, a colour and a weight.
struct TFont {
    QString Name = QStringLiteral("Arial");
    int Size = 8; // points
    TColor Color = clWhite;
    bool Bold = false;

    // The height as the old toolkit reports it for a font given by its size: minus the
    // character height in pixels (-11 for 8 points, -13 for 10, -16 for 12).
    int Height() const;
    // The pixel size used on screen (8 pt = 11 px, 10 pt = 13 px, 12 pt = 16 px).
    int PixelSize() const;

    bool operator==(const TFont& o) const {
        return Name == o.Name && Size == o.Size && Color == o.Color && Bold == o.Bold;
    }
    bool operator!=(const TFont& o) const { return !(*this == o); }
};

// The Qt font that stands for a TFont: "Arial" and "MS Sans Serif" become Liberation Sans,
// which has Arial's metrics, at the pixel size above, without hinting surprises.
QFont ToQFont(const TFont& font);

QColor ToQColor(TColor c);

enum class TPenStyle { Solid, Dot };

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // 0 and 1 both draw one-pixel lines
    TPenStyle Style = TPenStyle::Solid;
};

// Drawing on a QImage with the conventions the charts were designed with:
// - Rectangle(x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1: filled with the brush,
//   outlined in the pen's colour, one pixel wide (the outline lies on x1, x2-1, y1 and y2-1);
// - a one-pixel line (pen width 0 or 1) covers its first point and stops before its last;
//   a dotted pen draws three pixels on, three off; a wider pen draws the whole line with
//   round ends, solid whatever its style;
// - no antialiasing;
// - TextOut places the text by its top-left corner on an opaque box of the brush colour.
// Every operation reports the rectangle it touched through the callback, so that a widget
// showing the image can update just that part.
class TCanvas {
public:
    explicit TCanvas(QImage* target = nullptr, std::function<void(const QRect&)> onDrawn = {});

    void SetTarget(QImage* target) { target_ = target; }
    QImage* Target() const { return target_; }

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
    // Copies src's rectangle srcRect one to one into this canvas at dest.
    void CopyRect(const QRect& dest, const QImage& src, const QRect& srcRect);

private:
    void Touched(const QRect& r);

    QImage* target_;
    std::function<void(const QRect&)> onDrawn_;
    QPoint penPos_{0, 0};
};
