// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Worksheets a teacher prints: each exercise on pages of its own, with its number, kind,
// level and seed, the question, the chronogram in rows as large as the main window draws it,
// boxes to fill in and a place for the name and the date. The answer key has the same pages
// filled in, then the narration's sentence for each phase.

#include "exercises/Exercise.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <vector>

class QPagedPaintDevice;

// The most exercises a sheet holds.
constexpr int MostWorksheetExercises = 100;

// count exercises of a level, from seed on (seed, seed + 1, … back to 0 after 9999), their
// kinds in turn: read, predict, find the mistake, complete. Throws std::invalid_argument as
// exercises::MakeExercise does.
std::vector<exercises::Exercise> WorksheetExercises(int count, int level, int seed);

struct SheetPaper {
    QPageSize::PageSizeId Size = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Landscape;
};

// The layout of a page of the sheet: the paper, 15 mm margins.
QPageLayout SheetLayout(const SheetPaper& paper);

// Draws the sheet (or its answer key) on a device whose page layout is set (a PDF writer, a
// printer), from its first page on.
void PaintWorksheet(const std::vector<exercises::Exercise>& exercises, bool answerKey,
                    QPagedPaintDevice& device);

// The sheet as a PDF document.
QByteArray WorksheetPdf(const std::vector<exercises::Exercise>& exercises, bool answerKey,
                        const SheetPaper& paper);

// "Exercices 4217 à 4220, niveau 3": what a sheet holds, for its title.
QString SheetTitle(const std::vector<exercises::Exercise>& exercises, bool answerKey);
