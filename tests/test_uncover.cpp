// SPDX-License-Identifier: GPL-3.0-or-later
// An uncover of the main window runs the window's own paint (FormPaint), which writes the
// data lane's labels again and, 100 ms later, the ACK and RW labels. Qt itself shows an
// uncovered window from its own saved copy of the pixels, so without this the labels
// that a change of thickness erased would stay away.
//
// The tests named OnX11 run only on Qt's xcb platform (scripts/test-x11.sh, under Xvfb
// without a window manager): there, hiding a window that covered the main window makes
// the X server send the main window Expose events (Xvfb keeps no backing store), which Qt
// turns into a paint event and then an expose event on the main window's QWindow.
#include "support/CommandRig.h"
#include "support/Pictures.h"
#include "ui/desktop/UncoverRepaint.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QImage SurfaceOf(const TGraphXY* chart) {
    return chart->Surface().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class Uncover : public CommandTest {
protected:
    // The charts that carry labels after an "Ecrire donnée" run: the lane (cell names and
    // values), SDA master and SDA slave (RW and two ACK).
    std::vector<TGraphXY*> Labelled() const { return {main->_donnees, main->SDAM, main->SDAE}; }

    // How many exposes the window's watch has turned into a paint (-1 without a watch).
    long Exposes() const {
        const auto* watch = main->findChild<UncoverRepaint*>();
        EXPECT_NE(watch, nullptr);
        return watch != nullptr ? watch->ExposeCount() : -1;
    }

    // An "Ecrire donnée" run to its end; then the pictures that the window's own paint
    // gives after a change of thickness, as the reference: each chart rebuilt from its
    // points (a rebuild may differ by a few pixels from the segments drawn one by one
    // during the run), with the labels.
    void RunWriteCommandAndPaint() {
        Type(main->donnee_ecrite, "10011001");
        Type(main->adresse_ecrite, "1110001");
        Click(main->Button5);
        ASSERT_TRUE(WaitForRunEnd());
        ASSERT_TRUE(WaitForLabels());
        ChooseThicknessOneThenThree();
        main->repaint();
        ASSERT_TRUE(WaitForLabels());
    }

    // The labels come back 100 ms after the window's paint, when timer_SDAE fires.
    bool WaitForLabels() {
        QTest::qWait(20);
        return WaitFor([&] { return !main->timer_SDAE->isActive(); }, 5000);
    }

    // What each chart's surface holds now.
    std::vector<QImage> Surfaces() const {
        std::vector<QImage> out;
        for (TGraphXY* chart : main->Charts()) {
            out.push_back(SurfaceOf(chart));
        }
        return out;
    }

    // What the screen shows of a chart: the X server's pixels, read without any paint.
    QImage OnScreen(TGraphXY* chart) const {
        const QPoint at = chart->mapTo(main.get(), QPoint(0, 0));
        return main->windowHandle()
            ->screen()
            ->grabWindow(main->winId(), at.x(), at.y(), chart->width(), chart->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Whether the screen comes to show `expected` for the chart: what was drawn reaches the
    // X server at Qt's next flush, so the pixels are read until they match or 2 s pass.
    // Returns how many pixels differ in the end.
    int ScreenDifference(TGraphXY* chart, const QImage& expected) {
        int differing = 0;
        WaitFor(
            [&] {
                differing = DifferingPixels(OnScreen(chart), expected);
                return differing == 0;
            },
            2000);
        return differing;
    }

    // The screen pixels of the labelled charts, once they show the charts' surfaces.
    std::vector<QImage> ShownLabelledCharts() {
        std::vector<QImage> shown;
        for (TGraphXY* chart : Labelled()) {
            EXPECT_EQ(ScreenDifference(chart, SurfaceOf(chart)), 0) << chart->y();
            shown.push_back(OnScreen(chart));
        }
        return shown;
    }

    // The thickness is chosen twice in "Affichage", from 3 to 1 and back to 3: each choice
    // rebuilds the five charts without their labels, and the charts end as they were.
    void ChooseThicknessOneThenThree() {
        settings->ComboBox1->setCurrentIndex(0);
        settings->ComboBox1->setCurrentIndex(2);
    }

    // The labelled charts hold other pixels than `labelled`, the unlabelled ones the same.
    void ExpectLabelsGone(const std::vector<QImage>& labelled) const {
        const auto& charts = main->Charts();
        const std::vector<TGraphXY*> withLabels = Labelled();
        for (size_t i = 0; i < charts.size(); ++i) {
            SCOPED_TRACE(charts[i]->y());
            const bool hasLabels =
                std::find(withLabels.begin(), withLabels.end(), charts[i]) != withLabels.end();
            EXPECT_EQ(DifferingPixels(SurfaceOf(charts[i]), labelled[i]) > 0, hasLabels);
        }
    }

    // Every chart holds the pixels of `labelled`, and the screen shows the labelled charts
    // as `shown` (when given): the labels are back.
    void ExpectLabelsBack(const std::vector<QImage>& labelled,
                          const std::vector<QImage>& shown = {}) {
        const auto& charts = main->Charts();
        for (size_t i = 0; i < charts.size(); ++i) {
            SCOPED_TRACE(charts[i]->y());
            EXPECT_EQ(DifferingPixels(SurfaceOf(charts[i]), labelled[i]), 0);
        }
        const std::vector<TGraphXY*> withLabels = Labelled();
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(withLabels[i]->y());
            EXPECT_EQ(ScreenDifference(withLabels[i], shown[i]), 0);
        }
    }
};

// X11: a top-level window covers the main window while "Affichage" changes the thickness
// and closes; removing it uncovers the whole main window, and the labels come back, on
// the charts' surfaces and on the screen.
TEST_F(Uncover, OnX11RemovingACoveringWindowAfterAThicknessChangeBringsTheLabelsBack) {
    if (!OnX11()) {
        GTEST_SKIP() << "needs the window system's expose (scripts/test-x11.sh)";
    }
    RunWriteCommandAndPaint();
    const std::vector<QImage> labelled = Surfaces();
    const std::vector<QImage> shown = ShownLabelledCharts();

    QWidget cover;
    QTimer::singleShot(50, [&] {
        ChooseThicknessOneThenThree();
        ExpectLabelsGone(labelled);
        // Over the main window and over "Affichage": closing "Affichage" uncovers nothing.
        cover.setGeometry(
            main->frameGeometry().united(settings->frameGeometry()).adjusted(-10, -10, 10, 10));
        cover.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&cover));
        settings->close();
    });
    main->button7Click();
    QTest::qWait(200);
    const long paintsBeforeUncover = main->FormPaintCount();
    const long exposesBeforeUncover = Exposes();
    ExpectLabelsGone(labelled); // nothing has written them while the window was covered

    cover.hide();
    EXPECT_TRUE(WaitFor([&] { return main->FormPaintCount() > paintsBeforeUncover; }, 1000));
    ASSERT_TRUE(WaitForLabels());
    EXPECT_EQ(Exposes(), exposesBeforeUncover + 1);
    ExpectLabelsBack(labelled, shown);
}

// X11: as a student does it, "Affichage" opened over the main window, the thickness
// changed, "Affichage" closed: its close uncovers part of the main window, and the labels
// come back.
TEST_F(Uncover, OnX11ClosingAffichageAfterAThicknessChangeBringsTheLabelsBack) {
    if (!OnX11()) {
        GTEST_SKIP() << "needs the window system's expose (scripts/test-x11.sh)";
    }
    RunWriteCommandAndPaint();
    const std::vector<QImage> labelled = Surfaces();
    const std::vector<QImage> shown = ShownLabelledCharts();

    long paintsAtClose = 0;
    QTimer::singleShot(50, [&] {
        EXPECT_TRUE(main->frameGeometry().intersects(settings->frameGeometry()));
        ChooseThicknessOneThenThree();
        ExpectLabelsGone(labelled);
        paintsAtClose = main->FormPaintCount();
        settings->close();
    });
    main->button7Click();
    EXPECT_TRUE(WaitFor([&] { return main->FormPaintCount() > paintsAtClose; }, 1000));
    ASSERT_TRUE(WaitForLabels());
    ExpectLabelsBack(labelled, shown);
}

// Any platform: the expose that Qt delivers to the shown main window's QWindow (sent here
// directly) runs FormPaint once, within the expose, and the labels come back.
TEST_F(Uncover, AnExposeOfTheShownWindowRunsItsOwnPaintOnceAndTheLabelsComeBack) {
    RunWriteCommandAndPaint();
    const std::vector<QImage> labelled = Surfaces();
    ChooseThicknessOneThenThree();
    ExpectLabelsGone(labelled);
    const long paints = main->FormPaintCount();
    const long exposes = Exposes();

    QExposeEvent expose(QRegion(QRect(QPoint(0, 0), main->size())));
    QCoreApplication::sendEvent(main->windowHandle(), &expose);
    EXPECT_EQ(Exposes(), exposes + 1);
    EXPECT_EQ(main->FormPaintCount(), paints + 1); // painted within the expose
    ASSERT_TRUE(WaitForLabels());
    EXPECT_EQ(main->FormPaintCount(), paints + 1);
    ExpectLabelsBack(labelled);
}

// Any platform: a whole run brings no expose, so the watch adds no paint to the clock's
// ticks (test_commands counts the window's paints during every kind of run).
TEST_F(Uncover, AWholeRunBringsNoExposeAndNoPaintPerTick) {
    const long exposes = Exposes();
    const long paints = main->FormPaintCount();
    Type(main->donnee_a_lire, "01011010");
    Type(main->adresse_a_lire, "1010101");
    Click(main->Button6);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Exposes(), exposes);
    EXPECT_LE(main->FormPaintCount() - paints, 5);
}
