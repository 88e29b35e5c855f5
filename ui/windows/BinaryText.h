// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The entry fields hold binary numbers typed most significant bit first.

// Only "0" and "1", at most maxLength of them (the empty text included).
inline bool IsBinaryText(const QString& text, int maxLength) {
    if (text.size() > maxLength) {
        return false;
    }
    for (const QChar c : text) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1')) {
            return false;
        }
    }
    return true;
}

// Exactly length binary digits: what a command accepts.
inline bool IsBinaryOfLength(const QString& text, int length) {
    return text.size() == length && IsBinaryText(text, length);
}
