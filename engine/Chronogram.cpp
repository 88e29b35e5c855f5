// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Chronogram.h"

#include <algorithm>

void Chronogram::ClearBits() {
    state_.Bits.fill(0);
}

void Chronogram::StartAnimation() {
    for (Chart chart : {Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
        host_.ClearTrace(chart);
    }
    state_.Tick = 0;
    state_.SclHigh = 0;
    state_.BitIndex = 0;
    ++runsStarted_;
    runGoingOn_ = true;
    rwWritten_ = false;
    ackWritten_ = false;
    ack2Written_ = false;
    host_.SetTimerEnabled(Timer::Clock, true);
}

void Chronogram::StopRun() {
    runGoingOn_ = false;
    host_.SetTimerEnabled(Timer::Clock, false);
}

void Chronogram::ClockTick() {
    if (tickDepth_ > 0) {
        // Delivered from inside the running tick's event processing: run it afterwards.
        tickHeldBack_ = true;
        return;
    }
    ++tickDepth_;
    maxTickDepth_ = std::max(maxTickDepth_, tickDepth_);
    RunTick();
    while (tickHeldBack_) {
        tickHeldBack_ = false;
        // A stopped clock would not have delivered the event.
        if (host_.IsTimerEnabled(Timer::Clock)) {
            RunTick();
        }
    }
    --tickDepth_;
}

void Chronogram::RunTick() {
    // The clock switched on again once the run has ended or been replaced: nothing to draw.
    if (!runGoingOn_) {
        host_.SetTimerEnabled(Timer::Clock, false);
        return;
    }
    const unsigned run = runsStarted_;
    if (state_.BitCount < 10) {
        SingleFrameTick();
    } else if (state_.BitCount > 10) {
        TwoFrameTick();
    }
    // A command handled inside this tick may have started a new run, whose sample 0 the
    // next tick must draw: the old run's increment does not apply to it.
    if (runsStarted_ == run) {
        ++state_.Tick;
    }
}

void Chronogram::EndOfRun() {
    runGoingOn_ = false;
    if (host_.IsStepByStep()) {
        host_.SetControlEnabled(Control::StepButton, false);
        host_.SetControlEnabled(Control::Pause, true);
    }
    host_.SetControlEnabled(Control::StepCheck, true);
    host_.SetTimerEnabled(Timer::Clock, false);
    if (state_.BitCount > 0) {
        host_.SetControlEnabled(Control::Pause, false);
    }
    if (state_.BitCount > 1) {
        host_.SetTimerEnabled(Timer::Annotations, true);
    }
    host_.UnlockCommands();
}

void Chronogram::Plot(Chart chart, double x, double y) {
    if (chart == Chart::Scl || host_.IsShown(chart)) {
        host_.PlotPoint(chart, x, y);
    }
}

void Chronogram::PlotResult(double x, double y) {
    if (state_.BitCount > 0) {
        Plot(Chart::SdaResult, x, y);
    }
}
