// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Timeline.h"

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPainter;
class TGraphXY;
class TimeRuler;

// The lanes of a transaction, drawn with the main window's chart control, colours and lane
// names: the data lane (every slot named, with its value), SCL, SCL as the master drives it
// and as the slave holds it (only when the transaction stretches the clock), SDA as the
// master and as the slave drive it, and the resulting SDA, over a ruler of the real times at
// the bus's speed.
//
// Time is counted in samples, SamplesPerBit to a clock period as in the main window, and a
// clock period takes PixelsPerBit pixels whatever the transaction's length: a long one makes
// the lanes wider (they sit in a scroll area), never its slot labels narrower.
class TransactionLanes : public QWidget {
    Q_OBJECT
public:
    static constexpr int SamplesPerBit = 40;
    static constexpr int PixelsPerBit = 56;

    enum Lane { DataLane, Scl, SclMaster, SclSlave, SdaMaster, SdaSlave, SdaResult, LaneCount };

    explicit TransactionLanes(QWidget* parent = nullptr);
    ~TransactionLanes() override;

    // Lays the lanes out for the timeline, with nothing drawn yet.
    void SetTimeline(const bus::Timeline& timeline);
    const bus::Timeline& Timeline() const { return timeline_; }

    // The whole transaction lasts this many samples.
    long Samples() const { return samples_; }
    // Samples drawn so far.
    long Drawn() const { return drawn_; }
    // Draws on, from the last sample drawn up to sample (the animation's step).
    void DrawTo(long sample);
    // Draws the whole transaction at once.
    void DrawWhole();
    // Rubs everything out, ready to draw from the first sample again.
    void Clear();

    // The sample at which the slot ends (its last sample, rounded up).
    long SlotEndSample(int slot) const;
    // The time of a sample in nanoseconds, and the x of a sample in the lanes' pixels.
    long TimeOf(long sample) const;
    int XOf(double sample) const;

    TGraphXY* Chart(Lane lane) const { return charts_[lane]; }
    QLabel* LaneLabel(Lane lane) const { return labels_[lane]; }
    bool Shows(Lane lane) const;
    // Writes the lanes' names from x on, so that they stay in sight in a scrolled view.
    void SetNamesAt(int x);

    // Draws the lanes as they show now on painter, from its origin (see DiagramSource).
    void PaintOn(QPainter& painter, double scale, bool snap);

private:
    struct Step {
        double X; // in samples
        int Level;
    };
    // A lane's levels: the first, then each change.
    using Levels = std::vector<Step>;

    void Layout();
    void Plot(Lane lane, double x, int level, bool immediate);
    void DrawSamples(long from, long to, bool immediate);
    void WriteSlotLabels(int slot);
    double SampleAt(long time) const;

    bus::Timeline timeline_;
    long samples_ = 0;
    long drawn_ = -1;
    int slotsLabelled_ = 0;
    std::array<TGraphXY*, LaneCount> charts_{};
    std::array<QLabel*, LaneCount> labels_{};
    std::array<Levels, LaneCount> levels_;
    std::array<std::size_t, LaneCount> nextChange_{};
    TimeRuler* ruler_ = nullptr;
};
