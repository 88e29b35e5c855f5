// SPDX-License-Identifier: GPL-3.0-or-later
// The transaction workshop's cost, on the real clock (10 ms a sample):
//   run      the processor time of 781 samples of a register read being drawn, from the
//            click to the 781st sample, beside the main window's "Ecrire donnée" run of as
//            many ticks (bench_run_cpu's), measured the same way;
//   rest     the processor time of two seconds with the window open after a run (no timer
//            runs at rest: it should be about nothing);
//   open     from OpenWorkshop() in a running program (as Ctrl+T) to the window's first
//            paint, the first time and again after it was closed;
//   fastest  32 bytes at the animation's fastest: the run's
//            length on the real clock and its processor time.
// Usage: bench_workshop_run [workshop|main|fastest] [runs]. Prints milliseconds.
#include "bench/ProcessTime.h"
#include "bus/Timeline.h"
#include "ui/desktop/AppSetup.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"
#include "ui/workshop/WorkshopRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

using bench::CpuMs;
using bench::RunUntil;

constexpr int Samples = 781;
const char* const RegisterRead = "S 1010000 W A 00010000 A Sr 1010000 R A 0xCA N P";

void Settle(int ms) {
    QElapsedTimer settle;
    settle.start();
    RunUntil([&] { return settle.elapsed() > ms; });
}

// Notes the time of the first paint the watched window receives.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at_ < 0) {
            at_ = clock_.nsecsElapsed() / 1e6;
        }
        return false;
    }
    double At() const { return at_; }

private:
    const QElapsedTimer& clock_;
    double at_ = -1;
};

double WorkshopRunCpu() {
    OpenWorkshop();
    TransactionWorkshop* window = OpenedWorkshop();
    Settle(300);
    const double before = CpuMs();
    window->PlayText(QString::fromLatin1(RegisterRead));
    RunUntil([&] { return window->Lanes->Drawn() + 1 >= Samples; });
    const double used = CpuMs() - before;
    window->StopRun();
    return used;
}

double MainRunCpu() {
    TForm1 main;
    TForm2 settings(&main);
    TAboutBox about;
    main.SetSettingsWindow(&settings);
    main.SetAboutWindow(&about);
    main.show();
    Settle(300);
    main.donnee_ecrite->setText(QStringLiteral("10110010"));
    main.adresse_ecrite->setText(QStringLiteral("1010110"));
    const double before = CpuMs();
    main.Button5Click();
    RunUntil([&] { return !main.Timer_SCL->isActive() && main.Button1->isEnabled(); });
    const double used = CpuMs() - before;
    main.SetSettingsWindow(nullptr);
    main.SetAboutWindow(nullptr);
    return used;
}

void FastestRun() {
    OpenWorkshop();
    TransactionWorkshop* window = OpenedWorkshop();
    window->AnimationSpeed->setValue(window->AnimationSpeed->maximum());
    Settle(300);
    QString text = QStringLiteral("S 0x50 W");
    for (int i = 0; i < 31; ++i) {
        text += QStringLiteral(" 0x55");
    }
    QElapsedTimer wall;
    wall.start();
    const double before = CpuMs();
    window->PlayText(text + QStringLiteral(" P"));
    RunUntil([&] { return !window->Run->Running(); });
    std::printf("fastest run of 32 bytes (%ld samples): %lld ms, %.1f ms of processor time\n",
                window->Lanes->Samples(), static_cast<long long>(wall.elapsed()), CpuMs() - before);
    std::fflush(stdout);
}

double OpenToFirstPaint() {
    QElapsedTimer clock;
    FirstPaint watcher(clock);
    clock.start();
    OpenWorkshop();
    OpenedWorkshop()->installEventFilter(&watcher);
    RunUntil([&] { return watcher.At() >= 0; });
    OpenedWorkshop()->removeEventFilter(&watcher);
    return watcher.At();
}

} // namespace

int main(int argc, char** argv) {
    const bool main = argc > 1 && std::strcmp(argv[1], "main") == 0;
    const bool fastest = argc > 1 && std::strcmp(argv[1], "fastest") == 0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    QApplication app(argc, argv);
    PrepareApplication(app);
    if (fastest) {
        for (int run = 0; run < runs; ++run) {
            FastestRun();
        }
        return 0;
    }
    if (!main) {
        std::printf("open to first paint: %.1f ms the first time\n", OpenToFirstPaint());
        OpenedWorkshop()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::printf("open to first paint: %.1f ms once more\n", OpenToFirstPaint());
    }
    for (int run = 0; run < runs; ++run) {
        const double used = main ? MainRunCpu() : WorkshopRunCpu();
        std::printf("%s run %d: %.1f ms of processor time for %d samples\n",
                    main ? "main window" : "workshop", run, used, Samples);
        std::fflush(stdout);
    }
    if (!main) {
        // Asleep in the event loop: only what the window itself runs costs anything.
        const double before = CpuMs();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        std::printf("workshop at rest: %.1f ms of processor time in 2 s\n", CpuMs() - before);
    }
    return 0;
}
