// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exercises/ReadingAnswer.h"

#include "exercises/Fields.h"
#include "exercises/Reading.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int FieldWidth = 74;

} // namespace

ReadingAnswer::ReadingAnswer(QWidget* parent) : QWidget(parent) {
    NotationField = new QLineEdit(this);
    NotationField->setPlaceholderText(
        QStringLiteral("La transaction dans la notation : S 0x50 W A 0x10 A P"));
    NotationField->setAccessibleName(QStringLiteral("Transaction lue"));
    // textEdited fires for the user's typing only, not for clear() or setText(). The last place
    // typed in decides what Check reads: typing in a field and then here brings the notation back.
    connect(NotationField, &QLineEdit::textEdited, this, [this] { byFields_ = false; });
    connect(NotationField, &QLineEdit::returnPressed, this, &ReadingAnswer::Submitted);

    fieldArea_ = new QScrollArea(this);
    fieldArea_->setWidgetResizable(true);
    fieldArea_->setFrameShape(QFrame::NoFrame);
    fieldArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NotationField);
    layout->addWidget(new QLabel(QStringLiteral("ou champ par champ :"), this));
    layout->addWidget(fieldArea_);
}

// Builds a new row of fields for each exercise, one column per field with its label above. Both
// ways of answering start empty, the notation being the one read until a field is typed in.
void ReadingAnswer::SetExercise(const exercises::Exercise& exercise) {
    NotationField->clear();
    byFields_ = false;
    // The old edits belong to the grid that setWidget deletes below, so their pointers are dropped
    // here.
    Fields.clear();
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    int column = 0;
    for (const exercises::Field& field : exercise.Fields) {
        const QString label = QString::fromStdString(field.Label);
        auto* edit = new QLineEdit(grid);
        edit->setFixedWidth(FieldWidth);
        edit->setAccessibleName(label);
        edit->setToolTip(QString::fromStdString(exercises::HowWritten(field.Kind)));
        connect(edit, &QLineEdit::textEdited, this, [this] { byFields_ = true; });
        connect(edit, &QLineEdit::returnPressed, this, &ReadingAnswer::Submitted);
        layout->addWidget(new QLabel(label, grid), 0, column);
        layout->addWidget(edit, 1, column);
        // Kept in the order of exercise.Fields, which is the order in which Check hands over the
        // answers.
        Fields.push_back(edit);
        ++column;
    }
    // The empty column after the last field takes the spare width, keeping the fields together at
    // the left: with three fields, in columns 0 to 2, column 3 stretches.
    layout->setColumnStretch(column, 1);
    fieldArea_->setWidget(grid);
    // Leaves room for the horizontal bar under the two rows: the vertical bar is off, so a row it
    // covered could not be scrolled to.
    fieldArea_->setFixedHeight(grid->sizeHint().height() +
                               fieldArea_->horizontalScrollBar()->sizeHint().height());
}

// Marks one of the two answers and ignores the other, even if both hold text. With nothing typed,
// the empty notation is what gets checked.
exercises::Marking ReadingAnswer::Check(const exercises::Exercise& exercise) const {
    if (!byFields_) {
        return exercises::CheckReadingText(exercise, NotationField->text().toStdString());
    }
    std::vector<std::string> answers;
    for (const QLineEdit* edit : Fields) {
        answers.push_back(edit->text().toStdString());
    }
    return exercises::CheckReading(exercise, answers);
}
