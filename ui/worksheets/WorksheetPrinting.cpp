// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/worksheets/WorksheetPrinting.h"

#include "ui/worksheets/Worksheet.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QVBoxLayout>

// Prints a worksheet chosen in a window. InstallWorksheetPrinting adds a menu action that runs two
// modal dialogs in turn: the sheet's own, then the system's print dialog. If both are accepted,
// the choice and the printer go to PrintWorksheet, which builds the exercises and paints them.
// Cancelling either one prints nothing. PrintWorksheet opens no dialog and takes the printer as it
// is, so its page layout has to be set before the call.
void PrintWorksheet(QPrinter& printer, const WorksheetChoice& choice) {
    const std::vector<exercises::Exercise> exercises =
        WorksheetExercises(choice.Count, choice.Level, choice.Seed);
    // The name goes in before painting starts, because a print job takes its document name when it
    // begins.
    printer.setDocName(SheetTitle(exercises, choice.AnswerKey));
    PaintWorksheet(exercises, choice.AnswerKey, printer);
}

namespace {

QSpinBox* NumberBox(QWidget* parent, int low, int high, int value) {
    // The parent owns the box. The range comes before the value, since QSpinBox clamps a value to
    // the range it has at that moment, by default 0 to 99.
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

WorksheetDialog::WorksheetDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Imprimer une fiche"));
    Count = NumberBox(this, 1, MostWorksheetExercises, 4);
    Level = NumberBox(this, exercises::FirstLevel, exercises::LastLevel, 1);
    Seed = NumberBox(this, exercises::FirstSeed, exercises::LastSeed, 0);
    AnswerKey = new QCheckBox(QStringLiteral("Imprimer le corrigé"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre d'exercices :"), Count);
    form->addRow(QStringLiteral("Niveau :"), Level);
    form->addRow(QStringLiteral("Numéro du premier exercice :"), Seed);
    form->addRow(AnswerKey);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

WorksheetChoice WorksheetDialog::Choice() const {
    // The order must follow WorksheetChoice's fields: the first three are all ints, so a swap
    // would still compile and print another sheet.
    return {Count->value(), Level->value(), Seed->value(), AnswerKey->isChecked()};
}

void InstallWorksheetPrinting(QWidget& area) {
    auto* separator = new QAction(&area);
    separator->setSeparator(true);
    area.addAction(separator);
    auto* print = new QAction(QStringLiteral("Imprimer une fiche…"), &area);
    // With area as the connection's context, the lambda is disconnected when area is destroyed, so
    // its reference to area can't outlive it.
    QObject::connect(print, &QAction::triggered, &area, [&area] {
        // The dialog lives until the lambda ends, so its boxes can still be read by Choice() after
        // the print dialog has closed.
        WorksheetDialog dialog(area.window());
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        // Set before the print dialog is built on this printer, so that it opens on the default
        // paper, A4 landscape; what the user changes there is what gets painted.
        printer.setPageLayout(SheetLayout({}));
        QPrintDialog chooser(&printer, area.window());
        if (chooser.exec() == QDialog::Accepted) {
            PrintWorksheet(printer, dialog.Choice());
        }
    });
    area.addAction(print);
}
