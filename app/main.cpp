// SPDX-License-Identifier: GPL-3.0-or-later
// Trameline: animated timing diagrams of transfers on a two-wire I2C bus.
#include "app/CommandLine.h"
#include "app/StandardStreams.h"
#include "app/WindowSystem.h"
#include "ui/desktop/AppSetup.h"
#include "ui/exercises/ExerciseWindow.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"
#include "ui/workshop/TransactionWorkshop.h"

#include <QApplication>
#include <optional>

int main(int argc, char** argv) {
    ReserveClosedStandardStreams();
    // With arguments: help, version or an export, with no window on the screen; or the
    // workshop's window, or the exercises'.
    std::optional<ParsedCommandLine> window;
    if (argc > 1) {
        ParsedCommandLine parsed = ReadCommandLine(argc, argv);
        if (parsed.What != ParsedCommandLine::OpenWorkshop &&
            parsed.What != ParsedCommandLine::OpenExercises) {
            return RunCommandLine(parsed, argc, argv);
        }
        window = std::move(parsed);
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
    // Ctrl+T and the context menu's "Atelier de trames…": the workshop on the command just
    // played; an open workshop keeps what it shows until another command is played.
    mainWindow.SetWorkshopOpener([](const QString& command, bool newCommand) {
        OpenWorkshop(newCommand || OpenedWorkshop() == nullptr ? command : QString());
    });

    mainWindow.SetExercisesOpener([] { OpenExercises(); });

    if (window && window->What == ParsedCommandLine::OpenExercises) {
        OpenExercises(window->Exercise);
    } else if (window) {
        OpenWorkshop(window->Text, window->Speed);
        if (window->Recording) {
            OpenedWorkshop()->OpenRecording(window->Recording->File, window->Recording->Words);
        }
    } else {
        mainWindow.show();
    }
    return app->exec();
}
