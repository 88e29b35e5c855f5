// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' drawing against the reference, the drawing as it was first written (a QPainter
// for every wide segment and text, the 80-bit mapping for every point, every division drawn):
// random segments, random charts and random values must give the same pixels.
#include "graphxy/GraphXY.h"
#include "graphxy/Mapping.h"
#include "reference/ReferenceDrawing.h"
#include "support/MainWindowChart.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Random = std::mt19937;

// Both bounds are inclusive and low must not exceed high. The tests seed the generator with
// constants, so a failing trial comes back on the next run, but another standard library may turn
// the same seed into other numbers.
int Between(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// True once in n calls on average; n must be at least 1, and OneIn(random, 1) is true on each
// call.
bool OneIn(Random& random, int n) {
    return Between(random, 1, n) == 1;
}

TColor AnyColor(Random& random) {
    return static_cast<TColor>(Between(random, 0, 0xFFFFFF));
}

// A coordinate near the image (most of the time), at its edges, or far away.
int Coordinate(Random& random, int size) {
    // Cases 0 to 3 take one draw in ten each and the default takes the other six. Case 1 spans
    // size - 4 to size + 3, so it meets both the last pixel (size - 1) and the first one outside
    // (size).
    switch (Between(random, 0, 9)) {
    case 0:
        return Between(random, -3, 3);
    case 1:
        return size + Between(random, -4, 3);
    case 2:
        return Between(random, -100000, 100000);
    case 3:
        // The offset goes inwards from either limit, so the addition itself cannot overflow.
        return OneIn(random, 2) ? INT_MAX - Between(random, 0, 5) : INT_MIN + Between(random, 0, 5);
    default:
        return Between(random, -10, size + 10);
    }
}

// Where the program's drawing and the reference differ, as a message.
std::string FirstDifference(const QImage& actual, const QImage& expected) {
    // The sizes come first because the scan below reads both images with the dimensions of one.
    // The callers stream this function's result into an assertion, so the slow scan runs just when
    // that assertion has failed.
    if (actual.size() != expected.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "same";
}

// Every pixel that changed lies inside what the canvas reported as changed.
void ExpectChangesReported(const QImage& before, const QImage& after,
                           const std::vector<QRect>& reported) {
    // The check goes one way: a reported rectangle may cover pixels that kept their colour, but a
    // changed pixel needs at least one rectangle over it. Both images must have the same size.
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) {
                continue;
            }
            bool inside = false;
            for (const QRect& r : reported) {
                inside = inside || r.contains(x, y);
            }
            // A failed ASSERT leaves this helper but not the test that called it, which goes on
            // with its next trial.
            ASSERT_TRUE(inside) << "unreported change at " << x << "," << y;
        }
    }
}

TEST(DrawingAgainstReference, SegmentsOfEveryWidthInEveryDirectionAndNearEveryEdge) {
    Random random(20261215);
    const QSize sizes[] = {{97, 61}, {609, 97}, {40, 700}, {1500, 90}};
    for (int trial = 0; trial < 1200; ++trial) {
        // The sizes take turns, so each shape (small, wide, tall, very wide and low) gets 300 of
        // the 1200 trials.
        const QSize size = sizes[trial % 4];
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(ToQColor(AnyColor(random)));
        // A deep copy gives each canvas its own pixels over the same background.
        QImage actual = expected.copy();
        reference::Canvas old(&expected);
        std::vector<QRect> reported;
        // The lambda keeps a reference to the list, which is declared before the canvas and so
        // outlives it.
        TCanvas canvas(&actual, [&](const QRect& r) { reported.push_back(r); });
        const QImage before = actual.copy();
        std::string drawn;
        // Eight segments pile up on one image before the pixels are compared, so how a segment
        // covers earlier ones is tested too.
        for (int n = 0; n < 8; ++n) {
            const TPen pen{AnyColor(random), Between(random, 0, 5),
                           OneIn(random, 4) ? TPenStyle::Dot : TPenStyle::Solid};
            // The compiler may evaluate the two arguments in either order, so builds can differ in
            // which draw becomes x. Both canvases receive the finished point, so the comparison is
            // unaffected.
            QPoint from(Coordinate(random, size.width()), Coordinate(random, size.height()));
            QPoint to(Coordinate(random, size.width()), Coordinate(random, size.height()));
            // Short segments as traces draw them, in every direction.
            if (OneIn(random, 2)) {
                // The start may lie at the int limit, where adding in int would overflow. The sum
                // is made in 64 bits and clamped: INT_MAX - 2 plus 5 gives INT_MAX.
                const auto near = [](int at, int by) {
                    return static_cast<int>(
                        std::clamp<long long>(static_cast<long long>(at) + by, INT_MIN, INT_MAX));
                };
                // Half of the vertical offsets are divided by 30, which truncates them to -3 to 3.
                // Those from -29 to 29 become 0, so exactly horizontal segments are common.
                to = QPoint(near(from.x(), Between(random, -6, 6)),
                            near(from.y(), Between(random, -90, 90) / (OneIn(random, 2) ? 1 : 30)));
            }
            old.Pen = pen;
            canvas.Pen = pen;
            old.MoveTo(from.x(), from.y());
            old.LineTo(to.x(), to.y());
            canvas.MoveTo(from.x(), from.y());
            canvas.LineTo(to.x(), to.y());
            drawn += " w" + std::to_string(pen.Width) + " (" + std::to_string(from.x()) + "," +
                     std::to_string(from.y()) + ")-(" + std::to_string(to.x()) + "," +
                     std::to_string(to.y()) + ")";
            // The pen position is compared after each segment, because the pixels are not looked
            // at until all eight are drawn.
            ASSERT_EQ(canvas.PenPos(), old.PenPos());
        }
        ASSERT_TRUE(actual == expected) << FirstDifference(actual, expected) << " after" << drawn
                                        << " on " << size.width() << "x" << size.height();
        ExpectChangesReported(before, actual, reported);
    }
}

TEST(DrawingAgainstReference, RectanglesAndTextsAnywhere) {
    Random random(7);
    for (int trial = 0; trial < 300; ++trial) {
        QImage expected(120, 80, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QImage actual = expected.copy();
        reference::Canvas old(&expected);
        TCanvas canvas(&actual);
        const TColor pen = AnyColor(random);
        const TColor brush = AnyColor(random);
        old.Pen.Color = canvas.Pen.Color = pen;
        old.BrushColor = canvas.BrushColor = brush;
        // The corners are not sorted, so x1 may lie right of x2 and y1 below y2, and a side may
        // sit at the int limits.
        const int x1 = Coordinate(random, 120);
        const int y1 = Coordinate(random, 80);
        const int x2 = Coordinate(random, 120);
        const int y2 = Coordinate(random, 80);
        old.Rectangle(x1, y1, x2, y2);
        canvas.Rectangle(x1, y1, x2, y2);
        TFont font;
        font.Size = Between(random, 6, 14);
        font.Bold = OneIn(random, 2);
        font.Color = AnyColor(random);
        old.Font = canvas.Font = font;
        // Texts stay within the int range in the reference, which does not saturate.
        const int tx = Between(random, -200, 200);
        const int ty = Between(random, -60, 120);
        // The number gives texts of varying length, some with a minus sign, from "0ACK" to
        // "-100000ACK".
        const QString text = QString::number(Between(random, -100000, 100000)) + "ACK";
        old.TextOut(tx, ty, text);
        canvas.TextOut(tx, ty, text);
        ASSERT_TRUE(actual == expected)
            << FirstDifference(actual, expected) << " at trial " << trial;
        // TextOut may move the pen and TextWidth draws nothing, so neither result would show in
        // the pixel comparison above.
        EXPECT_EQ(canvas.PenPos(), old.PenPos());
        EXPECT_EQ(canvas.TextWidth(text), old.TextWidth(text));
    }
}

// A chart with random properties and traces, sized so that its scale values and captions
// often fall inside it.
void Randomise(TGraphXY& chart, Random& random) {
    chart.SetWidth(Between(random, 40, 520));
    chart.SetHeight(Between(random, 30, 260));
    // One margin in eight may be negative or larger than the chart. The ordinary ones can also
    // leave no plot area: a width of 40 with margins of 30 and 30 gives -20 pixels.
    const auto margin = [&] {
        return OneIn(random, 8) ? Between(random, -40, 300) : Between(random, 0, 45);
    };
    chart.SetMargeGauche(margin());
    chart.SetMargeDroite(margin());
    chart.SetMargeHaute(margin());
    chart.SetMargeBasse(margin());
    chart.SetBackColor(AnyColor(random));
    chart.SetGridColor(AnyColor(random));
    // One count in six lies between -2 and 2, which includes zero and negative counts.
    const auto divisions = [&] {
        switch (Between(random, 0, 5)) {
        case 0:
            return Between(random, -2, 2);
        case 1:
            return Between(random, 300, 2500); // more divisions than pixels
        default:
            return Between(random, 3, 25);
        }
    };
    chart.SetNbXDiv(divisions());
    chart.SetNbYDiv(divisions());
    // One scale in six is zero or negative, giving an axis with no data span or one whose values
    // run backwards.
    chart.SetEchX(OneIn(random, 6) ? Between(random, -300, 0) : Between(random, 1, 300000));
    chart.SetEchY(OneIn(random, 6) ? Between(random, -300, 0) : Between(random, 1, 300));
    chart.SetXMin(Between(random, -100000, 100000));
    chart.SetYMin(Between(random, -1000, 1000));
    chart.SetEchelle(!OneIn(random, 4));
    chart.SetStyleOscillo(OneIn(random, 2));
    chart.SetStyleGraphique(OneIn(random, 2));
    chart.SetEpaisseurAxes(Between(random, 0, 4));
    TFont font;
    font.Size = Between(random, 6, 12);
    font.Bold = OneIn(random, 3);
    font.Color = AnyColor(random);
    chart.SetFont(font);
    const QString captions[] = {QString(), QStringLiteral("SCL"), QStringLiteral("SDA Résultant")};
    chart.SetCaption(captions[Between(random, 0, 2)]);
    chart.SetCaption2(captions[Between(random, 0, 2)]);
    // The cast relies on the positions being numbered from 0 to 5. Both captions may draw the same
    // position.
    chart.SetPositionCaption(static_cast<TPositionCaption>(Between(random, 0, 5)));
    chart.SetPositionCaption2(static_cast<TPositionCaption>(Between(random, 0, 5)));
    // The traces must exist before the loop fills them, since AddPoint ignores an index that has
    // no trace.
    chart.SetNbTrace(Between(random, 1, 3));
    // The data span of an axis is its division count times the units per division: 10 divisions of
    // 40 span 400. It can be zero or negative here, and the steps below then stand still or go
    // backwards.
    const long long spanX = static_cast<long long>(chart.NbXDiv()) * chart.EchX();
    const long long spanY = static_cast<long long>(chart.NbYDiv()) * chart.EchY();
    for (int i = 0; i < chart.NbTrace(); ++i) {
        chart.SetTraceColor(i, AnyColor(random));
        chart.SetTraceWidth(i, Between(random, 0, 5));
        const int points = Between(random, 0, 400);
        double x = chart.XMin();
        double y = chart.YMin();
        for (int n = 0; n < points; ++n) {
            // Mostly inside the plot area, sometimes out, sometimes many points per pixel.
            const double stepX = static_cast<double>(spanX) / Between(random, 20, 4000);
            // One point in twenty goes back by 1 to 50 steps, so x is not sorted within a trace.
            x += OneIn(random, 20) ? -stepX * Between(random, 1, 50) : stepX;
            // Y keeps its value for about two points in three, which gives flat runs with sudden
            // jumps, some of them past the top or bottom of the plot area.
            if (OneIn(random, 3)) {
                y = chart.YMin() + static_cast<double>(spanY) * Between(random, -20, 120) / 100.0;
            }
            // Rounding applies to the stored point alone; the running x keeps its fraction, so the
            // following steps are not shifted.
            chart.AddPoint(i, OneIn(random, 5) ? std::round(x) : x, y);
        }
    }
}

TEST(DrawingAgainstReference, WholeChartsWithAnyPropertiesAndTraces) {
    Random random(1515);
    for (int trial = 0; trial < 250; ++trial) {
        TGraphXY chart;
        Randomise(chart, random);
        // The reference paints on a copy of the surface, so it has the right size and format and
        // starts from the same pixels.
        QImage expected = chart.Surface().copy();
        reference::Paint(chart, expected);
        // AddPoint only stores, so the points added last are not on the surface until this
        // repaint.
        chart.Repaint();
        ASSERT_TRUE(chart.Surface() == expected)
            << FirstDifference(chart.Surface(), expected) << " at trial " << trial << ": "
            << chart.Width() << "x" << chart.Height() << ", divisions " << chart.NbXDiv() << " x "
            << chart.NbYDiv() << ", margins " << chart.MargeGauche() << " " << chart.MargeDroite()
            << " " << chart.MargeHaute() << " " << chart.MargeBasse();
    }
}

// Past one division per pixel, every count draws the same lines and ticks: a count of
// INT_MAX gives the picture of a count just above the width, which the reference can draw.
// Traces sampled from one point per pixel to hundreds, as a long run plots them: the points
// passed over on a crowded pixel, and the pixels learnt at once after a crowded one, must
// give the reference's pixels, on ties (whole data units) and between them.
TEST(DrawingAgainstReference, DenseTracesFromSparseToHundredsOfPointsPerPixel) {
    struct Case {
        int PointsPerUnit;
        double Offset;
    };
    // With 20 divisions, 800 units share 599 pixels. One point per unit is thus about 1.3 points
    // per pixel, and 400 per unit is about 534.
    const Case cases[] = {{1, 0.0}, {2, 0.0}, {3, 0.25}, {7, 0.5}, {50, 0.0}, {400, 0.125}};
    for (const Case& c : cases) {
        for (int width : {1, 3}) {
            TGraphXY chart;
            UseMainWindowSettings(chart, 20);
            chart.SetNbTrace(2);
            chart.SetTraceWidth(0, width);
            chart.SetTraceWidth(1, width);
            // The points fill the whole width of 800 units; the densest case stores 320000 of them
            // in each trace.
            const int points = 800 * c.PointsPerUnit;
            for (int n = 0; n < points; ++n) {
                // X is computed from n rather than summed up, so rounding errors do not build up
                // along the trace. At one point per unit, x = 400 falls on the tie of 299.5
                // pixels.
                const double x = c.Offset + static_cast<double>(n) / c.PointsPerUnit;
                // A clock on trace 0; a slow ramp on trace 1, crowding on both axes at once.
                chart.AddPoint(0, x, static_cast<long>(x / 40) % 2 == 0 ? 0.0 : 90.0);
                // The ramp climbs from 0 towards 100 and drops back every 100 units, so it also
                // gives a steep falling segment.
                chart.AddPoint(1, x, std::fmod(x, 100.0));
            }
            QImage expected = chart.Surface().copy();
            reference::Paint(chart, expected);
            chart.Repaint();
            ASSERT_TRUE(chart.Surface() == expected)
                << FirstDifference(chart.Surface(), expected) << " at " << c.PointsPerUnit
                << " points per unit, pen " << width;
        }
    }
}

TEST(DrawingAgainstReference, DivisionCountsUpToTheIntLimitDrawWhatTheReferenceDraws) {
    const struct {
        bool oscillo;
        int axes;
    } styles[] = {{false, 1}, {true, 1}, {true, 3}};
    for (const auto& style : styles) {
        TGraphXY chart;
        chart.SetWidth(609);
        chart.SetHeight(97);
        for (auto set :
             {&TGraphXY::SetMargeGauche, &TGraphXY::SetMargeDroite, &TGraphXY::SetMargeBasse}) {
            (chart.*set)(5);
        }
        chart.SetMargeHaute(0);
        chart.SetBackColor(clWhite);
        chart.SetGridColor(clRed);
        chart.SetStyleGraphique(true);
        chart.SetStyleOscillo(style.oscillo);
        chart.SetEpaisseurAxes(style.axes);
        // The plot area is 599 by 92 pixels, so 1200 and 200 divisions lie about half a pixel
        // apart. The reference has to paint with these counts, before they are raised, because it
        // draws each division in turn.
        chart.SetNbXDiv(1200);
        chart.SetNbYDiv(200);
        QImage expected = chart.Surface().copy();
        reference::Paint(chart, expected);
        // Each of these setters repaints at once, so no Repaint call is needed; the comparison
        // sees the picture left by the second one.
        chart.SetNbXDiv(INT_MAX);
        chart.SetNbYDiv(INT_MAX);
        EXPECT_TRUE(chart.Surface() == expected) << FirstDifference(chart.Surface(), expected);
    }
}

// Many scale values share each pixel of the scale; among them the numbers change length (at
// -1000/-999, -100/-99, -10/-9, -1/0, 9/10, ...), which changes what shows of the earlier ones.
TEST(DrawingAgainstReference, ScaleValuesSharingAPixelAcrossEveryChangeOfLength) {
    // The plot area is 80 by 40 pixels for 1000 and 700 divisions, so about 12 values share a
    // pixel across and 17 share one down.
    for (int scale : {1, 3, -1, -7}) {
        TGraphXY chart;
        chart.SetWidth(160);
        chart.SetHeight(120);
        for (auto set : {&TGraphXY::SetMargeGauche, &TGraphXY::SetMargeDroite,
                         &TGraphXY::SetMargeHaute, &TGraphXY::SetMargeBasse}) {
            (chart.*set)(40);
        }
        chart.SetBackColor(clWhite);
        TFont font = chart.Font();
        // A new chart's font is white and would not show on the white background, so the scale
        // values would go unchecked.
        font.Color = clBlack;
        chart.SetFont(font);
        chart.SetNbXDiv(1000);
        chart.SetNbYDiv(700);
        chart.SetEchX(scale);
        chart.SetEchY(-scale);
        // Each axis starts on the side from which its values run towards zero. With a scale of 3,
        // X goes from -1005 up to 1995 and Y from 120 down to -1980.
        chart.SetXMin(scale > 0 ? -1005 : 1005);
        chart.SetYMin(scale > 0 ? 120 : -120);
        QImage expected = chart.Surface().copy();
        reference::Paint(chart, expected);
        chart.Repaint();
        EXPECT_TRUE(chart.Surface() == expected)
            << FirstDifference(chart.Surface(), expected) << " with scale " << scale;
    }
}

TEST(DrawingAgainstReference, MappingGivesThe80BitPixelForEveryValue) {
    Random random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 2000; ++trial) {
        // The pixel span may be zero or negative, as when margins exceed the chart.
        const long long pixels = Between(random, -50, 2000);
        // One span in four is multiplied by up to 2000000, which reaches 2000000000, close to the
        // int limit. The product is made in 64 bits, and it may be zero.
        const long long data = static_cast<long long>(Between(random, -1000, 1000)) *
                               (OneIn(random, 4) ? Between(random, 1, 2000000) : 1);
        const int min = Between(random, -100000, 100000);
        const TAxisMapping mapping(Between(random, -50, 50), OneIn(random, 2) ? 1 : -1, pixels,
                                   data, min);
        for (int n = 0; n < 50; ++n) {
            double v = 0;
            switch (Between(random, 0, 4)) {
            case 0: // a tie: the exact quotient is a half-integer
                // Solving for v makes (v - min) * pixels / data come to k + 0.5: with 599 pixels,
                // 800 units and k = 299, v is min + 400. A pixel span of zero is replaced by 1 to
                // avoid dividing by it.
                v = min + (Between(random, -3000, 3000) + 0.5) * static_cast<double>(data) /
                              static_cast<double>(pixels == 0 ? 1 : pixels);
                break;
            case 1:
                v = min + Between(random, -4000, 4000);
                break;
            case 2:
                // This spreads the values from 0.9 spans before the minimum to 2.1 spans after it,
                // so many lie outside the axis.
                v = min + (unit(random) - 0.3) * 3 * static_cast<double>(data);
                break;
            case 3:
                v = (unit(random) - 0.5) * 1e300;
                break;
            default:
                // The middle of the span is a tie when the pixel count is odd (599 gives 299.5).
                // The nearest double towards zero lies just beside it, where a slightly inexact
                // quotient would round to the wrong pixel.
                v = std::nextafter(min + static_cast<double>(data) / 2, 0.0);
            }
            int fast = 0;
            int exact = 0;
            const bool mapped = mapping.Map(v, fast);
            // Both ways must agree on whether there is a pixel at all; the pixels are compared
            // only when there is one.
            ASSERT_EQ(mapped, mapping.MapExtended(v, exact));
            if (mapped) {
                ASSERT_EQ(fast, exact)
                    << "v = " << v << ", pixels " << pixels << ", data " << data << ", min " << min;
            }
        }
    }
}

} // namespace
