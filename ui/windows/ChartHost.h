// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/EngineHost.h"

class TForm1;

// The engine's window: its charts, display settings, status line, controls and timers are
// those of the main window.
class ChartHost : public EngineHost {
public:
    explicit ChartHost(TForm1& window) : window_(window) {}

    void PlotPoint(Chart chart, double x, double y) override;
    void AddPoint(Chart chart, double x, double y) override;
    void ClearTrace(Chart chart) override;
    void RepaintChart(Chart chart) override;
    ChartGeometry Geometry(Chart chart) const override;
    void WriteText(Chart chart, int x, int y, const std::string& text,
                   const TextStyle& style) override;
    bool IsShown(Chart chart) const override;
    bool IsStepByStep() const override;
    void ShowLineState(const std::string& text) override;
    void SetControlEnabled(Control control, bool enabled) override;
    void SetTimerEnabled(Timer timer, bool enabled) override;
    bool IsTimerEnabled(Timer timer) const override;
    void UnlockCommands() override;
    void ProcessPendingEvents() override;

private:
    TForm1& window_;
};
