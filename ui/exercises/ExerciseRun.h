// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QTimer;
class SignalLanes;

// The run of "Prédire": the lanes drawn sample by sample up to a target (where the run
// stops before a slot, or the end), then held. No timer runs at rest.
class ExerciseRun : public QObject {
    Q_OBJECT
public:
    explicit ExerciseRun(SignalLanes& lanes, QObject* parent = nullptr);

    // Draws on up to sample (the lanes' last one at most), a few samples a tick.
    void RunTo(long sample);
    // Draws what is left up to the target at once.
    void Finish();
    void Stop();
    bool Running() const;
    long Target() const { return target_; }

    // One tick; the timer's handler, public so that tests drive it.
    void Tick();

    static constexpr int SamplesPerTick = 4;
    static constexpr int IntervalMs = 15;

signals:
    // The target is reached.
    void Reached();

private:
    SignalLanes& lanes_;
    QTimer* clock_;
    long target_ = -1;
};
