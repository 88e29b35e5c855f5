// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Slots.h"
#include "engine/BusState.h"
#include "engine/EngineHost.h"

#include <string>
#include <vector>

// The chronogram engine: starts runs, draws one sample per clock tick on the four signal
// charts with its narration and step points, writes the ACK and RW labels and draws the
// data lane. It owns nothing: the state is the main window's, the drawing the host's.
class Chronogram {
public:
    Chronogram(BusState& state, EngineCharts& charts, RunControls& controls)
        : state_(state), charts_(charts), controls_(controls) {}
    Chronogram(BusState& state, EngineHost& host) : Chronogram(state, host, host) {}

    // All 32 entries of Bits to 0.
    void ClearBits();
    // Empties the four signal traces, resets Tick, SclHigh and BitIndex, starts the clock.
    void StartAnimation();
    // Stops the clock and ends the current run where it stands, as a command does before
    // its own steps: nothing resumes the replaced run.
    void StopRun();
    // A run has started and has not ended yet; it may be paused or held at a step point.
    bool RunGoingOn() const { return runGoingOn_; }

    // One clock tick: draws sample Tick and advances it. A tick asked for while another
    // is running (from inside the status line's event processing) is held back and run
    // right after it, if the clock is still on: ticks never nest and none is lost. With no
    // run going on, a tick only switches the clock off.
    void ClockTick();

    // "ACK" / "RW" labels on the master (SDAM) and slave (SDAE) charts.
    void ShowMasterAck();
    void ShowSlaveAck();
    void ShowMasterRw();
    void ShowSlaveRw();
    // The one-shot redraw of the labels after a paint of the main window or the end of a
    // run: only the labels whose slot the current run has completed.
    void RedrawAnnotations();

    // Rebuilds the data lane: the cell waveform of the loaded sequence and its labels.
    void DrawDataLane();

    // Deepest nesting of ClockTick seen so far (1 when ticks never nest).
    int MaxTickDepth() const { return maxTickDepth_; }

private:
    void RunTick();
    void SingleFrameTick();
    void TwoFrameTick();
    void BusIdleTick();
    void StartPhase();
    void StepPointBeforeFirstSlot();
    // Sets BitIndex for the sample and stops there in step-by-step at a slot's last
    // sample; returns whether the sample is a slot's last.
    bool EnterSlot();
    // Reads the slots of the sequence loaded in the state (Mode, Bits) from its description.
    void Describe();
    // The kind of 1-based bit slot k of the loaded sequence; Idle outside it.
    bus::SlotKind KindOfSlot(int k) const;
    // Slot k is an acknowledge slot, the ninth bit of a frame: ACK or NACK.
    bool IsAcknowledgeSlot(int k) const;
    // Slot k is an ACK: its receiver pulls SDA low.
    bool IsAcknowledged(int k) const;
    // How many of slots 1 to k are acknowledge slots.
    int AcknowledgesUpTo(int k) const;
    // The narration of slot BitIndex, ending at sample x plotX, and the label positions
    // it takes from there.
    void Narration(int plotX);
    void SingleFrameMasterLevel(int plotX);
    void TwoFrameMasterSide(int plotX);
    void TwoFrameSlaveSide(int plotX);
    bool InReadDataSlot() const;
    void StopAndAfter();
    void ClockGenerator();
    void EndOfRun();
    // The tick's own writing of the labels, which records them for later redraws.
    void LabelRw();
    void LabelAck();
    void WriteAck(Chart chart, bool first, bool second);
    // The label over the n-th acknowledge slot on a chart (n = 1 or 2): "ACK", except over
    // a NACK: "NACK" on the master's chart and nothing on the slave's, which does not
    // answer there.
    std::string AckWord(Chart chart, int n) const;
    void WriteRw(Chart chart);
    // Plots skip the charts that are not shown; SCL is always shown.
    void Plot(Chart chart, double x, double y);
    // SDAR stays empty in a START run.
    void PlotResult(double x, double y);

    BusState& state_;
    EngineCharts& charts_;
    RunControls& controls_;
    // The bit slots of the loaded sequence, slot k at index k - 1.
    std::vector<bus::Slot> slots_;
    int tickDepth_ = 0;
    int maxTickDepth_ = 0;
    bool tickHeldBack_ = false;
    // From StartAnimation to the end of the run, or to StopRun.
    bool runGoingOn_ = false;
    // Counts StartAnimation calls, so that a tick can tell that a new run began inside it.
    unsigned runsStarted_ = 0;
    // Labels that the current run has written so far: the redraw writes only these.
    bool rwWritten_ = false;
    bool ackWritten_ = false;
    bool ack2Written_ = false;
};
