// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a chart's drawing operations are drawn with, on any surface: the font and the pen in
// the program's own terms, and the Qt font and colour that stand for them.

#include "common/Color.h"

#include <QColor>
#include <QFont>
#include <QString>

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
