// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ChartHost.h"

#include "graphxy/GraphXY.h"
#include "ui/windows/DisplayOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

// Passes the engine's calls on to the main window's charts, controls and timers, which window_
// points to. The Chart or Timer value picks the target, and drawing goes to index 0 of the chosen
// chart. Text arrives as std::string and is converted to QString here, so the engine side passes
// no Qt strings.
void ChartHost::PlotPoint(Chart chart, double x, double y) {
    ChartOf(chart)->PlotPoint(0, x, y);
}

void ChartHost::AddPoint(Chart chart, double x, double y) {
    ChartOf(chart)->AddPoint(0, x, y);
}

void ChartHost::ClearTrace(Chart chart) {
    ChartOf(chart)->ClearTrace(0);
}

void ChartHost::RepaintChart(Chart chart) {
    TGraphXY* graph = ChartOf(chart);
    // InFormPaint must be set, since calling an empty std::function throws std::bad_function_call.
    if (window_.InFormPaint()) {
        // Inside the window's own paint the chart's picture is rebuilt now and reaches the
        // screen in the same paint cycle.
        graph->Paint();
        // update() only queues a paint event, so calling it during a paint does not recurse.
        graph->update();
    } else {
        graph->Repaint();
    }
}

ChartGeometry ChartHost::Geometry(Chart chart) const {
    const TGraphXY* graph = ChartOf(chart);
    ChartGeometry g;
    g.Width = graph->Width();
    g.Height = graph->Height();
    g.MargeGauche = graph->MargeGauche();
    g.MargeDroite = graph->MargeDroite();
    g.NbXDiv = graph->NbXDiv();
    g.EchX = graph->EchX();
    return g;
}

void ChartHost::WriteText(Chart chart, int x, int y, const std::string& text,
                          const TextStyle& style) {
    TCanvas& canvas = ChartOf(chart)->Canvas();
    canvas.Font.Name = QString::fromStdString(style.FontName);
    // Every call sets the name, size, colour and weight, so no text inherits the previous one's
    // style.
    canvas.Font.Size = style.SizePt;
    canvas.Font.Color = style.Color;
    canvas.Font.Bold = style.Bold;
    canvas.TextOut(x, y, QString::fromStdString(text));
}

bool ChartHost::IsShown(Chart chart) const {
    // Without display options, each chart counts as shown.
    return window_.Display == nullptr || window_.Display->IsShown(chart);
}

bool ChartHost::IsStepByStep() const {
    return window_.StepCheck->isChecked();
}

void ChartHost::ShowLineState(const std::string& text) {
    window_.ShowLineState(QString::fromStdString(text));
}

void ChartHost::SetControlEnabled(Control control, bool enabled) {
    switch (control) {
    case Control::Pause:
        window_.Pause->setEnabled(enabled);
        break;
    case Control::StepButton:
        window_.StepButton->setEnabled(enabled);
        break;
    case Control::StepCheck:
        window_.StepCheck->setEnabled(enabled);
        break;
    }
}

void ChartHost::SetTimerEnabled(Timer timer, bool enabled) {
    QTimer* t = TimerOf(timer);
    if (!enabled) {
        // Stopping a timer that is already stopped does nothing, so this branch needs no check.
        t->stop();
    } else if (!t->isActive()) {
        // Calling start() on a running QTimer restarts its interval, so repeated enabling would
        // keep putting off the next tick.
        t->start();
    }
}

bool ChartHost::IsTimerEnabled(Timer timer) const {
    return TimerOf(timer)->isActive();
}

void ChartHost::UnlockCommands() {
    window_.UnlockCommands();
}

void ChartHost::ProcessPendingEvents() {
    // Handlers for clicks and timers can run inside this call, so a caller must expect its state
    // to have changed on return.
    QCoreApplication::processEvents();
}
