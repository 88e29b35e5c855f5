// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exercises/PredictionAnswer.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The id given here is what checkedId later returns, so it has to be the value the answer stands
// for. The button has no parent until its row joins the widget's layout.
QRadioButton* Choice(const QString& text, QButtonGroup* group, int id, QHBoxLayout* row) {
    auto* button = new QRadioButton(text);
    group->addButton(button, id);
    row->addWidget(button);
    return button;
}

} // namespace

PredictionAnswer::PredictionAnswer(QWidget* parent) : QWidget(parent) {
    Question = new QLabel(this);
    Question->setWordWrap(true);
    levels_ = new QButtonGroup(this);
    drivers_ = new QButtonGroup(this);

    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("Niveau :"), this));
    // The ids are the levels themselves, 0 and 1, which lets Level() return checkedId as it is.
    Low = Choice(QStringLiteral("0 (bas)"), levels_, 0, levelRow);
    High = Choice(QStringLiteral("1 (haut)"), levels_, 1, levelRow);
    levelRow->addStretch(1);
    auto* driverRow = new QHBoxLayout;
    driverRow->addWidget(new QLabel(QStringLiteral("Piloté par :"), this));
    // The ids of this group are the Who values, so Driver() and SetDriver convert with a plain
    // cast.
    Master = Choice(QString::fromStdString(exercises::WhoWord(exercises::Who::Master)), drivers_,
                    static_cast<int>(exercises::Who::Master), driverRow);
    Slave = Choice(QString::fromStdString(exercises::WhoWord(exercises::Who::Slave)), drivers_,
                   static_cast<int>(exercises::Who::Slave), driverRow);
    Nobody = Choice(QString::fromStdString(exercises::WhoWord(exercises::Who::Nobody)), drivers_,
                    static_cast<int>(exercises::Who::Nobody), driverRow);
    driverRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Question);
    layout->addLayout(levelRow);
    layout->addLayout(driverRow);
}

// Each call drops the previous choices, so an answer never carries over from one stop to the next.
// The choices are enabled only with a question to answer.
void PredictionAnswer::Ask(const QString& question) {
    Question->setText(question);
    for (QButtonGroup* group : {levels_, drivers_}) {
        // A group that allows no empty choice must let go of it to clear it.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons()) {
            button->setChecked(false);
            button->setEnabled(!question.isEmpty());
        }
        group->setExclusive(true);
    }
}

int PredictionAnswer::Level() const {
    return levels_->checkedId();
}

// Nobody is both a real answer and the result when nothing is chosen; Answered() tells the two
// apart and should be asked first.
exercises::Who PredictionAnswer::Driver() const {
    const int id = drivers_->checkedId();
    return id < 0 ? exercises::Who::Nobody : static_cast<exercises::Who>(id);
}

// Both groups must have a choice: checkedId is -1 for a group without one, while 0 is a valid id.
bool PredictionAnswer::Answered() const {
    return levels_->checkedId() >= 0 && drivers_->checkedId() >= 0;
}

void PredictionAnswer::SetLevel(int level) {
    // A level without a button, such as 2, finds null and leaves the choice unchanged. Checking
    // one button unchecks the other, the group being exclusive.
    if (QAbstractButton* button = levels_->button(level)) {
        button->setChecked(true);
    }
}

void PredictionAnswer::SetDriver(exercises::Who who) {
    if (QAbstractButton* button = drivers_->button(static_cast<int>(who))) {
        button->setChecked(true);
    }
}
