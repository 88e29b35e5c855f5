// SPDX-License-Identifier: GPL-3.0-or-later
// The program started without arguments where no window can open: no display named, a
// display that cannot be opened, a platform that does not exist. Each time one French line
// on stderr that says which, and status 1, never Qt's abort.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    bool Ended = false;
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the program with the display variables unset, then set as given.
Outcome TramelineWith(const QList<QPair<QString, QString>>& variables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const auto& [name, value] : variables) {
        environment.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TRAMELINE_BINARY), {});
    Outcome outcome;
    outcome.Ended = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    if (!outcome.Ended) {
        process.kill();
        process.waitForFinished();
    }
    outcome.Status = process.exitCode();
    outcome.Out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.Err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// An X display that no server serves on this machine.
QString UnservedDisplay() {
    for (int number = 99;; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return QStringLiteral(":%1").arg(number);
        }
    }
}

TEST(WindowSystem, WithoutAWindowOneFrenchLineSaysWhyAndTheStatusIsOne) {
    const QString x11 = UnservedDisplay();
    const QString wayland = QStringLiteral("wayland-trameline-absent");
    const struct {
        QList<QPair<QString, QString>> variables;
        QString line;
    } cases[] = {
        {{}, "aucun affichage graphique, DISPLAY n'est pas défini"},
        {{{"DISPLAY", x11}}, "impossible d'ouvrir l'affichage « " + x11 + " »"},
        {{{"WAYLAND_DISPLAY", wayland}}, "impossible d'ouvrir l'affichage « " + wayland + " »"},
        {{{"DISPLAY", x11}, {"WAYLAND_DISPLAY", wayland}},
         "impossible d'ouvrir ni l'affichage « " + x11 + " » ni l'affichage « " + wayland + " »"},
        // The X11 platform asked for by name, with no display to open.
        {{{"QT_QPA_PLATFORM", "xcb"}}, "aucun affichage graphique, DISPLAY n'est pas défini"},
        {{{"QT_QPA_PLATFORM", "tableau-noir"}, {"DISPLAY", x11}},
         "la plateforme graphique « tableau-noir » (QT_QPA_PLATFORM) n'est pas disponible"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = TramelineWith(c.variables);
        const QString why = c.line;
        EXPECT_TRUE(outcome.Ended) << why.toStdString();
        EXPECT_EQ(outcome.Status, 1) << why.toStdString();
        EXPECT_EQ(outcome.Out, QString());
        EXPECT_EQ(outcome.Err, "trameline : " + c.line + " ; la fenêtre ne peut pas s'ouvrir.\n");
    }
}

// What the platform says while it starts is held back only in case it fails: once the
// window system is up, it reaches stderr as it would have.
TEST(WindowSystem, APlatformThatStartsKeepsItsMessages) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.plugin=true"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(TRAMELINE_BINARY), {});
    QByteArray err;
    while (!err.contains("offscreen") && process.waitForReadyRead(60000)) {
        err += process.readAll();
    }
    EXPECT_EQ(process.state(), QProcess::Running) << err.constData();
    EXPECT_TRUE(err.contains("qt.qpa.plugin")) << err.constData();
    process.kill();
    process.waitForFinished();
}

} // namespace
