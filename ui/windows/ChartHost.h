// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/EngineHost.h"

#include <QString>
#include <array>
#include <functional>

class DisplayOptions;
class QCheckBox;
class QPushButton;
class QTimer;
class TGraphXY;

// The parts of the main window that the engine acts on.
struct ChartHostParts {
    std::array<TGraphXY*, 5> Charts{}; // in the order of Chart
    QPushButton* Pause = nullptr;      // "Pause"/"Continuer"
    QPushButton* StepButton = nullptr; // "Pas à pas", the push button
    QCheckBox* StepCheck = nullptr;    // "Pas à pas", the check box
    QTimer* Clock = nullptr;
    QTimer* Annotations = nullptr;
    const DisplayOptions* Display = nullptr;
    std::function<void(const QString&)> ShowLineState;
    std::function<void()> UnlockCommands;
    // True while the window paints itself: a chart repainted then reaches the screen in the
    // same paint.
    std::function<bool()> InFormPaint;
};

// The engine's window: its charts, display settings, status line, controls and timers are
// those of the main window.
class ChartHost : public EngineHost {
public:
    explicit ChartHost(ChartHostParts parts) : window_(std::move(parts)) {}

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
    TGraphXY* ChartOf(Chart chart) const { return window_.Charts[static_cast<std::size_t>(chart)]; }
    QTimer* TimerOf(Timer timer) const {
        return timer == Timer::Clock ? window_.Clock : window_.Annotations;
    }

    ChartHostParts window_;
};
