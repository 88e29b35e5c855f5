// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The time axis under the lanes: a tick at each clock period, and the real time of the
// ticks in microseconds at the bus's speed, as far apart as their texts need.
class TimeRuler : public QWidget {
public:
    explicit TimeRuler(QWidget* parent = nullptr);

    // The first tick's x, the pixels between two ticks, how many periods and how long one
    // lasts (ns).
    void SetScale(int firstX, int pixelsPerPeriod, int periods, long periodNs);
    // "12,5": a time in microseconds, in French.
    static QString Microseconds(long ns);
    // Every how many ticks a time is written, so that no two texts touch.
    int LabelEvery() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int firstX_ = 0;
    int pixelsPerPeriod_ = 1;
    int periods_ = 0;
    long periodNs_ = 1000;
};
