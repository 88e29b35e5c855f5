// The chart's two ways of drawing: PlotPoint, which must cost the same whatever the trace
// already holds, and a full Paint() of a main-window chart.
#include "graphxy/GraphXY.h"
#include "tests/support/MainWindowChart.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A chart of the main window at the given division count, every trace in red at one width.
void UseBenchChart(TGraphXY& chart, int nbXDiv, int traceWidth) {
    UseMainWindowSettings(chart, nbXDiv);
    for (int i = 0; i < chart.NbTrace(); ++i) {
        chart.SetTraceColor(i, clRed);
        chart.SetTraceWidth(i, traceWidth);
    }
}

// A clock-like waveform: 40-sample slots alternating between 0 and 90, within the plot area.
double LevelAt(long sample) {
    return (sample / 40) % 2 == 0 ? 0.0 : 90.0;
}

// Arguments: points already in the trace, trace pen width.
void BM_PlotPoint(benchmark::State& state) {
    const long stored = state.range(0);
    TGraphXY chart;
    UseBenchChart(chart, 11, static_cast<int>(state.range(1)));
    for (long n = 0; n < stored; ++n) {
        chart.AddPoint(0, static_cast<double>(n % 440), LevelAt(n));
    }
    chart.Paint();
    long sample = 0;
    for (auto _ : state) {
        chart.PlotPoint(0, static_cast<double>(sample % 440), LevelAt(sample));
        ++sample;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlotPoint)->Args({0, 1})->Args({100000, 1})->Args({0, 3})->Args({100000, 3});

// Arguments: trace pen width. Two traces of 800 samples on a 20-division chart.
void BM_Paint(benchmark::State& state) {
    TGraphXY chart;
    chart.SetNbTrace(2);
    UseBenchChart(chart, 20, static_cast<int>(state.range(0)));
    for (int i = 0; i < 2; ++i) {
        for (long n = 0; n < 800; ++n) {
            chart.AddPoint(i, static_cast<double>(n), LevelAt(n + 20 * i));
        }
    }
    for (auto _ : state) {
        chart.Paint();
    }
    benchmark::DoNotOptimize(chart.Surface().constBits());
}
BENCHMARK(BM_Paint)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
