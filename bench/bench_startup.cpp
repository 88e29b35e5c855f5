// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first painted main window, measured once per process because only the
// first time counts: the program's own start (QApplication, look, the three windows, show,
// event loop) until the main window's first paint event has been delivered. It prints the
// time from main's entry, step by step, and leaves at once; run it under hyperfine for the
// whole process, from exec to the painted window.
#include "ui/desktop/AppSetup.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Leaves the event loop once the first paint event of the watched window has been handled.
class FirstPaintWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: it runs after the paint event has been delivered.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

long PeakResidentKiB() {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) {
        return 0;
    }
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) {
            break;
        }
    }
    std::fclose(file);
    return kib;
}

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point entry = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const Clock::time_point applicationMade = Clock::now();
    PrepareApplication(app);
    const Clock::time_point lookSet = Clock::now();

    TForm1 mainWindow;
    TForm2 settings(&mainWindow);
    TAboutBox about;
    mainWindow.SetSettingsWindow(&settings);
    mainWindow.SetAboutWindow(&about);
    const Clock::time_point windowsMade = Clock::now();

    FirstPaintWatcher watcher;
    mainWindow.installEventFilter(&watcher);
    mainWindow.show();
    app.exec();
    const Clock::time_point painted = Clock::now();

    std::printf("main entry to first paint of the main window: %.1f ms "
                "(QApplication %.1f, look %.1f, windows %.1f, show to painted %.1f); "
                "paints %ld; peak resident %.1f MiB\n",
                MsBetween(entry, painted), MsBetween(entry, applicationMade),
                MsBetween(applicationMade, lookSet), MsBetween(lookSet, windowsMade),
                MsBetween(windowsMade, painted), mainWindow.FormPaintCount(),
                PeakResidentKiB() / 1024.0);
    std::fflush(stdout);
    // The figure ends at the first paint: tearing the windows down is not part of it.
    std::_Exit(mainWindow.FormPaintCount() > 0 ? 0 : 1);
}
