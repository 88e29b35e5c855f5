// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/output/DiagramSource.h"

class TForm1;

// The main window's chronogram area as a diagram to save or copy: the rectangle that "Copie
// presse papiers" copies, its controls drawn on any surface, and the sequence last loaded.
class MainWindowDiagram : public DiagramSource {
public:
    explicit MainWindowDiagram(TForm1& window) : window_(window) {}

    QSize Size() const override;
    void Paint(QPainter& painter, double scale, bool snap) const override;
    QImage Picture() const override;
    BusSignals Signals() const override;
    SequenceDescription Description() const override;

private:
    TForm1& window_;
};

// The save menu on the chronogram area (Ctrl+S, Ctrl+E), available when "Copie presse
// papiers" is, the signals once a command has started a run.
void InstallMainWindowSaveMenu(TForm1& window);
