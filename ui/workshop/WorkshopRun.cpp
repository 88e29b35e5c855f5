// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/WorkshopRun.h"

#include "ui/workshop/TransactionLanes.h"

#include <QTimer>

// Advances a drawing on the lanes from a repeating timer. Ticks and phase steps both go through
// DrawTo, which draws, announces a newly entered slot or phase, and ends the run at the last
// sample. A slot step only sets target_, which caps later ticks until Tick holds the run there.
// Progress is read back from the lanes, held by reference, so they must stay alive while a run is
// on.
WorkshopRun::WorkshopRun(TransactionLanes& lanes, QObject* parent)
    : QObject(parent), lanes_(lanes), clock_(new QTimer(this)) {
    clock_->setTimerType(Qt::PreciseTimer);
    clock_->setInterval(10);
    connect(clock_, &QTimer::timeout, this, &WorkshopRun::Tick);
}

WorkshopRun::~WorkshopRun() {
    clock_->stop();
}

void WorkshopRun::SetInterval(int milliseconds) {
    // A zero interval would make QTimer fire on every pass of the event loop, hence the floor of 1
    // ms.
    clock_->setInterval(std::max(milliseconds, 1));
}

int WorkshopRun::Interval() const {
    return clock_->interval();
}

void WorkshopRun::SetSamplesPerTick(int samples) {
    samplesPerTick_ = std::max(samples, 1);
}

void WorkshopRun::Start() {
    lanes_.Clear();
    running_ = true;
    target_ = -1;
    slot_ = -1;
    element_ = -1;
    if (paused_) {
        paused_ = false;
        emit PausedChanged(false);
    }
    clock_->start();
    // Draws at once instead of waiting an interval; a run no longer than samplesPerTick_ finishes
    // inside this call.
    Tick();
}

void WorkshopRun::Stop() {
    clock_->stop();
    target_ = -1;
    const bool wasRunning = running_;
    running_ = false;
    if (paused_) {
        paused_ = false;
        emit PausedChanged(false);
    }
    if (wasRunning) {
        emit Finished();
    }
}

void WorkshopRun::SetPaused(bool paused) {
    if (!running_ || paused == paused_) {
        return;
    }
    paused_ = paused;
    target_ = -1;
    if (paused) {
        clock_->stop();
    } else {
        clock_->start();
    }
    emit PausedChanged(paused);
}

// The slot a sample belongs to: the first whose end lies at or after it.
int WorkshopRun::SlotOf(long sample) const {
    const int slotCount = static_cast<int>(lanes_.Timeline().Slots.size());
    // Resumes from the current slot, since a run only draws forward; Start resets slot_ for a new
    // one. With slot ends at 9 and 19, sample 9 gives slot 0 and 10 gives slot 1.
    for (int slot = std::max(slot_, 0); slot < slotCount; ++slot) {
        if (lanes_.SlotEndSample(slot) >= sample) {
            return slot;
        }
    }
    return slotCount - 1;
}

int WorkshopRun::SlotAhead() const {
    return SlotOf(lanes_.Drawn() + 1);
}

void WorkshopRun::StepSlot() {
    if (running_) {
        StepTo(lanes_.SlotEndSample(SlotAhead()));
    }
}

void WorkshopRun::StepPhase() {
    if (!running_) {
        return;
    }
    const auto& slotList = lanes_.Timeline().Slots;
    const int first = SlotAhead();
    int last = first;
    // A phase is a stretch of neighbouring slots with the same Element: for elements 0, 1, 1, 2,
    // starting at slot 1 stops at slot 2.
    while (last + 1 < static_cast<int>(slotList.size()) &&
           slotList[last + 1].Element == slotList[first].Element) {
        ++last;
    }
    DrawTo(lanes_.SlotEndSample(last));
    // DrawTo may have just ended the run, and holding it then would leave a finished run marked as
    // paused.
    if (running_) {
        Hold();
    }
}

void WorkshopRun::StepTo(long sample) {
    target_ = sample;
    if (paused_) {
        paused_ = false;
        emit PausedChanged(false);
    }
    if (!clock_->isActive()) {
        clock_->start();
    }
}

void WorkshopRun::Hold() {
    clock_->stop();
    target_ = -1;
    paused_ = true;
    emit PausedChanged(true);
}

void WorkshopRun::Enter(int slot) {
    slot_ = slot;
    emit SlotEntered(slot);
    const auto& slotList = lanes_.Timeline().Slots;
    if (slot >= 0 && slot < static_cast<int>(slotList.size()) &&
        slotList[slot].Element != element_) {
        element_ = slotList[slot].Element;
        emit PhaseEntered(element_);
    }
}

void WorkshopRun::Tick() {
    if (!running_) {
        clock_->stop();
        return;
    }
    long sample = lanes_.Drawn() + samplesPerTick_;
    if (target_ >= 0) {
        // Keeps a large tick from overshooting the step: at sample 18 with 5 a tick and target 20,
        // it draws to 20, not 23.
        sample = std::min(sample, target_);
    }
    DrawTo(sample);
    if (running_ && target_ >= 0 && lanes_.Drawn() >= target_) {
        Hold();
    }
}

void WorkshopRun::DrawTo(long sample) {
    lanes_.DrawTo(sample);
    const int slot = SlotOf(lanes_.Drawn());
    if (slot != slot_) {
        Enter(slot);
    }
    emit Drew(lanes_.Drawn());
    if (lanes_.Drawn() >= lanes_.Samples()) {
        clock_->stop();
        running_ = false;
        target_ = -1;
        // Reached when StepPhase draws a held run to its end.
        if (paused_) {
            paused_ = false;
            emit PausedChanged(false);
        }
        emit Finished();
    }
}
