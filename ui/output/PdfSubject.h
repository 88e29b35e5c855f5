// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The PDF with a Subject in its document information (beside the Title that QPdfWriter
// writes, which has no Subject of its own), its cross-reference table moved to match.
// A PDF laid out otherwise than QPdfWriter's is returned unchanged.
QByteArray WithPdfSubject(const QByteArray& pdf, const QString& subject);
