// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving the real main window as a student does: typing into the fields, clicking the
// buttons and letting the real clock run (its interval shortened), then comparing what the
// charts hold with a reference run of the engine on a recording host.
#include "support/FakeEngineHost.h"
#include "support/MainWindowFixture.h"
#include "support/RunDriver.h"

#include <QAbstractButton>

class CommandTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ShowMain();
        main->Timer_SCL->setInterval(1);
    }

    void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A data run has ended when the panel is unlocked and the clock is off.
    bool WaitForRunEnd(int timeoutMs = 30000) {
        return WaitFor([&] { return !main->Timer_SCL->isActive() && main->Button1->isEnabled(); },
                       timeoutMs);
    }

    // "Ecrire donnée" of data at address, typed and clicked as a student does, its run
    // brought to the end by driving the clock's ticks (the timer itself never fires), and
    // the labels written again as the window does just after a run. True when the run ended.
    bool WriteToTheEnd(const QString& data, const QString& address) {
        Type(main->donnee_ecrite, data);
        Type(main->adresse_ecrite, address);
        const int interval = main->Timer_SCL->interval();
        main->Timer_SCL->setInterval(24 * 3600 * 1000);
        Click(main->Button5);
        const std::string failure = run::FinishRun(*main);
        main->Timer_SCL->setInterval(interval);
        EXPECT_EQ(failure, "");
        if (main->timer_SDAE->isActive()) {
            main->timer_SDAETimer();
        }
        return failure.empty() && main->Button1->isEnabled();
    }

    bool WaitForClockStop(int timeoutMs = 30000) {
        return WaitFor([&] { return !main->Timer_SCL->isActive(); }, timeoutMs);
    }

    static std::vector<XY> PointsOf(const TGraphXY* chart) {
        std::vector<XY> out;
        for (const TTracePoint& p : chart->Traces(0)->Points) {
            out.push_back({p.X, p.Y});
        }
        return out;
    }

    // The engine alone, run to the end on the sequence the command should have loaded.
    static void ExpectSameTracesAsTheEngine(TForm1& window, TMode mode,
                                            const std::vector<int>& frameBits) {
        EngineRig reference;
        LoadSequence(reference.state, reference.host, mode, frameBits);
        reference.engine.DrawDataLane();
        reference.engine.StartAnimation();
        RunClock(reference.engine, reference.host, false);

        const std::pair<Chart, TGraphXY*> charts[] = {
            {Chart::Scl, window.SCL},           {Chart::SdaMaster, window.SDAM},
            {Chart::SdaSlave, window.SDAE},     {Chart::SdaResult, window.SDAR},
            {Chart::DataLane, window._donnees},
        };
        for (const auto& [chart, graph] : charts) {
            SCOPED_TRACE(static_cast<int>(chart));
            EXPECT_EQ(PointsOf(graph), reference.host.Points(chart));
        }
        EXPECT_EQ(window.State.Tick, reference.state.Tick);
        EXPECT_EQ(window.State.BitIndex, reference.state.BitIndex);
    }
};
