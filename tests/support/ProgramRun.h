// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program started as a teacher starts it from a terminal, on a server without any
// display: its exit status and what it writes on its two streams.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

struct Outcome {
    int Status = -1;
    QString Out;
    QString Err;
};

// The environment of a server: no display, no platform chosen, no desktop session.
inline QProcessEnvironment Headless() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

// Runs the program in that environment, or another; inChild runs in the new process before
// the program starts.
inline Outcome Trameline(const QStringList& arguments, std::function<void()> inChild = {},
                         const QProcessEnvironment& environment = Headless()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inChild) {
        process.setChildProcessModifier(inChild);
    }
    process.start(QStringLiteral(TRAMELINE_BINARY), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program did not end normally";
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
