// SPDX-License-Identifier: GPL-3.0-or-later
// TGraphXY as a widget: its persistent surface between rebuilds, what it asks Qt to repaint,
// resizing, and the mouse signals.
#include "graphxy/GraphXY.h"
#include "support/MainWindowChart.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

namespace {

int CountOf(const QImage& image, TColor c) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == ToQColor(c).rgb() ? 1 : 0;
        }
    }
    return count;
}

// Writes a label on the chart's canvas, as the annotations do; returns its box.
QRect WriteLabel(TGraphXY& chart) {
    TCanvas& canvas = chart.Canvas();
    canvas.Font.Color = clBlue;
    canvas.BrushColor = clWhite;
    canvas.TextOut(100, 40, QStringLiteral("ACK"));
    return QRect(100, 40, canvas.TextWidth(QStringLiteral("ACK")),
                 canvas.TextHeight(QStringLiteral("ACK")));
}

// Records the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        }
        return false;
    }
};

class CountingParent : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(TGraphXYSurface, CanvasDrawingStaysUntilTheNextRebuild) {
    TGraphXY chart;
    chart.SetBackColor(clWhite);
    ShowAndSettle(chart);
    const long rebuilds = chart.PaintCount();

    WriteLabel(chart);
    const int labelPixels = CountOf(chart.Surface(), clBlue);
    ASSERT_GT(labelPixels, 0);
    chart.update(); // the whole chart shown again, as when it is uncovered
    Settle();
    EXPECT_EQ(chart.PaintCount(), rebuilds);
    EXPECT_EQ(CountOf(chart.Surface(), clBlue), labelPixels);
    EXPECT_EQ(CountOf(chart.grab().toImage(), clBlue), labelPixels); // what the screen shows

    chart.Repaint();
    EXPECT_EQ(chart.PaintCount(), rebuilds + 1);
    EXPECT_EQ(CountOf(chart.Surface(), clBlue), 0);
    EXPECT_EQ(CountOf(chart.grab().toImage(), clBlue), 0);
}

TEST(TGraphXYSurface, InvalidateRebuildsOnceAtTheNextPaintCycle) {
    TGraphXY chart;
    ShowAndSettle(chart);
    const long rebuilds = chart.PaintCount();
    chart.Invalidate();
    chart.Invalidate();
    EXPECT_EQ(chart.PaintCount(), rebuilds);
    Settle();
    EXPECT_EQ(chart.PaintCount(), rebuilds + 1);
    chart.update();
    Settle();
    EXPECT_EQ(chart.PaintCount(), rebuilds + 1);
}

TEST(TGraphXYSurface, CanvasDrawingUpdatesOnlyTheTouchedPart) {
    TGraphXY chart;
    chart.SetBackColor(clWhite);
    chart.SetXMin(0);
    chart.SetYMin(0);
    ShowAndSettle(chart);
    PaintRecorder recorder;
    chart.installEventFilter(&recorder);

    const QRect label = WriteLabel(chart);
    Settle();
    ASSERT_FALSE(recorder.rects.empty());
    for (const QRect& r : recorder.rects) {
        EXPECT_TRUE(label.adjusted(-2, -2, 2, 2).contains(r));
    }

    recorder.rects.clear();
    chart.PlotPoint(0, 0, 0);
    chart.PlotPoint(0, 100, 100); // (32, 288) to (57, 263)
    Settle();
    ASSERT_FALSE(recorder.rects.empty());
    for (const QRect& r : recorder.rects) {
        EXPECT_TRUE(QRect(QPoint(30, 260), QPoint(60, 290)).contains(r));
    }
    chart.removeEventFilter(&recorder);
}

// A waveform drawn sample by sample with a wide pen: each sample asks the screen to update
// just the pixels it changed, so the updates of consecutive samples never overlap (the X
// display would otherwise wait for the previous update to reach the server).
TEST(TGraphXYSurface, ConsecutiveSamplesUpdateDisjointRegions) {
    TGraphXY chart;
    chart.SetBackColor(clWhite);
    chart.SetXMin(0);
    chart.SetYMin(0);
    chart.SetTraceColor(0, clRed);
    chart.SetTraceWidth(0, 3);
    ShowAndSettle(chart);
    class RegionRecorder : public QObject {
    public:
        std::vector<QRegion> regions;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                regions.push_back(static_cast<QPaintEvent*>(event)->region());
            }
            return false;
        }
    } recorder;
    chart.installEventFilter(&recorder);
    std::vector<QRegion> perSample;
    for (int sample = 0; sample < 120; ++sample) {
        const double level = (sample / 40) % 2 == 0 ? 0 : 300;
        chart.PlotPoint(0, sample * 4, level); // about one pixel per sample
        if (sample % 40 == 0 && sample > 0) {
            chart.PlotPoint(0, sample * 4, 300 - level); // the edge, as a tick draws it
        }
        Settle();
        QRegion region;
        for (const QRegion& r : recorder.regions) {
            region += r;
        }
        recorder.regions.clear();
        perSample.push_back(region);
    }
    chart.removeEventFilter(&recorder);
    for (std::size_t n = 2; n < perSample.size(); ++n) {
        EXPECT_FALSE(perSample[n].isEmpty()) << n;
        EXPECT_TRUE(perSample[n].intersected(perSample[n - 1]).isEmpty())
            << "samples " << n - 1 << " and " << n;
    }
}

TEST(TGraphXYSurface, TheChartsOwnUpdatesNeverRepaintItsParent) {
    CountingParent parent;
    parent.resize(400, 400);
    auto* chart = new TGraphXY(&parent);
    chart->move(10, 10);
    ShowAndSettle(parent);
    const int parentPaints = parent.paints;

    chart->PlotPoint(0, 0, 0);
    chart->PlotPoint(0, 100, 100);
    WriteLabel(*chart);
    chart->Repaint();
    chart->Invalidate();
    chart->SetEchX(50);
    Settle();
    EXPECT_EQ(parent.paints, parentPaints);
}

TEST(TGraphXYSurface, ResizingRemakesTheSurfaceAndRebuildsItAtTheNextPaint) {
    TGraphXY chart;
    const long rebuilds = chart.PaintCount();
    chart.SetWidth(200);
    EXPECT_EQ(chart.Width(), 200);
    EXPECT_EQ(chart.Surface().size(), QSize(200, 320));
    EXPECT_EQ(chart.Surface().pixel(199, 319), ToQColor(clNavy).rgb());
    EXPECT_EQ(chart.PaintCount(), rebuilds);

    chart.resize(150, 100); // as a layout would
    chart.Canvas();
    EXPECT_EQ(chart.Surface().size(), QSize(150, 100));

    ShowAndSettle(chart);
    const long shown = chart.PaintCount();
    EXPECT_GT(shown, rebuilds);
    chart.SetHeight(120);
    chart.SetHeight(120);
    Settle();
    EXPECT_EQ(chart.Surface().size(), QSize(150, 120));
    EXPECT_EQ(chart.PaintCount(), shown + 1);
}

// A chart in a window that is not shown yet (a window being built sets property after
// property): each paint counts at once for its users (LastPixels, what PlotPoint continues
// from) but the picture is composed only when first needed, and then it is the picture the
// last paint would have drawn at once.
TEST(TGraphXYSurface, AChartInAWindowNotShownComposesOnlyWhenNeeded) {
    QWidget window;
    window.resize(640, 120);
    auto* chart = new TGraphXY(&window);
    TGraphXY alone; // a chart on its own composes at each paint
    for (TGraphXY* c : {chart, &alone}) {
        UseMainWindowSettings(*c);
        c->SetTraceWidth(0, 3);
        c->AddPoint(0, 0, 0);
        c->AddPoint(0, 40, 90);
        c->Repaint();
    }
    EXPECT_EQ(chart->RebuildCount(), 0);
    EXPECT_EQ(chart->PaintCount(), alone.PaintCount());
    EXPECT_EQ(chart->LastPixels(0).X, alone.LastPixels(0).X);
    EXPECT_EQ(chart->LastPixels(0).Y, alone.LastPixels(0).Y);

    // Points added after the paint are not in its picture, and a trace cleared after it
    // still shows there, as with a picture composed at once.
    for (TGraphXY* c : {chart, &alone}) {
        c->AddPoint(0, 80, 0);
        c->ClearTrace(0);
        c->AddPoint(0, 200, 45);
    }
    ShowAndSettle(window);
    EXPECT_EQ(chart->RebuildCount(), 1);
    EXPECT_TRUE(chart->Surface() == alone.Surface());

    // PlotPoint continues from the same pixel on both.
    chart->PlotPoint(0, 120, 45);
    alone.PlotPoint(0, 120, 45);
    EXPECT_TRUE(chart->Surface() == alone.Surface());
}

TEST(TGraphXYSignals, MouseEventsAreRepublished) {
    TGraphXY chart;
    std::vector<QString> seen;
    QObject::connect(&chart, &TGraphXY::MouseDown, [&](int x, int y) {
        seen.push_back(QStringLiteral("down %1 %2").arg(x).arg(y));
    });
    QObject::connect(&chart, &TGraphXY::MouseMove, [&](int x, int y) {
        seen.push_back(QStringLiteral("move %1 %2").arg(x).arg(y));
    });
    QObject::connect(&chart, &TGraphXY::MouseUp, [&](int x, int y) {
        seen.push_back(QStringLiteral("up %1 %2").arg(x).arg(y));
    });
    QObject::connect(&chart, &TGraphXY::DblClick,
                     [&] { seen.push_back(QStringLiteral("double")); });

    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, chart.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &event);
    };
    send(QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton);
    send(QEvent::MouseMove, {5, 6}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {5, 6}, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, {5, 6}, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<QString>{"down 3 4", "move 5 6", "up 5 6", "double", "down 5 6"}));
}

} // namespace
