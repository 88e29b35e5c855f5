// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/BinaryFields.h"

#include "ui/windows/BinaryText.h"

#include <QLineEdit>

// Keeps entry fields binary by undoing bad edits: Change either records the new text as accepted
// or restores the last one. Add must come first for a field, since Change looks up its limit and
// accepted text there.
void BinaryFields::Add(QLineEdit* field, int maxLength) {
    maxLength_.insert(field, maxLength);
    accepted_.insert(field, field->text());
}

void BinaryFields::KeyDown(QLineEdit* field, int key) {
    previousText_ = field->text().toStdString();
    if (key == Qt::Key_Backspace && field->text().size() == 1) {
        field->setText(QString());
        previousText_.clear();
    }
}

void BinaryFields::Change(QLineEdit* field) {
    const QString text = field->text();
    if (IsBinaryText(text, maxLength_.value(field))) {
        accepted_[field] = text;
        return;
    }
    const QString previous = accepted_.value(field);
    // The caret moves back by what the edit added: "x" typed after "01" in "0101" leaves it at 3,
    // and 3 - (5 - 4) = 2.
    const int caret = field->cursorPosition() - (text.size() - previous.size());
    field->setText(previous);
    field->setCursorPosition(qBound(0, caret, static_cast<int>(previous.size())));
}
