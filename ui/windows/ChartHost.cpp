// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ChartHost.h"

#include "ui/windows/Unit1.h"
#include "ui/windows/affichage.h"

#include <QCoreApplication>

void ChartHost::PlotPoint(Chart chart, double x, double y) {
    window_.ChartOf(chart)->PlotPoint(0, x, y);
}

void ChartHost::AddPoint(Chart chart, double x, double y) {
    window_.ChartOf(chart)->AddPoint(0, x, y);
}

void ChartHost::ClearTrace(Chart chart) {
    window_.ChartOf(chart)->ClearTrace(0);
}

void ChartHost::RepaintChart(Chart chart) {
    TGraphXY* graph = window_.ChartOf(chart);
    if (window_.InFormPaint()) {
        // Inside the window's own paint the chart's picture is rebuilt now and reaches the
        // screen in the same paint cycle.
        graph->Paint();
        graph->update();
    } else {
        graph->Repaint();
    }
}

ChartGeometry ChartHost::Geometry(Chart chart) const {
    const TGraphXY* graph = window_.ChartOf(chart);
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
    TCanvas& canvas = window_.ChartOf(chart)->Canvas();
    canvas.Font.Name = QString::fromStdString(style.FontName);
    canvas.Font.Size = style.SizePt;
    canvas.Font.Color = style.Color;
    canvas.Font.Bold = style.Bold;
    canvas.TextOut(x, y, QString::fromStdString(text));
}

bool ChartHost::IsShown(Chart chart) const {
    const TForm2* settings = window_.SettingsWindow();
    if (settings == nullptr) {
        return true;
    }
    switch (chart) {
    case Chart::DataLane:
        return settings->affichage_donnees->isChecked();
    case Chart::SdaMaster:
        return settings->affichage_SDAM->isChecked();
    case Chart::SdaSlave:
        return settings->affichage_SDAE->isChecked();
    case Chart::SdaResult:
        return settings->affichage_SDAR->isChecked();
    case Chart::Scl:
        return true;
    }
    return true;
}

bool ChartHost::IsStepByStep() const {
    return window_.pas_a_pas->isChecked();
}

void ChartHost::ShowLineState(const std::string& text) {
    window_.ShowLineState(QString::fromStdString(text));
}

void ChartHost::SetControlEnabled(Control control, bool enabled) {
    switch (control) {
    case Control::Pause:
        window_.pause->setEnabled(enabled);
        break;
    case Control::StepButton:
        window_.pas_pas->setEnabled(enabled);
        break;
    case Control::StepCheck:
        window_.pas_a_pas->setEnabled(enabled);
        break;
    }
}

void ChartHost::SetTimerEnabled(Timer timer, bool enabled) {
    QTimer* t = timer == Timer::Clock ? window_.Timer_SCL : window_.timer_SDAE;
    if (!enabled) {
        t->stop();
    } else if (!t->isActive()) {
        t->start();
    }
}

bool ChartHost::IsTimerEnabled(Timer timer) const {
    return (timer == Timer::Clock ? window_.Timer_SCL : window_.timer_SDAE)->isActive();
}

void ChartHost::UnlockCommands() {
    window_.UnlockCommands();
}

void ChartHost::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}
