// SPDX-License-Identifier: GPL-3.0-or-later
// What a paint leaves on TGraphXY's surface: background, frame, dotted grid, axes, the
// oscilloscope cross, scale values, captions and traces, at the pixels their rules give.
#include "graphxy/GraphXY.h"
#include "support/MainWindowChart.h"

#include <QImage>
#include <climits>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// A chart whose texts fall inside it: L = T = 40, R = 360, B = 160, black text on white.
void UseLabelledSettings(TGraphXY& chart) {
    chart.SetWidth(400);
    chart.SetHeight(200);
    for (auto set : {&TGraphXY::SetMargeGauche, &TGraphXY::SetMargeDroite, &TGraphXY::SetMargeHaute,
                     &TGraphXY::SetMargeBasse}) {
        (chart.*set)(40);
    }
    chart.SetBackColor(clWhite);
    chart.SetGridColor(clWhite);
    chart.SetNbXDiv(4);
    chart.SetNbYDiv(4);
    chart.SetEchX(25);
    chart.SetEchY(50);
    chart.SetXMin(-50);
    chart.SetYMin(-100);
    TFont font = chart.Font();
    font.Color = clBlack;
    chart.SetFont(font);
}

bool Is(const QImage& image, int x, int y, TColor c) {
    return image.pixel(x, y) == ToQColor(c).rgb();
}

int CountOf(const QImage& image, TColor c, const QRect& area = QRect(0, 0, 100000, 100000)) {
    const QRect r = area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            count += Is(image, x, y, c) ? 1 : 0;
        }
    }
    return count;
}

QRect InkBox(const QImage& image, TColor c, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (Is(image, x, y, c)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A text that the paint should have written at (x, y) in the chart's font.
struct ExpectedText {
    QString text;
    int x;
    int y;
};

// Each text's glyphs stand where the same text drawn at its expected corner puts them, and
// no text pixel lies anywhere else.
void ExpectTexts(const TGraphXY& chart, const std::vector<ExpectedText>& texts) {
    const QImage& surface = chart.Surface();
    const TColor ink = chart.Font().Color;
    std::vector<QRect> boxes;
    for (const ExpectedText& t : texts) {
        QImage reference(surface.size(), QImage::Format_RGB32);
        reference.fill(ToQColor(chart.BackColor()));
        TCanvas canvas(&reference);
        canvas.Font = chart.Font();
        canvas.BrushColor = chart.BackColor();
        canvas.TextOut(t.x, t.y, t.text);
        const QRect box(t.x, t.y, canvas.TextWidth(t.text), canvas.TextHeight(t.text));
        const QRect expected = InkBox(reference, ink, box);
        ASSERT_FALSE(expected.isEmpty()) << t.text.toStdString();
        EXPECT_EQ(InkBox(surface, ink, box), expected)
            << t.text.toStdString() << " at " << t.x << "," << t.y;
        boxes.push_back(box);
    }
    int inkInBoxes = 0;
    for (const QRect& box : boxes) {
        inkInBoxes += CountOf(surface, ink, box);
    }
    EXPECT_EQ(CountOf(surface, ink), inkInBoxes) << "text pixels outside the expected boxes";
}

TEST(TGraphXYPaint, FrameLiesOnRMinus1AndBMinus1AxesOnLAndB) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetGridColor(clRed);
    chart.SetNbYDiv(1);
    chart.SetNbXDiv(1);
    const QImage& s = chart.Surface();
    for (int y = 1; y <= 90; ++y) {
        EXPECT_TRUE(Is(s, 603, y, clRed)) << y;   // right edge of the frame
        EXPECT_TRUE(Is(s, 604, y, clWhite)) << y; // R itself is outside it
        EXPECT_TRUE(Is(s, 5, y, clBlack)) << y;   // left axis over the frame
        EXPECT_TRUE(Is(s, 4, y, clWhite)) << y;
    }
    EXPECT_TRUE(Is(s, 5, 0, clRed)); // the axis stops before T
    for (int x = 6; x <= 602; ++x) {
        EXPECT_TRUE(Is(s, x, 0, clRed)) << x;
        EXPECT_TRUE(Is(s, x, 91, clRed)) << x;   // bottom edge of the frame
        EXPECT_TRUE(Is(s, x, 92, clBlack)) << x; // bottom axis
        EXPECT_TRUE(Is(s, x, 93, clWhite)) << x;
    }
    EXPECT_TRUE(Is(s, 604, 92, clWhite)); // the axis stops before R
    EXPECT_EQ(CountOf(s, clRed, QRect(6, 1, 597, 90)), 0);
}

TEST(TGraphXYPaint, MainWindowChartShowsOnlyItsAxesAndTraces) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    TFont font = chart.Font();
    font.Color = clBlack; // the scale values lie outside the control all the same
    chart.SetFont(font);
    const QImage& s = chart.Surface();
    // The last column and row keep the fill the surface got when it was made.
    const QRect painted(0, 0, 608, 96);
    EXPECT_EQ(CountOf(s, clBlack), 599 + 92 - 1);
    EXPECT_EQ(CountOf(s, clWhite, painted), 608 * 96 - (599 + 92 - 1));
}

TEST(TGraphXYPaint, DottedGridLinesStandOnTheDivisions) {
    const struct {
        int nbXDiv;
        int nbYDiv;
        std::vector<int> columns;
        std::vector<int> rows;
    } cases[] = {
        {1, 1, {}, {}},
        {3, 1, {204, 404}, {}},
        {4, 2, {154, 304, 454}, {46}},
        {1, 4, {}, {23, 46, 69}},
    };
    for (const auto& c : cases) {
        TGraphXY chart;
        UseMainWindowSettings(chart);
        chart.SetStyleGraphique(false);
        chart.SetGridColor(clRed);
        chart.SetNbXDiv(c.nbXDiv);
        chart.SetNbYDiv(c.nbYDiv);
        const QImage& s = chart.Surface();
        std::vector<int> columns;
        for (int x = 6; x <= 602; ++x) {
            if (CountOf(s, clRed, QRect(x, 1, 1, 90)) > 30) {
                columns.push_back(x);
            }
        }
        std::vector<int> rows;
        for (int y = 1; y <= 90; ++y) {
            if (CountOf(s, clRed, QRect(6, y, 597, 1)) > 200) {
                rows.push_back(y);
            }
        }
        EXPECT_EQ(columns, c.columns) << c.nbXDiv << " x " << c.nbYDiv;
        EXPECT_EQ(rows, c.rows) << c.nbXDiv << " x " << c.nbYDiv;
        for (int x : c.columns) { // three on from T, three off
            EXPECT_TRUE(Is(s, x, 1, clRed) && Is(s, x, 2, clRed));
            EXPECT_TRUE(Is(s, x, 3, clWhite) && Is(s, x, 5, clWhite));
            EXPECT_TRUE(Is(s, x, 6, clRed) && Is(s, x, 8, clRed));
        }
        for (int y : c.rows) { // three on from L, three off
            EXPECT_TRUE(Is(s, 6, y, clRed) && Is(s, 7, y, clRed));
            EXPECT_TRUE(Is(s, 8, y, clWhite) && Is(s, 10, y, clWhite));
            EXPECT_TRUE(Is(s, 11, y, clRed) && Is(s, 13, y, clRed));
        }
    }
}

TEST(TGraphXYPaint, TracePixelsLieWhereTheMappingPutsThem) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    // A step: (5, 92) -> (5, 9) -> (59, 9) -> (59, 92) -> (114, 92)
    for (auto [x, y] : {std::pair{0, 0}, {0, 90}, {40, 90}, {40, 0}, {80, 0}}) {
        chart.AddPoint(0, x, y);
    }
    chart.Repaint();
    const QImage& s = chart.Surface();
    for (int y = 10; y <= 92; ++y) {
        EXPECT_TRUE(Is(s, 5, y, clRed)) << y;
        EXPECT_TRUE(Is(s, 59, y, clRed)) << y;
    }
    for (int x = 5; x <= 113; ++x) {
        EXPECT_EQ(Is(s, x, 9, clRed), x <= 59) << x;
        EXPECT_EQ(Is(s, x, 92, clRed), x == 5 || x >= 59) << x;
    }
    EXPECT_TRUE(Is(s, 114, 92, clBlack)); // the last point ends the line, uncovered
    EXPECT_EQ(CountOf(s, clRed), 83 + 54 + 83 + 55);
    EXPECT_EQ(chart.LastPixels(0).X, 114);
    EXPECT_EQ(chart.LastPixels(0).Y, 92);

    chart.SetTraceWidth(0, 3);
    EXPECT_TRUE(Is(s, 4, 50, clRed) && Is(s, 6, 50, clRed));
    EXPECT_TRUE(Is(s, 114, 92, clRed) && Is(s, 115, 92, clRed)); // round end past the point
}

TEST(TGraphXYPaint, ALaterTraceCoversAnEarlierOne) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetNbTrace(2);
    chart.SetTraceColor(1, clBlue);
    for (int i : {0, 1}) {
        chart.AddPoint(i, 0, 45);
        chart.AddPoint(i, 40, 45);
    }
    chart.Repaint();
    EXPECT_EQ(CountOf(chart.Surface(), clBlue), 54);
    EXPECT_EQ(CountOf(chart.Surface(), clRed), 0);
}

TEST(TGraphXYPaint, TracesLeavingThePlotAreaAreCutAtTheirFirstOutsidePoint) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetNbTrace(3);
    // Trace 0 leaves on the right (row 74) and comes back on row 18 at x = 141, 277.
    for (auto [x, y] : {std::pair{0, 20}, {40, 20}, {600, 20}, {600, 80}, {100, 80}, {200, 80}}) {
        chart.AddPoint(0, x, y);
    }
    // Trace 1: one point, nothing drawn. Trace 2: every point outside, nothing drawn.
    chart.SetTraceColor(1, clBlue);
    chart.AddPoint(1, 200, 45);
    chart.SetTraceColor(2, clLime);
    for (double x : {500.0, 600.0, 700.0}) {
        chart.AddPoint(2, x, 45);
    }
    chart.Repaint();
    const QImage& s = chart.Surface();
    // Runs into the margin up to the last column the paint copies.
    for (int x = 5; x <= 607; ++x) {
        EXPECT_TRUE(Is(s, x, 74, clRed)) << x;
        EXPECT_EQ(Is(s, x, 18, clRed), x >= 141 && x < 277) << x;
    }
    EXPECT_EQ(CountOf(s, clRed), 603 + 136);
    EXPECT_EQ(CountOf(s, clBlue), 0);
    EXPECT_EQ(CountOf(s, clLime), 0);
    EXPECT_EQ(chart.LastPixels(0).X, 277);
    EXPECT_EQ(chart.LastPixels(1).X, 277);
    EXPECT_EQ(chart.LastPixels(1).Y, 51);
    EXPECT_EQ(chart.LastPixels(2).X, 5 + 953);
}

TEST(TGraphXYPaint, OscilloscopeCrossCentreRoundsHalvesToEven) {
    const struct {
        int span;
        int centre;
    } cases[] = {{87, 44}, {85, 42}};
    for (const auto& c : cases) {
        TGraphXY chart;
        chart.SetWidth(c.span + 10);
        chart.SetHeight(c.span + 10);
        for (auto set : {&TGraphXY::SetMargeGauche, &TGraphXY::SetMargeDroite,
                         &TGraphXY::SetMargeHaute, &TGraphXY::SetMargeBasse}) {
            (chart.*set)(5);
        }
        chart.SetBackColor(clWhite);
        chart.SetGridColor(clRed);
        chart.SetEchelle(false);
        chart.SetNbXDiv(1);
        chart.SetNbYDiv(1);
        chart.SetStyleOscillo(true);
        const QImage& s = chart.Surface();
        std::vector<int> fullRows;
        std::vector<int> fullColumns;
        for (int k = 6; k <= c.span + 2; ++k) { // inside the frame
            if (CountOf(s, clRed, QRect(5, k, c.span, 1)) == c.span) {
                fullRows.push_back(k);
            }
            if (CountOf(s, clRed, QRect(k, 5, 1, c.span)) == c.span) {
                fullColumns.push_back(k);
            }
        }
        EXPECT_EQ(fullRows, std::vector<int>{5 + c.centre}) << c.span;
        EXPECT_EQ(fullColumns, std::vector<int>{5 + c.centre}) << c.span;
        // Small ticks every fifth of the span (Round(span / 5) = 17 for both), reaching 4
        // pixels above the centre line.
        const int tick = 5 + 17;
        EXPECT_TRUE(Is(s, tick, 5 + c.centre - 4, clRed)) << c.span;
        EXPECT_FALSE(Is(s, tick, 5 + c.centre - 5, clRed)) << c.span;
    }
}

TEST(TGraphXYPaint, CrossIsBlackAndAxisWideWithTheAxes) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetEchelle(false);
    chart.SetEpaisseurAxes(3);
    chart.SetStyleOscillo(true);
    const QImage& s = chart.Surface();
    const int yc = 46; // T + Round(92 / 2)
    const int x = 21;  // between the small ticks at 16 and 27
    for (int y = yc - 1; y <= yc + 1; ++y) {
        EXPECT_TRUE(Is(s, x, y, clBlack)) << y;
    }
    EXPECT_TRUE(Is(s, x, yc - 2, clWhite));
    EXPECT_TRUE(Is(s, 16, yc - 4, clBlack)); // a small tick, as wide as the axes
    EXPECT_TRUE(Is(s, 17, yc - 4, clBlack));
}

TEST(TGraphXYPaint, ScaleValuesStandBesideTheirDivisionLines) {
    TGraphXY chart;
    UseLabelledSettings(chart);
    TCanvas measure;
    measure.Font = chart.Font();
    const auto w = [&](const char* t) { return measure.TextWidth(QString::fromLatin1(t)); };
    // X values: x = L + (R - L) * D div NbXDiv - w div 2, y = B + 5.
    // Y values: x = L - 5 - w, y = B - (B - T) * E div NbYDiv + (-11) div 2 - 2.
    ExpectTexts(chart, {
                           {"-50", 40 - w("-50") / 2, 165},
                           {"-25", 120 - w("-25") / 2, 165},
                           {"0", 200 - w("0") / 2, 165},
                           {"25", 280 - w("25") / 2, 165},
                           {"50", 360 - w("50") / 2, 165},
                           {"-100", 35 - w("-100"), 153},
                           {"-50", 35 - w("-50"), 123},
                           {"0", 35 - w("0"), 93},
                           {"50", 35 - w("50"), 63},
                           {"100", 35 - w("100"), 33},
                       });

    chart.SetNbXDiv(1); // two values per axis
    chart.SetNbYDiv(1);
    ExpectTexts(chart, {
                           {"-50", 40 - w("-50") / 2, 165},
                           {"-25", 360 - w("-25") / 2, 165},
                           {"-100", 35 - w("-100"), 153},
                           {"-50", 35 - w("-50"), 33},
                       });

    chart.SetEchelle(false);
    EXPECT_EQ(CountOf(chart.Surface(), clBlack), 0);
}

TEST(TGraphXYPaint, CaptionsStandAtTheirSixPositions) {
    const QString text = QStringLiteral("Données");
    TGraphXY chart;
    UseLabelledSettings(chart);
    chart.SetEchelle(false);
    TCanvas measure;
    measure.Font = chart.Font();
    const int w = measure.TextWidth(text);
    const struct {
        TPositionCaption position;
        int x;
        int y;
    } cases[] = {
        {TopLeft, 44, 42},     {TopCenter, (400 - w) / 2, 42},     {TopRight, 356 - w, 42},
        {BottomLeft, 44, 145}, {BottomCenter, (400 - w) / 2, 145}, {BottomRight, 356 - w, 145},
    };
    for (const auto& c : cases) {
        chart.SetCaption(text);
        chart.SetPositionCaption(c.position);
        chart.Paint();
        ExpectTexts(chart, {{text, c.x, c.y}});
        chart.SetCaption(QString());
        chart.SetCaption2(text);
        chart.SetPositionCaption2(c.position);
        ExpectTexts(chart, {{text, c.x, c.y}});
        chart.SetCaption2(QString());
    }
}

TEST(TGraphXYPaint, Caption2IsDrawnOverCaption) {
    TGraphXY chart;
    UseLabelledSettings(chart);
    chart.SetEchelle(false);
    chart.SetCaption(QStringLiteral("1"));
    chart.SetCaption2(QStringLiteral("8888"));
    chart.SetPositionCaption2(TopLeft);
    chart.Paint();
    ExpectTexts(chart, {{QStringLiteral("8888"), 44, 42}});
}

TEST(TGraphXYPaint, TheCopyLeavesTheLastColumnAndRowAlone) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    TCanvas& canvas = chart.Canvas();
    canvas.Pen.Color = clBlue;
    canvas.BrushColor = clBlue;
    canvas.Rectangle(0, 0, 609, 97);
    chart.Repaint();
    const QImage& s = chart.Surface();
    EXPECT_EQ(CountOf(s, clBlue, QRect(608, 0, 1, 97)), 97);
    EXPECT_EQ(CountOf(s, clBlue, QRect(0, 96, 609, 1)), 609);
    EXPECT_EQ(CountOf(s, clBlue), 97 + 609 - 1);
}

TEST(TGraphXYPaint, ABackColorChangeShowsAtOnce) {
    TGraphXY chart;
    chart.SetBackColor(clGreen);
    EXPECT_TRUE(Is(chart.Surface(), 0, 0, clGreen));
    EXPECT_TRUE(Is(chart.Surface(), 100, 100, clGreen));
}

// No division or no data span: nothing that would divide by it is drawn.
TEST(TGraphXYPaint, ZeroCountOrSpanDrawsNoScaleOrTrace) {
    const struct {
        const char* name;
        void (TGraphXY::*set)(int);
        bool xScale;
        bool yScale;
    } cases[] = {
        {"NbXDiv", &TGraphXY::SetNbXDiv, false, true},
        {"NbYDiv", &TGraphXY::SetNbYDiv, true, false},
        {"EchX", &TGraphXY::SetEchX, true, true},
        {"EchY", &TGraphXY::SetEchY, true, true},
    };
    for (const auto& c : cases) {
        TGraphXY chart;
        UseLabelledSettings(chart);
        chart.SetStyleOscillo(true);
        chart.SetTraceColor(0, clRed);
        chart.AddPoint(0, -50, -100);
        chart.AddPoint(0, 0, 0);
        chart.Repaint();
        ASSERT_GT(CountOf(chart.Surface(), clRed), 0) << c.name;
        (chart.*c.set)(0);
        const QImage& s = chart.Surface();
        EXPECT_EQ(CountOf(s, clRed), 0) << c.name;
        // X values stand from y = B + 5 down; Y values end 5 pixels left of L, above that.
        EXPECT_EQ(CountOf(s, clBlack, QRect(0, 165, 400, 35)) > 0, c.xScale) << c.name;
        EXPECT_EQ(CountOf(s, clBlack, QRect(0, 0, 36, 165)) > 0, c.yScale) << c.name;
    }
}

TEST(TGraphXYPaint, EmptyOrNegativeSizesPaintWithoutHarm) {
    TGraphXY chart;
    chart.AddPoint(0, 0, 0);
    chart.SetWidth(0);
    chart.Paint();
    EXPECT_TRUE(chart.Surface().isNull());
    chart.SetWidth(-5);
    chart.SetHeight(1);
    chart.SetMargeDroite(-1000);
    chart.SetStyleOscillo(true);
    chart.Paint();
    EXPECT_EQ(chart.Width(), 0);
    chart.SetWidth(3);
    chart.Paint();
    EXPECT_EQ(chart.Surface().size(), QSize(3, 1));
}

// The axes are drawn with EpaisseurAxes: three pixels wide here, round-ended.
TEST(TGraphXYPaint, AxesTakeTheirWidthFromEpaisseurAxes) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetEpaisseurAxes(3);
    const QImage& s = chart.Surface();
    for (int x : {50, 300, 600}) {
        for (int y = 91; y <= 93; ++y) {
            EXPECT_TRUE(Is(s, x, y, clBlack)) << x << "," << y;
        }
        EXPECT_TRUE(Is(s, x, 94, clWhite)) << x;
        EXPECT_TRUE(Is(s, x, 90, clWhite)) << x;
    }
    for (int x = 4; x <= 6; ++x) {
        EXPECT_TRUE(Is(s, x, 40, clBlack)) << x;
    }
    EXPECT_TRUE(Is(s, 7, 40, clWhite));
    EXPECT_TRUE(Is(s, 3, 40, clWhite));
}

// Large ticks on the horizontal centre line: three pixels wide, at the inner division lines
// only (none at the frame's left edge); small ticks are one pixel wide on their own.
TEST(TGraphXYPaint, LargeTicksStandOnlyOnTheInnerDivisionLines) {
    TGraphXY chart;
    UseMainWindowSettings(chart, 4); // divisions at 5, 154, 304, 454, 604
    chart.SetEchelle(false);
    chart.SetGridColor(clRed);
    chart.SetStyleGraphique(false);
    chart.SetStyleOscillo(true);
    const QImage& s = chart.Surface();
    const int yc = 46;
    for (int x : {154, 454}) { // 304 lies by the vertical centre line and its ticks
        for (int dx = -1; dx <= 1; ++dx) {
            EXPECT_TRUE(Is(s, x + dx, yc - 3, clRed)) << x + dx;
        }
        EXPECT_TRUE(Is(s, x - 2, yc - 3, clWhite)) << x;
    }
    EXPECT_TRUE(Is(s, 4, yc - 3, clWhite)); // no large tick on the left edge
    EXPECT_TRUE(Is(s, 6, yc - 3, clWhite));
    // A small tick (a fifth of a division: 5 + 30 = 35) is one pixel wide.
    EXPECT_TRUE(Is(s, 35, yc - 3, clRed));
    EXPECT_TRUE(Is(s, 34, yc - 3, clWhite));
    EXPECT_TRUE(Is(s, 36, yc - 3, clWhite));
}

// Ticks on the vertical centre line are one pixel high whatever the axes' width, and, as
// one-pixel lines, stop one pixel before their right end (xc + 4).
TEST(TGraphXYPaint, VerticalCentreLineTicksHaveTheirOwnPen) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetEchelle(false);
    chart.SetEpaisseurAxes(3);
    chart.SetStyleOscillo(true);
    const QImage& s = chart.Surface();
    const int xc = 5 + 300; // L + Round(599 / 2)
    // With 10 divisions of 9.2 pixels, the first small tick is at Round(1.84) = 2.
    const int y = 2;
    for (int x = xc - 4; x <= xc + 3; ++x) {
        EXPECT_TRUE(Is(s, x, y, clBlack)) << x;
    }
    EXPECT_TRUE(Is(s, xc + 4, y, clWhite));
    EXPECT_TRUE(Is(s, xc - 3, y + 1, clWhite)); // one pixel high
    EXPECT_TRUE(Is(s, xc - 3, y - 1, clWhite));
}

TEST(TGraphXYPaint, CaptionsLieUnderTheTraces) {
    TGraphXY chart;
    UseLabelledSettings(chart);
    chart.SetCaption(QStringLiteral("SDA Esclave"));
    chart.SetTraceColor(0, clRed);
    chart.SetTraceWidth(0, 4);
    // A trace along the caption's row (T + 2 .. T + 15, from L + 4): y = 160 - 112 = 48.
    chart.AddPoint(0, -50, 86);
    chart.AddPoint(0, 50, 86);
    chart.Repaint();
    const QImage& s = chart.Surface();
    int red = 0;
    for (int x = 44; x <= 100; ++x) {
        red += Is(s, x, 48, clRed) ? 1 : 0;
    }
    EXPECT_EQ(red, 57);
}

// A segment leaves a previous pixel on the frame (x = R) but not one just outside (R + 1).
TEST(TGraphXYPaint, ASegmentStartsFromRButNotFromRPlus1) {
    for (const auto& [startX, draws] : {std::pair{440.0, true}, std::pair{441.0, false}}) {
        TGraphXY chart;
        UseMainWindowSettings(chart); // X = 440 maps to R = 604, 441 to 605
        chart.AddPoint(0, startX, 45);
        chart.AddPoint(0, 300, 45);
        chart.Repaint();
        EXPECT_EQ(Is(chart.Surface(), 500, 51, clRed), draws) << startX;
    }
}

TEST(TGraphXYPaint, VerticalGridLinesStopBeforeRowB) {
    TGraphXY chart;
    UseMainWindowSettings(chart, 4);
    chart.SetStyleGraphique(false);
    chart.SetGridColor(clRed);
    const QImage& s = chart.Surface();
    // The dotted line at x = 154 runs from T: three pixels on, three off, up to B - 1.
    for (int y = 1; y < 92; ++y) {
        EXPECT_EQ(Is(s, 154, y, clRed), y % 6 < 3 || y == 91) << y; // row 91: the frame
    }
    EXPECT_TRUE(Is(s, 154, 92, clWhite));
}

// Wide pens end round: the corner a square end would fill stays empty.
TEST(TGraphXYPaint, WidePensHaveRoundEnds) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetTraceWidth(0, 5);
    chart.AddPoint(0, 100, 45); // (141, 51)
    chart.AddPoint(0, 200, 45); // (277, 51)
    chart.Repaint();
    const QImage& s = chart.Surface();
    EXPECT_TRUE(Is(s, 139, 51, clRed)); // the end reaches 2 pixels beyond the point
    EXPECT_TRUE(Is(s, 141, 49, clRed));
    EXPECT_FALSE(Is(s, 139, 49, clRed)); // but not into the corner
    EXPECT_FALSE(Is(s, 279, 53, clRed));
}

// A point without a finite coordinate is kept but has no pixel: no segment reaches or leaves
// it, at once or at a repaint, and the trace takes up again from the next point.
TEST(TGraphXYPaint, PointsWithoutAFiniteCoordinateDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [x, y] : {std::pair{nan, 45.0}, std::pair{100.0, inf}, std::pair{-inf, nan}}) {
        TGraphXY chart;
        UseMainWindowSettings(chart);
        chart.PlotPoint(0, 40, 45);
        chart.PlotPoint(0, 80, 45);
        const TPixelPos before = chart.LastPixels(0);
        const int drawn = CountOf(chart.Surface(), clRed);
        chart.PlotPoint(0, x, y);
        EXPECT_EQ(CountOf(chart.Surface(), clRed), drawn);
        EXPECT_EQ(chart.LastPixels(0).X, before.X);
        chart.PlotPoint(0, 120, 45); // a new run: nothing joins it to the point before
        EXPECT_EQ(CountOf(chart.Surface(), clRed), drawn);
        chart.PlotPoint(0, 160, 45);
        EXPECT_GT(CountOf(chart.Surface(), clRed), drawn);
        EXPECT_EQ(chart.Traces(0)->Points.size(), 5u);

        // A repaint draws the same two runs.
        const QImage plotted = chart.Surface().copy();
        chart.Repaint();
        EXPECT_TRUE(chart.Surface() == plotted);
        EXPECT_EQ(chart.LastPixels(0).X, 223); // 5 + Round(160 * 599 / 440)
    }
}

// Margins, scales and counts at the int limits, with the scale and captions on: the paint
// saturates every position (the sanitizers of CI watch for overflows) and draws what fits.
TEST(TGraphXYPaint, ExtremePropertyValuesPaintWithoutOverflow) {
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    for (int value : extremes) {
        TGraphXY chart;
        chart.SetCaption(QStringLiteral("Caption"));
        chart.SetCaption2(QStringLiteral("Caption2"));
        chart.SetStyleOscillo(true);
        chart.SetStyleGraphique(true);
        chart.AddPoint(0, 0, 0);
        chart.AddPoint(0, 1e300, -1e300);
        for (auto set :
             {&TGraphXY::SetMargeGauche, &TGraphXY::SetMargeDroite, &TGraphXY::SetMargeHaute,
              &TGraphXY::SetMargeBasse, &TGraphXY::SetXMin, &TGraphXY::SetYMin, &TGraphXY::SetEchX,
              &TGraphXY::SetNbXDiv, &TGraphXY::SetNbYDiv}) {
            (chart.*set)(value);
            EXPECT_EQ(chart.Surface().size(), QSize(320, 320)) << value;
        }
        TCanvas& canvas = chart.Canvas();
        canvas.TextOut(value, value, QStringLiteral("ACK"));
        canvas.TextOut(value, 10, QStringLiteral("ACK"));
        const int opposite = value == INT_MIN ? INT_MAX : -value;
        canvas.MoveTo(value, opposite);
        canvas.LineTo(opposite, value);
    }
}

} // namespace
