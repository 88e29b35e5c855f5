// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing conventions of TCanvas: which pixels a rectangle, a line and a text cover,
// what is reported as touched, and that nothing is written outside the image.
#include "graphxy/Canvas.h"

#include <QImage>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The alpha byte is FF because QImage::pixel reports a Format_RGB32 pixel as opaque; a constant
// without it would equal no pixel.
constexpr QRgb White = 0xFFFFFFFF;

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill is what lets the tests take whatever is
    // not white as drawn.
    image.fill(White);
    return image;
}

// The match is exact: a pixel blended at a smoothed edge counts as neither of its two colours. The
// point must lie inside the image.
bool Is(const QImage& image, int x, int y, TColor c) {
    return image.pixel(x, y) == ToQColor(c).rgb();
}

// Bounding box of the pixels that are not white.
QRect InkBox(const QImage& image) {
    // Starts null, and uniting a null QRect with another gives the other, so a blank image returns
    // a null box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != White) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A canvas on a white image that collects the rectangles it reports.
struct Recorder {
    // The canvas keeps a pointer to the image and its callback captures this, so a Recorder must
    // stay where it was built. The order of the members matters too: image and touched are
    // constructed before the canvas that uses them.
    QImage image;
    std::vector<QRect> touched;
    TCanvas canvas;

    Recorder(int w, int h)
        : image(Blank(w, h)), canvas(&image, [this](const QRect& r) { touched.push_back(r); }) {}

    // This is the bounding box of the reports, null if there were none. QRect::contains is false
    // for a null rectangle, so the containment checks below also fail when drawing reported
    // nothing.
    QRect TouchedUnion() const {
        QRect all;
        for (const QRect& r : touched) {
            all |= r;
        }
        return all;
    }
};

TEST(TFontTest, HeightIsMinusThePixelSizeAt96Dpi) {
    const struct {
        int points;
        int height;
    } cases[] = {{8, -11}, {10, -13}, {12, -16}, {7, -9}, {9, -12}, {11, -15}};
    // The heights are points * 96 / 72 rounded to the nearest pixel, then negated: 8 pt gives
    // 10.67, so -11, and 10 pt gives 13.33, so -13.
    for (const auto& c : cases) {
        TFont font;
        font.Size = c.points;
        EXPECT_EQ(font.Height(), c.height) << c.points << " pt";
        EXPECT_EQ(font.PixelSize(), -c.height) << c.points << " pt";
        EXPECT_EQ(ToQFont(font).pixelSize(), -c.height) << c.points << " pt";
    }
}

TEST(TFontTest, ArialAndMsSansSerifAreDrawnWithLiberationSans) {
    for (const char* name : {"Arial", "MS Sans Serif"}) {
        TFont font;
        font.Name = QString::fromLatin1(name);
        font.Bold = true;
        const QFont qfont = ToQFont(font);
        // QFont::family returns the family asked for, so this checks the substitution of the name
        // and does not depend on the fonts installed.
        EXPECT_EQ(qfont.family(), QStringLiteral("Liberation Sans")) << name;
        EXPECT_TRUE(qfont.bold()) << name;
    }
}

TEST(ToQColorTest, ReadsRedFromTheLowByte) {
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clBlue), QColor(0, 0, 255));
    // Three different bytes show the whole order: FF is red (255), A5 green (165) and 79 blue
    // (121).
    EXPECT_EQ(ToQColor(0x79A5FF), QColor(255, 165, 121));
}

TEST(TCanvasTest, RectangleCoversItsLeftAndTopEdgesOnly) {
    Recorder r(12, 12);
    r.canvas.Pen.Color = clBlack;
    r.canvas.BrushColor = clRed;
    r.canvas.Rectangle(2, 3, 7, 9);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The right and bottom coordinates are exclusive: 7 and 9 make column 6 and row 8 the
            // last ones drawn, a box of 5 by 6 pixels.
            const bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 8;
            const bool outline = inside && (x == 2 || x == 6 || y == 3 || y == 8);
            const TColor expected = outline ? clBlack : inside ? clRed : clWhite;
            EXPECT_TRUE(Is(r.image, x, y, expected)) << x << "," << y;
        }
    }
    EXPECT_EQ(r.TouchedUnion(), QRect(2, 3, 5, 6));
}

TEST(TCanvasTest, RectangleReachingOutsideIsClippedToTheImage) {
    Recorder r(6, 6);
    r.canvas.Pen.Color = clBlack;
    r.canvas.BrushColor = clRed;
    // The left and top edges fall outside, so the corner (0, 0) shows the fill and not the
    // outline. The height, INT_MAX + 5, does not fit an int, so clipping must not depend on that
    // difference.
    r.canvas.Rectangle(-5, -5, 4, INT_MAX);
    EXPECT_TRUE(Is(r.image, 0, 0, clRed));
    EXPECT_TRUE(Is(r.image, 3, 0, clBlack)); // right edge at x2 - 1
    EXPECT_TRUE(Is(r.image, 2, 5, clRed));   // bottom edge far below
    EXPECT_TRUE(Is(r.image, 4, 0, clWhite));
    EXPECT_EQ(r.TouchedUnion(), QRect(0, 0, 4, 6));
}

// A one-pixel line covers its first point, stops before its last and has one pixel per step
// along its longer axis, in every direction.
TEST(TCanvasTest, OnePixelLineCoversItsStartAndStopsBeforeItsEnd) {
    // Every end lies between 3 and 17 on both axes, so nothing is clipped in a 21 by 21 image and
    // the count below is that of the whole line.
    const QPoint from(10, 10);
    const QPoint ends[] = {{17, 10}, {3, 10},  {10, 17}, {10, 3}, {16, 13},
                           {4, 7},   {13, 16}, {7, 4},   {16, 4}, {4, 16}};
    // A width of 0 must draw the same one-pixel line as a width of 1.
    for (int width : {0, 1}) {
        for (const QPoint& to : ends) {
            Recorder r(21, 21);
            r.canvas.Pen = TPen{clBlack, width, TPenStyle::Solid};
            r.canvas.MoveTo(from.x(), from.y());
            r.canvas.LineTo(to.x(), to.y());
            int count = 0;
            for (int y = 0; y < 21; ++y) {
                for (int x = 0; x < 21; ++x) {
                    count += Is(r.image, x, y, clBlack) ? 1 : 0;
                }
            }
            // For the end (16, 13) the offsets are 6 and 3, hence 6 black pixels: the start is
            // counted, the end is not.
            const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
            EXPECT_TRUE(Is(r.image, from.x(), from.y(), clBlack)) << to.x() << "," << to.y();
            EXPECT_FALSE(Is(r.image, to.x(), to.y(), clBlack)) << to.x() << "," << to.y();
            EXPECT_EQ(count, steps) << to.x() << "," << to.y();
            EXPECT_TRUE(r.TouchedUnion().contains(InkBox(r.image)));
            // The pen moves to the end although that pixel is left blank; a following LineTo
            // starts there and covers it.
            EXPECT_EQ(r.canvas.PenPos(), to);
        }
    }
}

TEST(TCanvasTest, LineToItsOwnStartDrawsNothing) {
    Recorder r(5, 5);
    r.canvas.MoveTo(2, 2);
    r.canvas.LineTo(2, 2);
    EXPECT_TRUE(InkBox(r.image).isNull());
}

TEST(TCanvasTest, DottedPenDrawsThreePixelsOnThreeOff) {
    Recorder r(20, 3);
    r.canvas.Pen = TPen{clBlack, 1, TPenStyle::Dot};
    r.canvas.MoveTo(1, 1);
    // From 1 to 16 there are 15 pixels to walk: 1-3, 7-9 and 13-15 are black, and 16 is excluded
    // as the end.
    r.canvas.LineTo(16, 1);
    QString row;
    for (int x = 0; x < 20; ++x) {
        row += Is(r.image, x, 1, clBlack) ? '#' : '.';
    }
    EXPECT_EQ(row, QStringLiteral(".###...###...###...."));
}

// The pixels of a line that starts far outside are those of the same line drawn whole.
TEST(TCanvasTest, LineFromFarOutsideKeepsItsPixels) {
    // Both lines are the same one shifted by this offset. The whole line is about 324 rows down at
    // column 1000, so it crosses the 60 by 60 window compared. Clipping must keep the original
    // slope and rounding; restarting the line at the image's edge could shift pixels by one.
    const QPoint offset(1000, 300);
    QImage whole = Blank(1100, 400);
    TCanvas wholeCanvas(&whole);
    wholeCanvas.MoveTo(0, 0);
    wholeCanvas.LineTo(1050, 340);

    Recorder r(60, 60);
    r.canvas.MoveTo(-offset.x(), -offset.y());
    r.canvas.LineTo(50, 40);
    EXPECT_EQ(r.image, whole.copy(QRect(offset, QSize(60, 60))));
}

TEST(TCanvasTest, LinesToTheIntLimitsStayInsideTheImage) {
    for (int width : {1, 3}) {
        Recorder r(40, 30);
        r.canvas.Pen.Width = width;
        r.canvas.MoveTo(5, 5);
        r.canvas.LineTo(INT_MAX, INT_MAX / 3);
        r.canvas.MoveTo(INT_MIN, INT_MAX);
        // The span from INT_MIN to INT_MAX is 2^32 - 1, too large for an int, so the steps need
        // wider arithmetic.
        r.canvas.LineTo(INT_MAX, INT_MIN);
        EXPECT_TRUE(Is(r.image, 5, 5, clBlack)) << width;
        EXPECT_TRUE(r.TouchedUnion().contains(InkBox(r.image))) << width;
        EXPECT_TRUE(QRect(0, 0, 40, 30).contains(r.TouchedUnion())) << width;
    }
}

TEST(TCanvasTest, WidePenDrawsTheWholeLineWithRoundEnds) {
    Recorder r(30, 20);
    r.canvas.Pen = TPen{clBlack, 3, TPenStyle::Solid};
    r.canvas.MoveTo(5, 10);
    r.canvas.LineTo(20, 10);
    // Unlike the one-pixel line, the wide one includes its end, column 20, and spreads one row to
    // each side of row 10.
    for (int x = 5; x <= 20; ++x) {
        for (int y = 9; y <= 11; ++y) {
            EXPECT_TRUE(Is(r.image, x, y, clBlack)) << x << "," << y;
        }
    }
    EXPECT_TRUE(Is(r.image, 4, 10, clBlack)); // the round end goes past the point
    EXPECT_TRUE(Is(r.image, 21, 10, clBlack));
    EXPECT_FALSE(Is(r.image, 12, 13, clBlack));
    EXPECT_TRUE(r.TouchedUnion().contains(InkBox(r.image)));
}

TEST(TCanvasTest, TextStandsByItsTopLeftCornerOnAnOpaqueBox) {
    Recorder r(120, 40);
    r.canvas.Font.Color = clBlack;
    r.canvas.BrushColor = clRed;
    const QString text = QStringLiteral("-500 ACK");
    r.canvas.TextOut(10, 7, text);

    const QRect box(10, 7, r.canvas.TextWidth(text), r.canvas.TextHeight(text));
    // The red background counts as ink because it is not white.
    EXPECT_EQ(InkBox(r.image), box); // the brush fills exactly the box
    QRect glyphs;
    for (int y = 0; y < r.image.height(); ++y) {
        for (int x = 0; x < r.image.width(); ++x) {
            // Only pure black counts, so the blended edges of the letters are left out of the
            // glyph box.
            if (Is(r.image, x, y, clBlack)) {
                glyphs |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_FALSE(glyphs.isEmpty());
    EXPECT_TRUE(box.contains(glyphs));
    EXPECT_LE(glyphs.left() - box.left(), 2); // the text starts at the box, not further in
    EXPECT_TRUE(r.TouchedUnion().contains(box));
    // The height comes from the font and not from the characters, so different texts share one
    // line height.
    EXPECT_EQ(r.canvas.TextHeight(text), r.canvas.TextHeight(QStringLiteral("1")));
}

TEST(TCanvasTest, CopyRectCopiesOneToOneAndClips) {
    QImage source = Blank(10, 10);
    source.setPixel(2, 3, ToQColor(clRed).rgb());
    source.setPixel(5, 5, ToQColor(clBlue).rgb());
    Recorder r(8, 8);
    // The copy adds (3, 2) to each source point, so the blue pixel at (5, 5) would land at (8, 7),
    // one column past the image. The target's 6 by 6 pixels are cut to the 4 by 4 that fit.
    r.canvas.CopyRect(QRect(4, 4, 6, 6), source, QRect(1, 2, 6, 6));
    EXPECT_TRUE(Is(r.image, 5, 5, clRed));   // (2, 3) lands at (4 + 1, 4 + 1)
    EXPECT_TRUE(Is(r.image, 7, 7, clWhite)); // (4, 4) of the source was white
    EXPECT_FALSE(Is(r.image, 8 - 1, 8 - 1, clBlue));
    EXPECT_EQ(r.TouchedUnion(), QRect(4, 4, 4, 4));
}

TEST(TCanvasTest, DrawingWithoutAnImageDoesNothing) {
    TCanvas canvas;
    canvas.Rectangle(0, 0, 10, 10);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.TextOut(0, 0, QStringLiteral("x"));
    // The pen position is kept without an image, and text is measured from the font alone, so
    // layout code can run before there is anything to draw on.
    EXPECT_EQ(canvas.PenPos(), QPoint(10, 10));
    EXPECT_GT(canvas.TextWidth(QStringLiteral("x")), 0);
}

} // namespace
