// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/EngineHost.h"

#include <QObject>
#include <array>

// What "Affichage" sets and the main window follows: which charts the engine draws on, the
// traces' thickness and the clock's interval. The settings window writes it; the chart
// host reads it each time the engine draws, and the main window applies the thickness and
// the interval as soon as they change.
class DisplayOptions : public QObject {
    Q_OBJECT
public:
    // The thickness and the interval the window starts with (the speed slider at its end).
    static constexpr int InitialTraceWidth = 3;
    static constexpr int InitialClockInterval = 10;

    explicit DisplayOptions(QObject* parent = nullptr) : QObject(parent) { shown_.fill(true); }

    // SCL is always shown: it has no box to untick.
    bool IsShown(Chart chart) const {
        return chart == Chart::Scl || shown_[static_cast<std::size_t>(chart)];
    }
    void SetShown(Chart chart, bool shown) { shown_[static_cast<std::size_t>(chart)] = shown; }

    int TraceWidth() const { return traceWidth_; }
    // Every choice is applied, the same width again included: the charts are drawn anew.
    void SetTraceWidth(int width) {
        traceWidth_ = width;
        emit TraceWidthChanged(width);
    }

    int ClockInterval() const { return clockInterval_; }
    void SetClockInterval(int ms) {
        clockInterval_ = ms;
        emit ClockIntervalChanged(ms);
    }

signals:
    void TraceWidthChanged(int width);
    void ClockIntervalChanged(int ms);

private:
    std::array<bool, 5> shown_{};
    int traceWidth_ = InitialTraceWidth;
    int clockInterval_ = InitialClockInterval;
};

class TForm1;
// The display options of a main window, for the windows that set them without knowing the
// main window itself.
DisplayOptions& DisplayOptionsOf(TForm1& window);
