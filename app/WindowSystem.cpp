// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSystem.h"

#include <QByteArray>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A message that Qt logged while its window system was starting, kept with its context.
struct HeldMessage {
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};

std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void Say(const QString& why) {
    std::fputs(QStringLiteral("trameline : %1 ; la fenêtre ne peut pas s'ouvrir.\n")
                   .arg(why)
                   .toUtf8()
                   .constData(),
               stderr);
    std::fflush(stderr);
}

QString NoDisplayNamed() {
    return QStringLiteral("aucun affichage graphique, DISPLAY n'est pas défini");
}

// The displays that the environment names, as they are written there.
QStringList DisplaysNamed() {
    QStringList displays;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) {
            displays << QStringLiteral("l'affichage « %1 »").arg(name);
        }
    }
    return displays;
}

bool HeldMessageSays(const char* words) {
    for (const HeldMessage& message : held) {
        if (message.Text.contains(QLatin1String(words))) {
            return true;
        }
    }
    return false;
}

// Why no platform could start, from what the platforms said before Qt gave up; empty when
// it is none of the causes the user can mend (a damaged installation: Qt says that itself).
QString WhyNoPlatform() {
    const bool unreachable = HeldMessageSays("could not connect to display") || // X11
                             HeldMessageSays("wl_display");                     // Wayland
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!unreachable && !platform.isEmpty() &&
        HeldMessageSays("Could not find the Qt platform plugin")) {
        return QStringLiteral("la plateforme graphique « %1 » (QT_QPA_PLATFORM) n'est pas "
                              "disponible")
            .arg(platform);
    }
    if (!unreachable) {
        return {};
    }
    const QStringList displays = DisplaysNamed();
    if (displays.isEmpty()) {
        return NoDisplayNamed();
    }
    if (displays.size() == 1) {
        return QStringLiteral("impossible d'ouvrir ") + displays.constFirst();
    }
    return QStringLiteral("impossible d'ouvrir ni ") + displays.join(QStringLiteral(" ni "));
}

// A context's texts as Qt gave them, absent ones included.
const char* AsGiven(const QByteArray& text) {
    return text.isNull() ? nullptr : text.constData();
}

// Gives the held messages to the handler that was there before, as if never held.
void ReleaseHeldMessages() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(AsGiven(message.File), message.Line,
                                         AsGiven(message.Function), AsGiven(message.Category));
        qt_message_output(message.Type, context, message.Text);
    }
    held.clear();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Qt stops the program after a fatal message, whatever the handler does.
    const QString why =
        text.contains(QLatin1String("platform plugin")) ? WhyNoPlatform() : QString();
    if (!why.isEmpty()) {
        Say(why);
        std::_Exit(ExitNoWindow);
    }
    ReleaseHeldMessages();
    qt_message_output(type, context, text);
}

} // namespace

std::unique_ptr<QApplication> OpenWindowSystem(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        Say(NoDisplayNamed());
        return nullptr;
    }
    // What the platforms say while they start is held back until one of them has started:
    // if none does, the user reads one line that says why instead.
    previousHandler = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    ReleaseHeldMessages();
    return app;
}
