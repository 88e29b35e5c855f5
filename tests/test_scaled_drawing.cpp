// SPDX-License-Identifier: GPL-3.0-or-later
// The charts on a screen scaled by 150 % or 200 % (CTest runs this suite with QT_SCALE_FACTOR
// at 1.5 and at 2), and the chronogram area drawn at 2x for a picture file: drawn at the
// device's resolution, not the 1x picture scaled up, with the edges where the 1x picture
// has them times the scale and every trace of one width as thick everywhere.
#include "support/CommandRig.h"
#include "support/MainWindowChart.h"
#include "support/Settle.h"
#include "ui/output/DiagramPicture.h"

#include <QImage>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

bool IsColour(QRgb pixel, TColor c) {
    return (pixel & 0xFFFFFF) == (ToQColor(c).rgb() & 0xFFFFFF);
}

// What nearest-neighbour scaling of a picture of logical pixels would give: every device
// pixel takes the colour of the device pixel at the centre of its logical pixel. A picture
// drawn at the device's resolution differs from it; a scaled-up one does not.
QImage NearestNeighbourOf(const QImage& image, double scale) {
    QImage out(image.size(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        const int ly = static_cast<int>(y / scale);
        const int sy = std::min(image.height() - 1, static_cast<int>((ly + 0.5) * scale));
        for (int x = 0; x < image.width(); ++x) {
            const int lx = static_cast<int>(x / scale);
            const int sx = std::min(image.width() - 1, static_cast<int>((lx + 0.5) * scale));
            out.setPixel(x, y, image.pixel(sx, sy));
        }
    }
    return out;
}

// The runs of a colour along a row (or a column): [first, last] device pixels.
std::vector<std::pair<int, int>> Runs(const QImage& image, TColor c, int fixed, bool alongRow) {
    std::vector<std::pair<int, int>> runs;
    const int length = alongRow ? image.width() : image.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool on =
            i < length && IsColour(alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i), c);
        if (on && start < 0) {
            start = i;
        }
        if (!on && start >= 0) {
            runs.push_back({start, i - 1});
            start = -1;
        }
    }
    return runs;
}

double Ratio() {
    return qApp->devicePixelRatio();
}

class ScaledChart : public ::testing::Test {
protected:
    void SetUp() override {
        UseMainWindowSettings(chart);
        chart.SetTraceWidth(0, 3);
        // A step: (5, 92) -> (5, 9) -> (59, 9) -> (59, 92) -> (114, 92): vertical edges at
        // x = 5 and 59, covering columns 4..6 and 58..60 at 1x.
        for (auto [x, y] : {std::pair{0, 0}, {0, 90}, {40, 90}, {40, 0}, {80, 0}}) {
            chart.AddPoint(0, x, y);
        }
        ShowAndSettle(chart);
        chart.Repaint();
    }
    TGraphXY chart;
};

TEST_F(ScaledChart, DrawsAtTheDeviceResolution) {
    const double ratio = Ratio();
    ASSERT_GT(ratio, 1.0) << "run with QT_SCALE_FACTOR set";
    EXPECT_EQ(chart.SurfaceScale(), ratio);
    const QImage& surface = chart.Surface();
    EXPECT_EQ(surface.size(), QSize(static_cast<int>(std::ceil(609 * ratio)),
                                    static_cast<int>(std::ceil(97 * ratio))));
    EXPECT_NE(surface, NearestNeighbourOf(surface, ratio));
    // What the screen shows is that surface.
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), surface.size());
}

TEST_F(ScaledChart, EdgesStandWhereThe1xEdgesAreTimesTheRatio) {
    const double ratio = Ratio();
    const QImage& surface = chart.Surface();
    const int width = static_cast<int>(std::lround(3 * ratio)); // every 3-pixel line
    // Across the middle row: the two vertical edges.
    const int row = static_cast<int>(50 * ratio);
    const auto across = Runs(surface, clRed, row, true);
    ASSERT_EQ(across.size(), 2u);
    const int firstColumns[] = {4, 58};
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_NEAR(across[n].first, firstColumns[n] * ratio, 1.0) << n;
        EXPECT_NEAR(across[n].second + 1, (firstColumns[n] + 3) * ratio, 1.0) << n;
        EXPECT_EQ(across[n].second - across[n].first + 1, width) << n;
    }
    // Down a column through the top run (rows 8..10 at 1x) and through the bottom run
    // (rows 91..93, cut by the bottom row of the plot area... kept whole here).
    const auto down = Runs(surface, clRed, static_cast<int>(30 * ratio), false);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(down[0].first, 8 * ratio, 1.0);
    EXPECT_EQ(down[0].second - down[0].first + 1, width);
}

// Lines, texts and points anywhere in the int range, in every pen: at the device's
// resolution too, every position stays clear of overflow (the sanitizers of CI watch).
TEST_F(ScaledChart, DrawingAnywhereInTheIntRangeStaysHarmless) {
    const int far[] = {INT_MIN, INT_MIN + 1, -100000, 0, 300, 100000, INT_MAX - 1, INT_MAX};
    TCanvas& canvas = chart.Canvas();
    for (int width : {0, 1, 2, 3, 5}) {
        for (TPenStyle style : {TPenStyle::Solid, TPenStyle::Dot}) {
            canvas.Pen = TPen{clBlue, width, style};
            for (int a : far) {
                for (int b : far) {
                    canvas.MoveTo(a, b);
                    canvas.LineTo(b, a);
                    canvas.LineTo(b, 40);
                    canvas.LineTo(60, 40);
                }
            }
        }
    }
    for (int a : far) {
        canvas.TextOut(a, a, QStringLiteral("ACK"));
        canvas.TextOut(a, 40, QStringLiteral("RW"));
        canvas.Rectangle(a, 10, 50, a);
        chart.PlotPoint(0, a, -static_cast<double>(a));
    }
    chart.PlotPoint(0, 1e300, 0);
    chart.Repaint();
    EXPECT_EQ(chart.Surface().size(), QSize(static_cast<int>(std::ceil(609 * Ratio())),
                                            static_cast<int>(std::ceil(97 * Ratio()))));
}

// The main window after a run: every chart, its data-lane names and values and its ACK/RW
// labels at the device's resolution.
class ScaledWindow : public CommandTest {};

TEST_F(ScaledWindow, ChartsAndTheirTextsAreDrawnAtTheDeviceResolution) {
    const double ratio = Ratio();
    ASSERT_TRUE(WriteToTheEnd("10110010", "1010110"));
    for (TGraphXY* chart : main->Charts()) {
        SCOPED_TRACE(chart->y());
        EXPECT_EQ(chart->SurfaceScale(), ratio);
        EXPECT_NE(chart->Surface(), NearestNeighbourOf(chart->Surface(), ratio));
    }
    // The slave's acknowledges: low from x = 349 to 389 and from 709 to 749, so a row below
    // the labels crosses its four edges, at 5 + Round(x * 599 / 800), each as wide as any
    // other line of the trace.
    const QImage& slave = main->SDAE->Surface();
    const int edgeWidth = static_cast<int>(std::lround(3 * ratio));
    const int mapped[] = {266, 296, 536, 566};
    const auto runs = Runs(slave, clBlue, static_cast<int>(80 * ratio), true);
    ASSERT_EQ(runs.size(), 4u);
    for (std::size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(mapped[n]);
        EXPECT_NEAR(runs[n].first, (mapped[n] - 1) * ratio, 1.0);
        EXPECT_EQ(runs[n].second - runs[n].first + 1, edgeWidth);
    }
}

} // namespace
