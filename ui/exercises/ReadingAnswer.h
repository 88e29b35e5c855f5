// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercises/Exercise.h"
#include "exercises/Marking.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QScrollArea;

// "Lire le chronogramme" answered: the transaction in the notation, or field by field
// (address, R/W, each byte, each acknowledge, Sr, P). The check reads the one written last.
class ReadingAnswer : public QWidget {
    Q_OBJECT
public:
    explicit ReadingAnswer(QWidget* parent = nullptr);

    // One field to fill for each of the exercise's, all empty.
    void SetExercise(const exercises::Exercise& exercise);
    exercises::Marking Check(const exercises::Exercise& exercise) const;
    // Whether the answer is written field by field rather than in the notation.
    bool ByFields() const { return byFields_; }

    QLineEdit* NotationField = nullptr;
    std::vector<QLineEdit*> Fields;

signals:
    // Return pressed in a field.
    void Submitted();

private:
    QScrollArea* fieldArea_ = nullptr;
    bool byFields_ = false;
};
