// SPDX-License-Identifier: GPL-3.0-or-later
// TGraphXY's data model: defaults, property assignment and the repaints it causes, the trace
// tables, the data-to-pixel mapping and how PlotPoint joins a new point to the previous one.
#include "graphxy/GraphXY.h"
#include "support/MainWindowChart.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QWindow>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The casts bring the stored pixel to int, so that tests can compare it with a QPoint in one step.
QPoint Last(const TGraphXY& chart, int i) {
    return QPoint(static_cast<int>(chart.LastPixels(i).X), static_cast<int>(chart.LastPixels(i).Y));
}

// Counts exact matches of the colour, so a blended or nearly equal pixel does not count. The tests
// use it to measure the length of a drawn segment, which works while nothing else on the surface
// has that colour.
int CountOf(const QImage& image, TColor c) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == ToQColor(c).rgb() ? 1 : 0;
        }
    }
    return count;
}

TEST(TGraphXYDefaults, MatchTheControlAsCreated) {
    TGraphXY chart;
    EXPECT_EQ(chart.Width(), 320);
    EXPECT_EQ(chart.Height(), 320);
    EXPECT_EQ(chart.BackColor(), clNavy);
    EXPECT_EQ(chart.GridColor(), clSilver);
    EXPECT_EQ(chart.Color(), clYellow);
    EXPECT_EQ(chart.PositionCaption(), TopLeft);
    EXPECT_EQ(chart.PositionCaption2(), BottomRight);
    EXPECT_TRUE(chart.Echelle());
    EXPECT_FALSE(chart.StyleOscillo());
    EXPECT_FALSE(chart.StyleGraphique());
    EXPECT_EQ(chart.EchX(), 100);
    EXPECT_EQ(chart.EchY(), 100);
    EXPECT_EQ(chart.MargeGauche(), 32);
    EXPECT_EQ(chart.MargeDroite(), 32);
    EXPECT_EQ(chart.MargeHaute(), 32);
    EXPECT_EQ(chart.MargeBasse(), 32);
    EXPECT_EQ(chart.EpaisseurAxes(), 1);
    EXPECT_EQ(chart.NbTrace(), 1);
    EXPECT_EQ(chart.NbXDiv(), 10);
    EXPECT_EQ(chart.NbYDiv(), 10);
    EXPECT_EQ(chart.XMin(), -500);
    EXPECT_EQ(chart.YMin(), -500);
    // Comparing with TFont{} alone would still pass if the defaults of TFont changed, so the name,
    // size and colour are checked against fixed values as well.
    EXPECT_EQ(chart.Font(), TFont{});
    EXPECT_EQ(chart.Font().Name, QStringLiteral("Arial"));
    EXPECT_EQ(chart.Font().Size, 8);
    EXPECT_EQ(chart.Font().Color, clWhite);

    const TColor colors[] = {clYellow, clLime,   clAqua,   clFuchsia,
                             0x79A5FF, 0xFFA8C9, 0x88FFD9, clWhite};
    // Colours, widths and last pixels exist for each slot, whether or not it has a trace; a new
    // chart has a trace in slot 0 alone. The colour table above must have an entry for each slot.
    for (int i = 0; i < TGraphXY::TraceSlots; ++i) {
        EXPECT_EQ(chart.TraceColors(i), colors[i]) << i;
        EXPECT_EQ(chart.TraceWidths(i), 0) << i;
        EXPECT_EQ(Last(chart, i), QPoint(0, 0)) << i;
        EXPECT_EQ(chart.Traces(i) != nullptr, i == 0) << i;
    }
    EXPECT_TRUE(chart.Traces(0)->Points.empty());
    // With this attribute Qt does not erase the widget before a paint event, so the chart has to
    // cover its whole area itself.
    EXPECT_TRUE(chart.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(TGraphXYMapping, MainWindowChartsMapDataToThesePixels) {
    // The plot area starts at pixel 5 and is 599 pixels wide, for 440 units with 11 divisions and
    // 800 with 20. So X = 10 gives 13.6, rounded to 14, plus 5 = 19 in the first case, and 7.5
    // less a little, rounded to 7, plus 5 = 12 in the second.
    const struct {
        int nbXDiv;
        double x;
        int px;
    } xs[] = {{11, 0, 5},      {11, 10, 19},   {11, 20, 32},    {11, 30, 46},
              {11, 40, 59},    {11, 440, 604}, {20, 10, 12},    {20, 20, 20},
              {20, 40, 35},    {20, 800, 604}, {20, 1200, 903}, // 898.5 goes to the even 898
              {20, 400, 305},                                   // 299.5 goes to the even 300
              {20, -400, -295}};
    // Pixels grow downwards while Y grows upwards: 100 units cover 92 pixels counted up from 92. Y
    // = 45 is 41.4 pixels, rounded to 41, and 92 - 41 = 51.
    const struct {
        double y;
        int py;
    } ys[] = {{0, 92}, {45, 51}, {90, 9}, {100, 0}};

    for (int nbXDiv : {11, 20}) {
        TGraphXY chart;
        UseMainWindowSettings(chart, nbXDiv);
        for (const auto& c : xs) {
            if (c.nbXDiv != nbXDiv) {
                continue;
            }
            // The start value matches no expected pixel, so a mapping that returned true without
            // storing its result would fail.
            int px = INT_MIN;
            ASSERT_TRUE(chart.MapX(c.x, px));
            EXPECT_EQ(px, c.px) << "NbXDiv " << nbXDiv << ", X = " << c.x;
        }
        // The Y table is checked with both division counts, because the number of X divisions must
        // not move anything vertically.
        for (const auto& c : ys) {
            int py = INT_MIN;
            ASSERT_TRUE(chart.MapY(c.y, py));
            EXPECT_EQ(py, c.py) << "NbXDiv " << nbXDiv << ", Y = " << c.y;
        }
    }
}

TEST(TGraphXYMapping, ZeroDataSpanMapsNothing) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    int pixel = 1234;
    // The span is the product of scale and division count. Here the scale makes it zero for X, and
    // further down the count does so for Y; the other axis goes on mapping.
    chart.SetEchX(0);
    EXPECT_FALSE(chart.MapX(10, pixel));
    EXPECT_TRUE(chart.MapY(10, pixel));
    chart.SetEchX(40);
    chart.SetNbYDiv(0);
    // The successful MapY call above has overwritten the variable. The marker is set again to show
    // that a failed mapping leaves its output alone.
    pixel = 1234;
    EXPECT_FALSE(chart.MapY(10, pixel));
    EXPECT_EQ(pixel, 1234);
}

TEST(TGraphXYMapping, HugeValuesSaturateInsteadOfOverflowing) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    int px = 0;
    ASSERT_TRUE(chart.MapX(1e300, px));
    // The bound asks for a pixel near the int limit with the right sign, without fixing the exact
    // value at which the mapping stops.
    EXPECT_GT(px, 2000000000);
    ASSERT_TRUE(chart.MapX(-1e300, px));
    EXPECT_LT(px, -2000000000);
}

// One assignable property: its current value, and a different one.
struct Assignment {
    const char* name;
    // The current value is read from the chart when the function runs, so the table need not
    // repeat the defaults.
    std::function<void(TGraphXY&)> assignSame;
    std::function<void(TGraphXY&)> assignNew;
    std::function<bool(const TGraphXY&)> holdsNew;
};

// The getter's return type and the new value must agree on T, while Arg is deduced apart, so a
// setter may take a reference where its getter returns a value. The lambdas capture by copy
// because they outlive this call's parameters.
template <typename T, typename Arg>
Assignment Property(const char* name, T (TGraphXY::*get)() const, void (TGraphXY::*set)(Arg),
                    T newValue) {
    return {name, [=](TGraphXY& c) { (c.*set)((c.*get)()); },
            [=](TGraphXY& c) { (c.*set)(newValue); },
            [=](const TGraphXY& c) { return (c.*get)() == newValue; }};
}

// These setters also take a slot index, so Property cannot wrap them. Slot 3 has no trace in the
// test that uses this, which shows that a change to its colour or width repaints all the same.
Assignment TraceSlot(const char* name, bool color) {
    return {name,
            [=](TGraphXY& c) {
                color ? c.SetTraceColor(3, c.TraceColors(3)) : c.SetTraceWidth(3, c.TraceWidths(3));
            },
            [=](TGraphXY& c) { color ? c.SetTraceColor(3, clRed) : c.SetTraceWidth(3, 4); },
            [=](const TGraphXY& c) {
                return color ? c.TraceColors(3) == clRed : c.TraceWidths(3) == 4;
            }};
}

TEST(TGraphXYRepaint, SameValuePaintsNothingNewValuePaintsOnceAtOnce) {
    // Each new value must differ from the default, or the expected paint would not come. Font,
    // Caption and NbTrace have tests of their own below, as the first two follow other repaint
    // rules.
    const Assignment assignments[] = {
        Property("BackColor", &TGraphXY::BackColor, &TGraphXY::SetBackColor, clWhite),
        Property("Caption2", &TGraphXY::Caption2, &TGraphXY::SetCaption2, QStringLiteral("Bus")),
        Property("PositionCaption", &TGraphXY::PositionCaption, &TGraphXY::SetPositionCaption,
                 BottomCenter),
        Property("PositionCaption2", &TGraphXY::PositionCaption2, &TGraphXY::SetPositionCaption2,
                 TopRight),
        Property("Echelle", &TGraphXY::Echelle, &TGraphXY::SetEchelle, false),
        Property("StyleOscillo", &TGraphXY::StyleOscillo, &TGraphXY::SetStyleOscillo, true),
        Property("StyleGraphique", &TGraphXY::StyleGraphique, &TGraphXY::SetStyleGraphique, true),
        Property("EchX", &TGraphXY::EchX, &TGraphXY::SetEchX, 40),
        Property("EchY", &TGraphXY::EchY, &TGraphXY::SetEchY, 10),
        Property("GridColor", &TGraphXY::GridColor, &TGraphXY::SetGridColor, clWhite),
        Property("MargeBasse", &TGraphXY::MargeBasse, &TGraphXY::SetMargeBasse, 5),
        Property("MargeDroite", &TGraphXY::MargeDroite, &TGraphXY::SetMargeDroite, 5),
        Property("MargeGauche", &TGraphXY::MargeGauche, &TGraphXY::SetMargeGauche, 5),
        Property("MargeHaute", &TGraphXY::MargeHaute, &TGraphXY::SetMargeHaute, 0),
        Property("EpaisseurAxes", &TGraphXY::EpaisseurAxes, &TGraphXY::SetEpaisseurAxes, 3),
        Property("NbXDiv", &TGraphXY::NbXDiv, &TGraphXY::SetNbXDiv, 11),
        Property("NbYDiv", &TGraphXY::NbYDiv, &TGraphXY::SetNbYDiv, 4),
        Property("XMin", &TGraphXY::XMin, &TGraphXY::SetXMin, 0),
        Property("YMin", &TGraphXY::YMin, &TGraphXY::SetYMin, 0),
        Property("Color", &TGraphXY::Color, &TGraphXY::SetColor, clRed),
        Property("Indice", &TGraphXY::Indice, &TGraphXY::SetIndice, 1),
        TraceSlot("SetTraceColor", true),
        TraceSlot("SetTraceWidth", false),
    };
    for (const Assignment& a : assignments) {
        TGraphXY chart;
        // Indice can become 1 only if a second trace exists. This assignment paints too, so the
        // count is taken after it.
        chart.SetNbTrace(2);
        const long before = chart.PaintCount();
        a.assignSame(chart);
        EXPECT_EQ(chart.PaintCount(), before) << a.name;
        a.assignNew(chart);
        EXPECT_TRUE(a.holdsNew(chart)) << a.name;
        EXPECT_EQ(chart.PaintCount(), before + 1) << a.name;
        // The new value is now the current one, so assigning it again must not paint.
        a.assignNew(chart);
        EXPECT_EQ(chart.PaintCount(), before + 1) << a.name;
    }
}

TEST(TGraphXYRepaint, NewValueOnAShownChartPaintsExactlyOnce) {
    TGraphXY chart;
    // The paints caused by showing the chart have to be over before the count is taken, or they
    // would be added to the one under test.
    ShowAndSettle(chart);
    const long before = chart.PaintCount();
    chart.SetEchX(40);
    EXPECT_EQ(chart.PaintCount(), before + 1);
    // The first check shows that the setter paints before it returns; this one shows that no
    // second paint follows once events have run.
    Settle();
    EXPECT_EQ(chart.PaintCount(), before + 1);
}

TEST(TGraphXYRepaint, FontAlwaysRepaintsButItsAttributesDoNot) {
    TGraphXY chart;
    const long before = chart.PaintCount();
    // Unlike the properties in the table above, the font repaints even when it is assigned its own
    // value.
    chart.SetFont(chart.Font());
    EXPECT_EQ(chart.PaintCount(), before + 1);
    // Font() gives direct access to the stored font, so this write does not pass through SetFont
    // and nothing repaints. The size is kept, and the next SetFont paints with it.
    chart.Font().Size = 12;
    EXPECT_EQ(chart.PaintCount(), before + 1);
    TFont bold = chart.Font();
    bold.Bold = true;
    chart.SetFont(bold);
    EXPECT_EQ(chart.PaintCount(), before + 2);
    EXPECT_EQ(chart.Font(), bold);
}

TEST(TGraphXYRepaint, CaptionPaintsAtTheNextPaintCycle) {
    TGraphXY chart;
    ShowAndSettle(chart);
    const long before = chart.PaintCount();
    chart.SetCaption(QStringLiteral("SDA Esclave"));
    EXPECT_EQ(chart.Caption(), QStringLiteral("SDA Esclave"));
    // The new text can be read back at once but the paint is put off: the count moves only after
    // Settle. Assigning the same text again asks for no paint.
    EXPECT_EQ(chart.PaintCount(), before);
    Settle();
    EXPECT_EQ(chart.PaintCount(), before + 1);
    chart.SetCaption(QStringLiteral("SDA Esclave"));
    Settle();
    EXPECT_EQ(chart.PaintCount(), before + 1);
}

TEST(TGraphXYTraces, NbTraceCreatesAndDestroysUpToSevenTraces) {
    const struct {
        int start;
        int assigned;
        int count;
        int paints;
    } cases[] = {
        {1, 7, 7, 1}, {1, 8, 1, 0}, {1, 0, 0, 1},  {3, 1, 1, 1},
        {3, 3, 3, 0}, {7, 8, 7, 0}, {1, -1, 1, 0}, {1, INT_MIN, 1, 0},
    };
    for (const auto& c : cases) {
        TGraphXY chart;
        chart.SetNbTrace(c.start);
        const long before = chart.PaintCount();
        chart.SetNbTrace(c.assigned);
        EXPECT_EQ(chart.NbTrace(), c.count) << c.start << " := " << c.assigned;
        EXPECT_EQ(chart.PaintCount() - before, c.paints) << c.start << " := " << c.assigned;
        for (int i = 0; i < TGraphXY::TraceSlots; ++i) {
            // Traces occupy the slots below the count without gaps, so the last slot stays empty
            // even with seven traces.
            EXPECT_EQ(chart.Traces(i) != nullptr, i < c.count) << c.start << " := " << c.assigned;
        }
    }
}

TEST(TGraphXYTraces, ARecreatedTraceIsEmptyAndKeepsItsSlots) {
    TGraphXY chart;
    chart.SetNbTrace(3);
    chart.AddPoint(2, 1, 1);
    chart.SetTraceColor(2, clRed);
    chart.SetTraceWidth(2, 3);
    // Lowering the count destroys trace 2 with its point. Colour and width belong to the chart's
    // slots, not to the trace, so they are still there when it is created again.
    chart.SetNbTrace(1);
    chart.SetNbTrace(3);
    EXPECT_TRUE(chart.Traces(2)->Points.empty());
    EXPECT_EQ(chart.TraceColors(2), clRed);
    EXPECT_EQ(chart.TraceWidths(2), 3);
}

TEST(TGraphXYTraces, IndiceSelectsTheTraceWhoseColourColorShowsAndSets) {
    TGraphXY chart;
    long paints = chart.PaintCount();
    chart.SetIndice(1); // not below NbTrace
    chart.SetIndice(-1);
    EXPECT_EQ(chart.Indice(), 0);
    EXPECT_EQ(chart.PaintCount(), paints);

    chart.SetNbTrace(3);
    // SetNbTrace has painted, so the count starts again here. The three changes below, to Indice,
    // Color and the trace colour, add one paint each.
    paints = chart.PaintCount();
    chart.SetIndice(2);
    EXPECT_EQ(chart.Indice(), 2);
    EXPECT_EQ(chart.Color(), clAqua);
    EXPECT_EQ(chart.PaintCount(), paints + 1);

    chart.SetColor(clRed);
    EXPECT_EQ(chart.TraceColors(2), clRed);
    EXPECT_EQ(chart.TraceColors(0), clYellow);

    // Color keeps a value of its own: it takes the slot's colour when Indice changes and writes it
    // when set, but does not follow a direct change of the slot.
    chart.SetTraceColor(2, clBlue);
    EXPECT_EQ(chart.Color(), clRed);
    EXPECT_EQ(chart.TraceColors(2), clBlue);
    EXPECT_EQ(chart.PaintCount(), paints + 3);
}

TEST(TGraphXYTraces, IndicesOutsideTheTablesAreIgnored) {
    TGraphXY chart;
    chart.SetNbTrace(2);
    chart.AddPoint(1, 3, 4);
    const long paints = chart.PaintCount();
    const QImage surface = chart.Surface();

    // Indices 2 and 7 lie inside the tables but have no trace while NbTrace is 2, so the calls
    // that need a trace ignore them like the others.
    for (int i : {-1, 2, 7, 8, INT_MAX, INT_MIN}) {
        chart.AddPoint(i, 1, 1);
        chart.PlotPoint(i, 1, 1);
        chart.ClearTrace(i);
    }
    // Here 2 and 7 are left out, because colours and widths can be assigned for a slot without a
    // trace. Outside the tables, reading gives null or 0.
    for (int i : {-1, 8, INT_MAX, INT_MIN}) {
        chart.SetTraceColor(i, clRed);
        chart.SetTraceWidth(i, 5);
        EXPECT_EQ(chart.Traces(i), nullptr);
        EXPECT_EQ(chart.TraceColors(i), 0u);
        EXPECT_EQ(chart.TraceWidths(i), 0);
    }
    EXPECT_EQ(chart.PaintCount(), paints);
    EXPECT_EQ(chart.Surface(), surface);
    EXPECT_TRUE(chart.Traces(0)->Points.empty());
    // The size is asserted before the element is read, so a lost point ends the test instead of
    // reading past the end.
    ASSERT_EQ(chart.Traces(1)->Points.size(), 1u);
    EXPECT_EQ(chart.Traces(1)->Points[0].X, 3);

    chart.SetNbTrace(0); // trace 0 no longer exists either
    chart.AddPoint(0, 1, 1);
    chart.PlotPoint(0, 1, 1);
    chart.ClearTrace(0);
    EXPECT_EQ(chart.Traces(0), nullptr);
}

TEST(TGraphXYTraces, AddPointAndClearTraceDrawNothingAndKeepLastPixels) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.PlotPoint(0, 0, 45);
    chart.PlotPoint(0, 40, 45);
    const QImage drawn = chart.Surface();
    // Without this check the surface comparison below could pass on a chart where no segment had
    // been drawn.
    ASSERT_GT(CountOf(drawn, clRed), 0);
    const long paints = chart.PaintCount();

    chart.AddPoint(0, 200, 90);
    EXPECT_EQ(chart.Traces(0)->Points.size(), 3u);
    chart.ClearTrace(0);
    EXPECT_TRUE(chart.Traces(0)->Points.empty());
    EXPECT_EQ(chart.Surface(), drawn);
    // This is still the pixel of X = 40, Y = 45, the last point plotted: 54.45 is rounded to 54,
    // plus 5 = 59. The point added later at X = 200 did not move it.
    EXPECT_EQ(Last(chart, 0), QPoint(59, 51));
    EXPECT_EQ(chart.PaintCount(), paints);
}

// Each step plots one point and says whether a segment appears on the surface.
struct Step {
    double x;
    double y;
    bool draws;
};

void RunSteps(const char* name, const std::vector<Step>& steps) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const Step& s = steps[n];
        const QImage before = chart.Surface();
        chart.PlotPoint(0, s.x, s.y);
        // A segment is noticed only if it changes the surface, so a step expected to draw must
        // reach pixels that the earlier steps left in another colour.
        EXPECT_EQ(chart.Surface() != before, s.draws) << name << ", step " << n;
        int px = 0;
        int py = 0;
        chart.MapX(s.x, px);
        chart.MapY(s.y, py);
        // The pixel is recorded even when nothing is drawn and even when it lies outside the
        // frame, since the next step decides from it whether to join.
        EXPECT_EQ(Last(chart, 0), QPoint(px, py)) << name << ", step " << n;
    }
    EXPECT_EQ(chart.Traces(0)->Points.size(), steps.size()) << name;
}

// The frame runs from 5 to 604 across and from 0 to 92 down, edges included. Only the previous
// pixel decides: X = 500 falls on 686 and is still drawn to from inside, but the segment after it
// is left out. The first point of a chart has nothing to join.
TEST(TGraphXYPlotPoint, JoinsANewPointOnlyToAPreviousPixelInsideTheFrame) {
    RunSteps("first points of a new chart", {{0, 45, false}, {40, 45, true}, {80, 0, true}});
    RunSteps("previous pixel on the right edge (x0 = R)",
             {{0, 45, false}, {440, 45, true}, {400, 90, true}});
    RunSteps("previous pixel on the top edge (y0 = T)",
             {{0, 100, false}, {40, 100, true}, {80, 50, true}});
    RunSteps("leaving on the right and coming back",
             {{0, 45, false},
              {40, 45, true},
              {500, 45, true},   // beyond R, reached from inside
              {480, 20, false},  // from outside: nothing, pixel recorded
              {400, 20, false},  // from outside again
              {420, 20, true}}); // from an inside pixel
    RunSteps("leaving below the plot area", {{0, 45, false}, {40, -10, true}, {80, 45, false}});
    RunSteps("a point very far away",
             {{0, 45, false}, {40, 45, true}, {1e12, -1e12, true}, {80, 45, false}});
}

TEST(TGraphXYPlotPoint, DrawsOneSegmentFromThePreviousPixel) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.SetStyleGraphique(false);
    chart.PlotPoint(0, 0, 45);
    chart.AddPoint(0, 200, 90); // stored only: the next segment does not start here
    chart.PlotPoint(0, 40, 45);
    const QImage& s = chart.Surface();
    // The segment runs from pixel 5 to 59 on row 51 and covers its start but not its end, which
    // makes 54 pixels.
    for (int x = 5; x <= 58; ++x) {
        EXPECT_EQ(s.pixel(x, 51), ToQColor(clRed).rgb()) << x;
    }
    EXPECT_NE(s.pixel(59, 51), ToQColor(clRed).rgb()); // the end point is not covered
    // Counting the whole surface also shows that no other segment was drawn, such as one from the
    // stored point at X = 200.
    EXPECT_EQ(CountOf(s, clRed), 54);
}

TEST(TGraphXYPlotPoint, ContinuesFromTheLastPaintedPoint) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.AddPoint(0, 0, 45);
    chart.AddPoint(0, 40, 45);
    chart.Repaint();
    // Painting a trace records the pixel of its last point, so PlotPoint can go on from points
    // that were only added.
    EXPECT_EQ(Last(chart, 0), QPoint(59, 51));
    const int painted = CountOf(chart.Surface(), clRed);
    chart.PlotPoint(0, 80, 45); // from x = 59 up to 114
    // The new segment covers pixels 59 to 113, which is 55. Pixel 59 was the uncovered end of the
    // painted segment, so none is counted twice.
    EXPECT_EQ(CountOf(chart.Surface(), clRed), painted + 55);
}

// The run start: ClearTrace, an immediate repaint, then the new waveform. Its first point must
// not be joined to where the old waveform ended, although that pixel lies inside the frame.
TEST(TGraphXYPlotPoint, FirstPointAfterPaintingAnEmptyTraceDrawsNothing) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.PlotPoint(0, 0, 45);
    chart.PlotPoint(0, 200, 45);
    chart.ClearTrace(0);
    chart.Repaint();
    EXPECT_EQ(Last(chart, 0), QPoint(277, 51)); // left alone by the paint
    EXPECT_EQ(CountOf(chart.Surface(), clRed), 0);

    chart.PlotPoint(0, 0, 90);
    // The recorded pixel is still the old one at 277, so it cannot tell by itself that the
    // waveform is new; painting the empty trace is what keeps this point from being joined.
    EXPECT_EQ(CountOf(chart.Surface(), clRed), 0);
    chart.PlotPoint(0, 40, 90);
    // The second point joins the first as usual, again covering pixels 5 to 58.
    EXPECT_EQ(CountOf(chart.Surface(), clRed), 54);
}

TEST(TGraphXYPlotPoint, ZeroDataSpanStoresThePointAndDrawsNothing) {
    TGraphXY chart;
    UseMainWindowSettings(chart);
    chart.PlotPoint(0, 0, 45);
    chart.SetEchY(0);
    // The image is taken after SetEchY, because that assignment repaints the chart.
    const QImage surface = chart.Surface();
    chart.PlotPoint(0, 40, 45);
    chart.PlotPoint(0, 80, 45);
    EXPECT_EQ(chart.Surface(), surface);
    EXPECT_EQ(chart.Traces(0)->Points.size(), 3u);
    // A point that maps to no pixel leaves the recorded one alone, so this is still the first
    // point, plotted while the span was not zero.
    EXPECT_EQ(Last(chart, 0), QPoint(5, 51));
}

} // namespace
