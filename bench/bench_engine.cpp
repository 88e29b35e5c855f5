// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the clock tick with a host that does nothing: what the engine itself adds to
// each 10 ms clock period of a two-frame run.
#include "engine/BusState.h"
#include "engine/Chronogram.h"
#include "engine/EngineHost.h"

#include <benchmark/benchmark.h>

namespace {

class NullHost : public EngineHost {
public:
    void PlotPoint(Chart, double, double) override {}
    void AddPoint(Chart, double, double) override {}
    void ClearTrace(Chart) override {}
    void RepaintChart(Chart) override {}
    ChartGeometry Geometry(Chart) const override {
        ChartGeometry g;
        g.Width = 609;
        g.Height = 97;
        g.MargeGauche = 5;
        g.MargeDroite = 5;
        g.NbXDiv = 20;
        g.EchX = 40;
        return g;
    }
    void WriteText(Chart, int, int, const std::string&, const TextStyle&) override {}
    bool IsShown(Chart) const override { return true; }
    bool IsStepByStep() const override { return false; }
    void ShowLineState(const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void SetTimerEnabled(Timer timer, bool enabled) override {
        if (timer == Timer::Clock) {
            clockOn_ = enabled;
        }
    }
    bool IsTimerEnabled(Timer timer) const override { return timer == Timer::Clock && clockOn_; }
    void UnlockCommands() override {}
    void ProcessPendingEvents() override {}

private:
    bool clockOn_ = false;
};

void LoadWriteSequence(BusState& state) {
    state.Mode = ModeWrite;
    state.BitCount = 18;
    const int bits[] = {1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1};
    for (int i = 0; i < 18; ++i) {
        state.Bits[i] = bits[i];
    }
}

// One tick at a time over whole runs (restarted when one ends), so every kind of tick
// counts in proportion: plain samples, slot ends with their narration, STOP, the end.
void BM_TwoFrameTick(benchmark::State& bench) {
    BusState state;
    NullHost host;
    Chronogram engine(state, host);
    LoadWriteSequence(state);
    engine.StartAnimation();
    for (auto _ : bench) {
        engine.ClockTick();
        if (!host.IsTimerEnabled(Timer::Clock)) {
            engine.StartAnimation();
        }
        benchmark::DoNotOptimize(state.Tick);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_TwoFrameTick);

void BM_TwoFrameRun(benchmark::State& bench) {
    BusState state;
    NullHost host;
    Chronogram engine(state, host);
    LoadWriteSequence(state);
    int ticks = 0;
    for (auto _ : bench) {
        engine.StartAnimation();
        ticks = 0;
        while (host.IsTimerEnabled(Timer::Clock)) {
            engine.ClockTick();
            ++ticks;
        }
        benchmark::DoNotOptimize(state.Tick);
    }
    bench.counters["ticks_per_run"] = ticks;
    bench.SetItemsProcessed(bench.iterations() * ticks);
}
BENCHMARK(BM_TwoFrameRun);

} // namespace

BENCHMARK_MAIN();
