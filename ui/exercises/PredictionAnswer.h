// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercises/Exercise.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QRadioButton;

// "Prédire" answered at a stop: the level the line will have (0 or 1) and who drives it
// (maître, esclave, personne).
class PredictionAnswer : public QWidget {
    Q_OBJECT
public:
    explicit PredictionAnswer(QWidget* parent = nullptr);

    // The stop's question, with nothing chosen; an empty text when the run is not held.
    void Ask(const QString& question);
    // The level chosen, -1 for none; who drives, Nobody when nothing is chosen.
    int Level() const;
    exercises::Who Driver() const;
    bool Answered() const;
    void SetLevel(int level);
    void SetDriver(exercises::Who who);

    QLabel* Question = nullptr;
    QRadioButton* Low = nullptr;
    QRadioButton* High = nullptr;
    QRadioButton* Master = nullptr;
    QRadioButton* Slave = nullptr;
    QRadioButton* Nobody = nullptr;

private:
    QButtonGroup* levels_ = nullptr;
    QButtonGroup* drivers_ = nullptr;
};
