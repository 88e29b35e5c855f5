// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An exercise's chronogram as it is printed: the lanes its view shows, cut into rows, with
// the slots to fill in or to predict left as dashed boxes on the sheet, or, in the answer
// key, drawn and captioned in full.

#include "exercises/Exercise.h"
#include "ui/lanes/LanesPicture.h"

#include <QByteArray>

class QPainter;

class ExercisePicture {
public:
    ExercisePicture(const exercises::Exercise& exercise, bool answered, PictureRows rows);

    int RowCount() const { return lanes_.RowCount(); }
    QSize RowSize() const { return lanes_.RowSize(); }
    // One row from the painter's origin, in logical pixels (96 to an inch), its boxes over it.
    void PaintRow(QPainter& painter, int row, double scale, bool snap) const;

private:
    // A slot left blank, on the lanes of the line asked about; Number is written in it (a
    // stop's number), or 0 for none.
    struct Blank {
        int Slot = 0;
        bool Scl = false;
        int Number = 0;
    };
    void PaintBlank(QPainter& painter, int row, const Blank& blank) const;

    LanesPicture lanes_;
    std::vector<Blank> blanks_;
};

// The chronogram of an exercise's question as a PNG, in rows no wider than a page's: the
// picture of a Moodle question.
QByteArray ExercisePng(const exercises::Exercise& exercise);
