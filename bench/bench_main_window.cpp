// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at work, with its real charts: one clock tick of an "Ecrire donnée" run,
// the status line that a slot's last tick rewrites, a full paint of one of its charts, a
// whole run on the real clock, and opening the three windows.
#include "engine/Schedule.h"
#include "ui/desktop/AppSetup.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/a_propos.h"
#include "ui/windows/affichage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double ClockPeriodSeconds = 0.010;
// Samples of a two-frame run: ticks 0 to ClockEnd(40, 18) = 780.
constexpr int TwoFrameTicks = 781;
// Long enough that the clock never fires on its own while a benchmark calls the tick.
constexpr int ClockThatNeverFiresMs = 3600 * 1000;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Runs the event loop until the main window has had its first paint.
bool WaitForFirstPaint(const TForm1& window, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (window.FormPaintCount() == 0) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    return true;
}

// The three windows as the program creates them, the main one shown and painted.
struct Windows {
    Windows() : settings(&main) {
        main.SetSettingsWindow(&settings);
        main.SetAboutWindow(&about);
        main.show();
        painted = WaitForFirstPaint(main);
        main.donnee_ecrite->setText(QStringLiteral("10110010"));
        main.adresse_ecrite->setText(QStringLiteral("1010110"));
    }
    ~Windows() {
        main.SetSettingsWindow(nullptr);
        main.SetAboutWindow(nullptr);
    }

    TForm1 main;
    TForm2 settings;
    TAboutBox about;
    bool painted = false;
};

bool RunGoesOn(const TForm1& window) {
    return window.Timer_SCL->isActive();
}

// "Ecrire donnée" with the clock left on but too slow to fire: the caller calls the tick
// handler in its place. The timer must stay active, since the engine reads it to know
// whether the run goes on.
void StartRunDrivenByHand(TForm1& window) {
    window.Timer_SCL->setInterval(ClockThatNeverFiresMs);
    window.Button5Click();
}

// The ticks that end a slot or draw the STOP: those rewrite the status line.
bool RewritesStatusLine(int tick, int bitPeriod, int bitCount) {
    const int firstSlot = schedule::FirstSlot(bitPeriod);
    const int stopTick = schedule::StopTick(bitPeriod, bitCount);
    if (tick == stopTick) {
        return true;
    }
    return tick >= firstSlot && tick < stopTick &&
           schedule::SlotSample(tick, bitPeriod) == bitPeriod - 1;
}

bool SkipWithoutPaint(benchmark::State& bench, const Windows& windows) {
    if (!windows.painted) {
        bench.SkipWithError("the main window was never painted");
        return true;
    }
    return false;
}

// Mean time of one tick over whole runs (a new run starts untimed when one ends) and its
// share of the 10 ms clock period in percent. Arguments: 0 the tick handler alone, 1 the
// handler and then the event processing that the event loop does after it (the repaint
// of what the tick drew).
void BM_Tick(benchmark::State& bench) {
    Windows windows;
    if (SkipWithoutPaint(bench, windows)) {
        return;
    }
    TForm1& window = windows.main;
    const bool processEvents = bench.range(0) == 1;
    StartRunDrivenByHand(window);
    double total = 0;
    for (auto _ : bench) {
        const Clock::time_point before = Clock::now();
        window.Timer_SCLTimer();
        if (processEvents) {
            QCoreApplication::processEvents();
        }
        const double spent = SecondsBetween(before, Clock::now());
        bench.SetIterationTime(spent);
        total += spent;
        if (!RunGoesOn(window)) {
            StartRunDrivenByHand(window);
        }
    }
    const double ticks = static_cast<double>(bench.iterations());
    bench.counters["pct_of_period"] = 100 * total / (ticks * ClockPeriodSeconds);
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->UseManualTime();

// One whole run of ticks called back to back, each tick timed on its own so that the ticks
// that rewrite the status line can be told from the plain ones. Arguments: 0 the handler
// alone (the status line's event processing then also repaints all that the ticks before
// it drew), 1 with the event loop's processing after every tick, timed apart (events_us).
void BM_WholeRun(benchmark::State& bench) {
    Windows windows;
    if (SkipWithoutPaint(bench, windows)) {
        return;
    }
    TForm1& window = windows.main;
    const bool processEvents = bench.range(0) == 1;
    double plainSeconds = 0;
    double statusSeconds = 0;
    double eventSeconds = 0;
    long plainTicks = 0;
    long statusTicks = 0;
    for (auto _ : bench) {
        StartRunDrivenByHand(window);
        QCoreApplication::processEvents();
        double run = 0;
        while (RunGoesOn(window)) {
            const bool status = RewritesStatusLine(window.State.Tick, window.State.BitPeriod,
                                                   window.State.BitCount);
            const Clock::time_point before = Clock::now();
            window.Timer_SCLTimer();
            const Clock::time_point ticked = Clock::now();
            const double spent = SecondsBetween(before, ticked);
            (status ? statusSeconds : plainSeconds) += spent;
            ++(status ? statusTicks : plainTicks);
            run += spent;
            if (processEvents) {
                QCoreApplication::processEvents();
                const double events = SecondsBetween(ticked, Clock::now());
                eventSeconds += events;
                run += events;
            }
        }
        bench.SetIterationTime(run);
    }
    const double runs = static_cast<double>(bench.iterations());
    const long ticks = plainTicks + statusTicks;
    bench.counters["ticks"] = static_cast<double>(ticks) / runs;
    bench.counters["status_ticks"] = static_cast<double>(statusTicks) / runs;
    bench.counters["plain_tick_us"] = plainTicks > 0 ? 1e6 * plainSeconds / plainTicks : 0;
    bench.counters["status_tick_us"] = statusTicks > 0 ? 1e6 * statusSeconds / statusTicks : 0;
    bench.counters["status_share"] = statusSeconds / (plainSeconds + statusSeconds + eventSeconds);
    bench.counters["events_us"] = ticks > 0 ? 1e6 * eventSeconds / ticks : 0;
}
BENCHMARK(BM_WholeRun)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The status line's three steps. Arguments: 0 the whole ShowLineState, 1 the new text and
// the label's immediate repaint only, 2 the event processing only.
void BM_StatusLine(benchmark::State& bench) {
    Windows windows;
    if (SkipWithoutPaint(bench, windows)) {
        return;
    }
    TForm1& window = windows.main;
    const QString texts[] = {QStringLiteral("Ecriture de D5 par le maitre"),
                             QStringLiteral("Ecriture de D4 par le maitre")};
    long n = 0;
    for (auto _ : bench) {
        const QString& text = texts[n++ % 2];
        switch (bench.range(0)) {
        case 0:
            window.ShowLineState(text);
            break;
        case 1:
            window.Label_etat_ligne->setText(text);
            window.Label_etat_ligne->repaint();
            break;
        default:
            QCoreApplication::processEvents();
            break;
        }
    }
}
BENCHMARK(BM_StatusLine)->Arg(0)->Arg(1)->Arg(2)->UseRealTime();

// An "Ecrire donnée" run drawn to its end by calling the tick, its charts then shown.
void FinishTwoFrameRun(TForm1& window) {
    StartRunDrivenByHand(window);
    while (RunGoesOn(window)) {
        window.Timer_SCLTimer();
    }
    QCoreApplication::processEvents();
}

// A full paint of the SCL chart (609 x 97) holding a finished two-frame run. Arguments:
// 0 Paint() (rebuild the surface, ask for an update), 1 Repaint() (rebuild, show at once).
void BM_ChartPaint(benchmark::State& bench) {
    Windows windows;
    if (SkipWithoutPaint(bench, windows)) {
        return;
    }
    TForm1& window = windows.main;
    FinishTwoFrameRun(window);
    TGraphXY& chart = *window.SCL;
    for (auto _ : bench) {
        if (bench.range(0) == 0) {
            chart.Paint();
        } else {
            chart.Repaint();
        }
    }
    bench.counters["points"] = static_cast<double>(chart.Traces(0)->Points.size());
}
BENCHMARK(BM_ChartPaint)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A full paint of the five charts holding a finished two-frame run, each rebuilt and shown
// at once: run with QT_SCALE_FACTOR=2 beside the default to see what a screen scaled by
// 200 % costs (four times the pixels).
void BM_FiveChartsPaint(benchmark::State& bench) {
    Windows windows;
    if (SkipWithoutPaint(bench, windows)) {
        return;
    }
    TForm1& window = windows.main;
    FinishTwoFrameRun(window);
    for (auto _ : bench) {
        for (TGraphXY* chart :
             {window._donnees, window.SCL, window.SDAM, window.SDAE, window.SDAR}) {
            chart->Repaint();
        }
    }
    bench.counters["scale"] = window.SCL->SurfaceScale();
}
BENCHMARK(BM_FiveChartsPaint)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Resident set figures of this process, in MiB (0 when unreadable).
double StatusFieldMiB(const char* field) {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) {
        return 0;
    }
    char line[256];
    double kib = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kib = std::strtod(line + length + 1, nullptr);
            break;
        }
    }
    std::fclose(file);
    return kib / 1024;
}

// Brings the peak resident size down to the current one, so that the next reading is the
// peak of what follows (a Linux feature; without it the peak covers the whole process).
void ResetPeakResidentSize() {
    if (std::FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

// When each timeout of a clock run came, from the moment the run was asked for, and how
// often the process was preempted meanwhile.
class ClockRecord {
public:
    void Begin() {
        timeouts_.clear();
        timeouts_.reserve(2 * TwoFrameTicks);
        preemptionsBefore_ = Preemptions();
        begin_ = Clock::now();
    }
    void Timeout() { timeouts_.push_back(Clock::now()); }
    void End() {
        end_ = Clock::now();
        preemptions_ = Preemptions() - preemptionsBefore_;
    }
    double WallSeconds() const { return SecondsBetween(begin_, end_); }

    // The wall time is setup + one period per timeout + drift: the work done before the
    // first period starts, and how far the last timeout lags behind the clock's schedule.
    void Report(benchmark::State& bench) const {
        bench.counters["ratio"] = WallSeconds() / (TwoFrameTicks * ClockPeriodSeconds);
        bench.counters["timeouts"] = static_cast<double>(timeouts_.size());
        bench.counters["preempted"] = static_cast<double>(preemptions_);
        if (timeouts_.empty()) {
            return;
        }
        double worstGap = 0;
        std::size_t worstAt = 0;
        for (std::size_t i = 1; i < timeouts_.size(); ++i) {
            const double gap = SecondsBetween(timeouts_[i - 1], timeouts_[i]);
            if (gap > worstGap) {
                worstGap = gap;
                worstAt = i;
            }
        }
        const double periods = static_cast<double>(timeouts_.size() - 1) * ClockPeriodSeconds;
        bench.counters["setup_ms"] =
            1e3 * (SecondsBetween(begin_, timeouts_.front()) - ClockPeriodSeconds);
        bench.counters["drift_ms"] =
            1e3 * (SecondsBetween(timeouts_.front(), timeouts_.back()) - periods);
        bench.counters["worst_gap_ms"] = 1e3 * worstGap;
        bench.counters["worst_gap_at"] = static_cast<double>(worstAt);
    }

private:
    // Involuntary context switches: the system gave the processor to another process.
    static long Preemptions() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_nivcsw;
    }

    std::vector<Clock::time_point> timeouts_;
    Clock::time_point begin_;
    Clock::time_point end_;
    long preemptionsBefore_ = 0;
    long preemptions_ = 0;
};

// A whole "Ecrire donnée" run on the real clock at the default speed (10 ms), through the
// event loop, from the click to the tick that ends it; ratio is that time over the ideal
// 781 x 10 ms. Also the process's resident size before the run and at its peak during it.
void BM_RealClockRun(benchmark::State& bench) {
    Windows windows;
    if (SkipWithoutPaint(bench, windows)) {
        return;
    }
    TForm1& window = windows.main;
    QEventLoop loop;
    ClockRecord record;
    // Connected after the window's own handler, so it sees the tick already drawn.
    QObject::connect(window.Timer_SCL, &QTimer::timeout, &loop, [&] {
        record.Timeout();
        if (!RunGoesOn(window)) {
            loop.quit();
        }
    });
    double residentBefore = 0;
    double residentPeak = 0;
    for (auto _ : bench) {
        residentBefore = StatusFieldMiB("VmRSS");
        ResetPeakResidentSize();
        record.Begin();
        window.Button5Click();
        loop.exec();
        record.End();
        bench.SetIterationTime(record.WallSeconds());
        residentPeak = StatusFieldMiB("VmHWM");
    }
    record.Report(bench);
    bench.counters["ticks"] = window.State.Tick;
    bench.counters["rss_before_MiB"] = residentBefore;
    bench.counters["rss_peak_MiB"] = residentPeak;
}
BENCHMARK(BM_RealClockRun)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same 781 timeouts of a 10 ms precise timer with nothing to do: what the event loop,
// the timer and the machine allow without the program's work, to compare with above.
void BM_BareClockRun(benchmark::State& bench) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QEventLoop loop;
    ClockRecord record;
    int count = 0;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        record.Timeout();
        if (++count == TwoFrameTicks) {
            timer.stop();
            loop.quit();
        }
    });
    for (auto _ : bench) {
        count = 0;
        record.Begin();
        timer.start();
        loop.exec();
        record.End();
        bench.SetIterationTime(record.WallSeconds());
    }
    record.Report(bench);
}
BENCHMARK(BM_BareClockRun)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Creating the three windows and showing the main one until its first paint, in a process
// that has already done it once (fonts, style and platform already loaded); the very first
// time in a process is measured by bench_startup.
void BM_OpenWindows(benchmark::State& bench) {
    std::unique_ptr<Windows> windows;
    bool painted = true;
    for (auto _ : bench) {
        windows = std::make_unique<Windows>();
        painted = painted && windows->painted;
        bench.PauseTiming();
        windows.reset();
        QCoreApplication::processEvents();
        bench.ResumeTiming();
    }
    if (!painted) {
        bench.SkipWithError("the main window was never painted");
    }
}
BENCHMARK(BM_OpenWindows)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    PrepareApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
