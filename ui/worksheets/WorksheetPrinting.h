// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Imprimer une fiche…": a worksheet printed from a window, without the command line. A small
// dialog asks how many exercises, their level, the first one's number and whether to print
// the answer key; the system's print dialog then chooses the printer and the paper.

#include <QDialog>

class QCheckBox;
class QPrinter;
class QSpinBox;
class QWidget;

struct WorksheetChoice {
    int Count = 4;
    int Level = 1;
    int Seed = 0;
    bool AnswerKey = false;
};

// The sheet (or its answer key) on the printer, as the dialogs set it; landscape unless the
// printer was turned. No dialog.
void PrintWorksheet(QPrinter& printer, const WorksheetChoice& choice);

class WorksheetDialog : public QDialog {
public:
    explicit WorksheetDialog(QWidget* parent = nullptr);
    WorksheetChoice Choice() const;

    QSpinBox* Count = nullptr;
    QSpinBox* Level = nullptr;
    QSpinBox* Seed = nullptr;
    QCheckBox* AnswerKey = nullptr;
};

// Adds "Imprimer une fiche…" to area's context menu (a window's actions menu).
void InstallWorksheetPrinting(QWidget& area);
