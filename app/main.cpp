// SPDX-License-Identifier: GPL-3.0-or-later
// Trameline: animated timing diagrams of transfers on a two-wire I2C bus.
#include "app/CommandLine.h"
#include "ui/desktop/AppSetup.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <cstdio>

namespace {
// Without a display the window system would stop with a long diagnostic; say it plainly.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

int main(int argc, char** argv) {
    // With arguments: help, version or an export, with no window on the screen.
    if (argc > 1) {
        return RunCommandLine(argc, argv);
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "Trameline needs a graphical display: DISPLAY is not set.\n");
        return 1;
    }
    QApplication app(argc, argv);
    PrepareApplication(app);

    TForm1 mainWindow;
    TForm2 settings(&mainWindow);
    TAboutBox about;
    mainWindow.SetSettingsWindow(&settings);
    mainWindow.SetAboutWindow(&about);

    mainWindow.show();
    return app.exec();
}
