// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exercises/ExerciseRun.h"

#include "ui/lanes/SignalLanes.h"

#include <QTimer>
#include <algorithm>

ExerciseRun::ExerciseRun(SignalLanes& lanes, QObject* parent)
    : QObject(parent), lanes_(lanes), clock_(new QTimer(this)) {
    clock_->setTimerType(Qt::PreciseTimer);
    clock_->setInterval(IntervalMs);
    connect(clock_, &QTimer::timeout, this, &ExerciseRun::Tick);
}

void ExerciseRun::RunTo(long sample) {
    // Samples count from 0, so a target past the end becomes the last one.
    target_ = std::min(sample, lanes_.Samples() - 1);
    if (lanes_.Drawn() >= target_) {
        clock_->stop();
        // Nothing left to draw: Reached comes before RunTo returns.
        emit Reached();
        return;
    }
    clock_->start();
}

void ExerciseRun::Finish() {
    if (Running()) {
        lanes_.DrawTo(target_);
        clock_->stop();
        emit Reached();
    }
}

void ExerciseRun::Stop() {
    // Unlike Finish, leaves the drawing where it is and emits no Reached.
    clock_->stop();
}

bool ExerciseRun::Running() const {
    return clock_->isActive();
}

void ExerciseRun::Tick() {
    if (!Running()) {
        return;
    }
    // The last step is shortened so as not to pass the target.
    lanes_.DrawTo(std::min(target_, lanes_.Drawn() + SamplesPerTick));
    if (lanes_.Drawn() >= target_) {
        // Stopped before the signal, so that a receiver may call RunTo without its new run being
        // halted here.
        clock_->stop();
        emit Reached();
    }
}
