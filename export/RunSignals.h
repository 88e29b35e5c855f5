// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/BusState.h"

#include <string>
#include <vector>

// One point of a signal as its chart holds it: x is the sample number, y the level (0 for
// a logic 0, HighLevel for a logic 1); a change of level is two points at the same x.
struct SignalPoint {
    double X = 0;
    double Y = 0;
};

enum class Level { Low, High, Unknown };

// How both text formats write a level: '0', '1', or 'x' for unknown.
inline char LevelDigit(Level level) {
    return level == Level::Low ? '0' : level == Level::High ? '1' : 'x';
}

// A change of a signal: from sample X on (X included), the signal holds To.
struct LevelChange {
    double X = 0;
    Level To = Level::Unknown;
};

// One bit slot of the data lane, between the two samples where its edges stand.
struct LaneCell {
    int Begin = 0;
    int End = 0;
    std::string Name; // "A6" ... "A0", "RW", "ACK", "D7" ... "D0"
    int Value = -1;   // the bit; -1 for an acknowledge, which shows no value
};

// The signals of one whole run, as the charts of the main window draw them when every chart
// is shown: SCL, SDA as the master and as the slave drive it, the resulting SDA line, and
// the named cells of the data lane.
struct RunSignals {
    TMode Mode = ModeIdle;
    int BitPeriod = 40; // samples per bit
    std::vector<SignalPoint> Scl;
    std::vector<SignalPoint> SdaMaster;
    std::vector<SignalPoint> SdaSlave;
    std::vector<SignalPoint> SdaResult;
    std::vector<LaneCell> Lane;

    // The largest sample that any signal holds (0 when none holds any).
    double LastSample() const;
};

// Runs the engine from start to end on a copy of the sequence loaded in state (Mode,
// BitCount, Bits, BitPeriod, HighLevel), with every chart shown and no step point held, so
// that what the window shows, hides or has drawn so far makes no difference.
RunSignals CaptureRun(const BusState& state);

// The changes of a signal, in order; the first one gives its level at its first point.
// Empty for a signal that holds no point.
std::vector<LevelChange> Changes(const std::vector<SignalPoint>& points);

// The level of a signal just after sample x (a change at x counts); Unknown outside the
// samples that it holds.
Level LevelAfter(const std::vector<SignalPoint>& points, double x);
