// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The programs people open the exported files with, run by the tests that read the files
// back (poppler's pdfinfo, pdftoppm and pdftotext among them).
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline bool HaveTool(const char* name) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Runs a tool to its end; its standard output, then its standard error.
inline QString ToolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}
