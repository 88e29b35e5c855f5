// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/BusState.h"
#include "export/BusSignals.h"

#include <string>
#include <vector>

// One point of a signal as its chart holds it: x is the sample number, y the level (0 for
// a logic 0, HighLevel for a logic 1); a change of level is two points at the same x.
struct SignalPoint {
    double X = 0;
    double Y = 0;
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

// The bus's levels during the run: the charts' points in time (one bit lasts BitTime), each
// driver's side released (high) wherever its chart has no point yet, and SCL and SDA as the
// wired AND of both sides, whatever the window draws for the resulting line.
BusSignals BusSignalsOf(const RunSignals& run);

// The bus's levels of the whole run of the sequence loaded in state.
BusSignals RunBusSignals(const BusState& state);
