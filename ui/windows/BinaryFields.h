// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <string>

class QLineEdit;

// The main window's binary entry fields: each holds "0" and "1" only, at most its length
// of them. An edit that would break this is undone, the caret left where it was.
class BinaryFields {
public:
    // previousText receives each field's text before a key acts on it.
    explicit BinaryFields(std::string& previousText) : previousText_(previousText) {}

    void Add(QLineEdit* field, int maxLength);

    // A key is about to reach field: its text is noted, and Backspace empties a
    // one-character field wherever the caret stands.
    void KeyDown(QLineEdit* field, int key);
    // field's text has changed: it stands when binary and short enough, else the field's
    // own last accepted text comes back.
    void Change(QLineEdit* field);

private:
    std::string& previousText_;
    QHash<QLineEdit*, int> maxLength_;
    QHash<QLineEdit*, QString> accepted_;
};
