// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/DrawingStyle.h"

#include <cstdlib>

namespace {

// The old toolkit's MulDiv: a * b / c rounded to nearest, halves away from zero (c > 0).
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long quotient = (std::llabs(product) * 2 + c) / (2LL * c);
    return static_cast<int>(product < 0 ? -quotient : quotient);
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
