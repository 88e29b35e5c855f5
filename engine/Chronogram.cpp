// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Chronogram.h"

#include "engine/CommandSequences.h"

#include <algorithm>

void Chronogram::ClearBits() {
    state_.Bits.fill(0);
}

void Chronogram::Describe() {
    slots_.clear();
    for (const bus::Slot& slot : bus::SlotsOf(commands::SequenceOf(state_.Mode, state_.Bits))) {
        if (bus::IsBitSlot(slot.Kind)) {
            slots_.push_back(slot);
        }
    }
}

bus::SlotKind Chronogram::KindOfSlot(int k) const {
    if (k < 1 || k > static_cast<int>(slots_.size())) {
        return bus::SlotKind::Idle;
    }
    return slots_[k - 1].Kind;
}

bool Chronogram::IsAcknowledgeSlot(int k) const {
    return KindOfSlot(k) == bus::SlotKind::Ack || KindOfSlot(k) == bus::SlotKind::Nack;
}

bool Chronogram::IsAcknowledged(int k) const {
    return KindOfSlot(k) == bus::SlotKind::Ack;
}

int Chronogram::AcknowledgesUpTo(int k) const {
    int count = 0;
    for (int i = 1; i <= k; ++i) {
        count += IsAcknowledgeSlot(i) ? 1 : 0;
    }
    return count;
}

void Chronogram::StartAnimation() {
    Describe();
    for (Chart chart : {Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
        charts_.ClearTrace(chart);
    }
    state_.Tick = 0;
    state_.SclHigh = 0;
    state_.BitIndex = 0;
    ++runsStarted_;
    runGoingOn_ = true;
    rwWritten_ = false;
    ackWritten_ = false;
    ack2Written_ = false;
    controls_.SetTimerEnabled(Timer::Clock, true);
}

void Chronogram::StopRun() {
    runGoingOn_ = false;
    controls_.SetTimerEnabled(Timer::Clock, false);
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
        if (controls_.IsTimerEnabled(Timer::Clock)) {
            RunTick();
        }
    }
    --tickDepth_;
}

void Chronogram::RunTick() {
    // The clock switched on again once the run has ended or been replaced: nothing to draw.
    if (!runGoingOn_) {
        controls_.SetTimerEnabled(Timer::Clock, false);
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
    if (controls_.IsStepByStep()) {
        controls_.SetControlEnabled(Control::StepButton, false);
        controls_.SetControlEnabled(Control::Pause, true);
    }
    controls_.SetControlEnabled(Control::StepCheck, true);
    controls_.SetTimerEnabled(Timer::Clock, false);
    if (state_.BitCount > 0) {
        controls_.SetControlEnabled(Control::Pause, false);
    }
    if (state_.BitCount > 1) {
        controls_.SetTimerEnabled(Timer::Annotations, true);
    }
    controls_.UnlockCommands();
}

void Chronogram::Plot(Chart chart, double x, double y) {
    if (chart == Chart::Scl || charts_.IsShown(chart)) {
        charts_.PlotPoint(chart, x, y);
    }
}

void Chronogram::PlotResult(double x, double y) {
    if (state_.BitCount > 0) {
        Plot(Chart::SdaResult, x, y);
    }
}
