// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QTimer;
class TransactionLanes;

// The workshop's animation clock: one sample of every lane a tick, as the main window's
// clock draws its runs, on a precise timer whose interval follows the animation's speed;
// faster still, several samples a tick. A run can be held and taken up again, stepped to
// the end of the next slot (a bit, an acknowledge, a condition), drawn at once to the end of
// the current phase, and stopped. No timer runs at rest.
class WorkshopRun : public QObject {
    Q_OBJECT
public:
    explicit WorkshopRun(TransactionLanes& lanes, QObject* parent = nullptr);
    ~WorkshopRun() override;

    // Draws the lanes' transaction from its first sample on.
    void Start();
    void Stop();
    // Holds the run, or takes it up again.
    void SetPaused(bool paused);
    void TogglePause() { SetPaused(!paused_); }
    // Draws on to the end of the next slot, then holds.
    void StepSlot();
    // Draws the rest of the current phase at once, then holds.
    void StepPhase();

    bool Running() const { return running_; }
    bool Paused() const { return paused_; }
    // The sample at which a step holds the run, -1 when none is on its way.
    long Target() const { return target_; }

    // Milliseconds between two ticks, and samples drawn a tick.
    void SetInterval(int milliseconds);
    int Interval() const;
    void SetSamplesPerTick(int samples);
    int SamplesPerTick() const { return samplesPerTick_; }
    QTimer* Clock() const { return clock_; }

    // One sample; the timer's handler, public so that tests and benchmarks drive it.
    void Tick();

signals:
    // The slot and the phase (the element of the transaction) whose drawing begins.
    void SlotEntered(int slot);
    void PhaseEntered(int element);
    // The lanes are drawn up to this sample.
    void Drew(long sample);
    // The run was held, by the pause or at the end of a step, or taken up again.
    void PausedChanged(bool paused);
    // The last sample is drawn, or the run was stopped.
    void Finished();

private:
    int SlotOf(long sample) const;
    // The slot whose drawing the next sample belongs to.
    int SlotAhead() const;
    void StepTo(long sample);
    void Hold();
    void Enter(int slot);
    // Draws up to sample, says where the drawing is, and ends the run at the last sample.
    void DrawTo(long sample);

    TransactionLanes& lanes_;
    QTimer* clock_;
    bool running_ = false;
    bool paused_ = false;
    long target_ = -1;
    int samplesPerTick_ = 1;
    int slot_ = -1;
    int element_ = -1;
};
