// SPDX-License-Identifier: GPL-3.0-or-later
// Trameline: animated timing diagrams of transfers on a two-wire I2C bus.
#include "app/CommandLine.h"
#include "app/WindowSystem.h"
#include "app/WorkshopStart.h"
#include "ui/desktop/AppSetup.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"
#include "ui/workshop/TransactionWorkshop.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    QString refusal;
    const std::optional<WorkshopStart> workshop = WorkshopStartOf(arguments, refusal);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "trameline : %s\n", refusal.toUtf8().constData());
        return ExitBadArguments;
    }
    // With other arguments: help, version or an export, with no window on the screen.
    if (argc > 1 && !workshop) {
        return RunCommandLine(argc, argv);
    }
    const std::unique_ptr<QApplication> app = OpenWindowSystem(argc, argv);
    if (!app) {
        return ExitNoWindow;
    }
    PrepareApplication(*app);

    TForm1 mainWindow;
    TForm2 settings(&mainWindow);
    TAboutBox about;
    mainWindow.SetSettingsWindow(&settings);
    mainWindow.SetAboutWindow(&about);
    // Ctrl+T and the context menu's "Atelier de trames…".
    mainWindow.SetWorkshopOpener([] { OpenWorkshop(); });

    if (workshop) {
        OpenWorkshop(workshop->Transaction, workshop->Speed);
    } else {
        mainWindow.show();
    }
    return app->exec();
}
