// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Color.h"

#include <string>

// The charts the engine draws on.
enum class Chart {
    DataLane,  // "_donnees"
    Scl,       // "SCL"
    SdaMaster, // "SDAM", SDA as the master drives it
    SdaSlave,  // "SDAE", SDA as the slave drives it
    SdaResult, // "SDAR", the resulting SDA line
};

// The controls of the main window the engine switches.
enum class Control {
    Pause,      // "pause", the Pause/Continuer button
    StepButton, // "pas_pas", the "Pas à pas" push button
    StepCheck,  // "pas_a_pas", the "Pas à pas" check box
};

enum class Timer {
    Clock,       // "Timer_SCL": one event per clock tick
    Annotations, // "timer_SDAE": one-shot redraw of the ACK and RW labels
};

// What the engine needs to know of a chart's geometry.
struct ChartGeometry {
    int Width = 0;
    int Height = 0;
    int MargeGauche = 0;
    int MargeDroite = 0;
    int NbXDiv = 0;
    int EchX = 0;
};

struct TextStyle {
    std::string FontName; // "Arial"
    int SizePt = 8;
    TColor Color = clBlack;
    bool Bold = false;
};

// What the engine draws on: the charts, their points and texts, and which of them are shown.
class EngineCharts {
public:
    virtual ~EngineCharts() = default;

    // Trace 0 of a chart: append a point and draw its segment at once.
    virtual void PlotPoint(Chart chart, double x, double y) = 0;
    // Trace 0 of a chart: append a point without drawing.
    virtual void AddPoint(Chart chart, double x, double y) = 0;
    virtual void ClearTrace(Chart chart) = 0;
    // Rebuild the chart's picture from its stored points, at once.
    virtual void RepaintChart(Chart chart) = 0;
    virtual ChartGeometry Geometry(Chart chart) const = 0;
    // Write a text on the chart's surface, top-left corner at (x, y).
    virtual void WriteText(Chart chart, int x, int y, const std::string& text,
                           const TextStyle& style) = 0;

    // Display options: whether a chart is drawn. SCL is always drawn.
    virtual bool IsShown(Chart chart) const = 0;
};

// What controls a run: its clocks, the controls it switches, the status line that narrates
// it and the window system's pending events.
class RunControls {
public:
    virtual ~RunControls() = default;

    // The "Pas à pas" check box.
    virtual bool IsStepByStep() const = 0;

    // Status line: the text centred, painted at once (pending events are processed).
    virtual void ShowLineState(const std::string& text) = 0;
    virtual void SetControlEnabled(Control control, bool enabled) = 0;
    virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;
    virtual bool IsTimerEnabled(Timer timer) const = 0;
    // Re-enable the command panel after a run.
    virtual void UnlockCommands() = 0;
    // Let the window system handle what is pending (paints, clicks, timer events).
    virtual void ProcessPendingEvents() = 0;
};

// The narrow window interface of the engine: everything the chronogram logic does to the
// outside world goes through here. The main window implements both sides; tests record them.
class EngineHost : public EngineCharts, public RunControls {};
