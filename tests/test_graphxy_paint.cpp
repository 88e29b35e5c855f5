// What a paint leaves on TGraphXY's surface: background, frame, dotted grid, axes, the
// oscilloscope cross, scale values, captions and traces, at the pixels their rules give.
#include "graphxy/GraphXY.h"
#include "support/MainWindowChart.h"

#include <QImage>
#include <gtest/gtest.h>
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

} // namespace
