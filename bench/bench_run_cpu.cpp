// SPDX-License-Identifier: GPL-3.0-or-later
// The processor time Trameline uses while it animates a whole "Ecrire donnée" run on the real
// clock (10 ms a tick, 781 ticks), from the click to the end of the run, beside a trivial Qt
// window of the same size that repaints a 3 x 93 strip in each of four panels every 10 ms for
// as many ticks: the least a program that shows four growing waveforms can cost.
// Usage: bench_run_cpu [trameline|strips] [runs]. Prints the CPU milliseconds of each run.
#include "bench/ProcessTime.h"
#include "ui/desktop/AppSetup.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

using bench::CpuMs;
using bench::RunUntil;

constexpr int Ticks = 781;

// Four panels stacked like the signal charts; each tick paints the next 3-pixel strip.
class Strips : public QWidget {
public:
    Strips() {
        setFixedSize(779, 691);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            ++tick_;
            for (int panel = 0; panel < 4; ++panel) {
                update(Strip(panel));
            }
            if (tick_ >= Ticks) {
                timer_.stop();
            }
        });
    }
    void Start() { timer_.start(); }
    bool Running() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int panel = 0; panel < 4; ++panel) {
            painter.fillRect(Strip(panel), panel % 2 ? Qt::blue : Qt::red);
        }
    }

private:
    QRect Strip(int panel) const { return QRect(16 + (tick_ % 600), 216 + 120 * panel, 3, 93); }
    QTimer timer_;
    int tick_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const bool strips = argc > 1 && std::strcmp(argv[1], "strips") == 0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    QApplication app(argc, argv);
    PrepareApplication(app);
    for (int run = 0; run < runs; ++run) {
        double used = 0;
        if (strips) {
            Strips window;
            window.show();
            RunUntil([&] { return window.isVisible(); });
            QElapsedTimer settle;
            settle.start();
            RunUntil([&] { return settle.elapsed() > 300; });
            const double before = CpuMs();
            window.Start();
            RunUntil([&] { return !window.Running(); });
            used = CpuMs() - before;
        } else {
            TForm1 main;
            TForm2 settings(&main);
            TAboutBox about;
            main.SetSettingsWindow(&settings);
            main.SetAboutWindow(&about);
            main.show();
            QElapsedTimer settle;
            settle.start();
            RunUntil([&] { return settle.elapsed() > 300; });
            main.donnee_ecrite->setText(QStringLiteral("10110010"));
            main.adresse_ecrite->setText(QStringLiteral("1010110"));
            const double before = CpuMs();
            main.Button5Click();
            RunUntil([&] { return !main.Timer_SCL->isActive() && main.Button1->isEnabled(); });
            used = CpuMs() - before;
            main.SetSettingsWindow(nullptr);
            main.SetAboutWindow(nullptr);
        }
        std::printf("%s run %d: %.1f ms of processor time\n", strips ? "strips" : "trameline", run,
                    used);
        std::fflush(stdout);
    }
    return 0;
}
