// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's two ways of drawing, each beside its floor, the least work that gives the same
// pixels, measured in the same run:
// - PlotPoint, whose cost must not depend on what the trace already holds; its floor appends
//   the point and writes the segment's pixels, known in advance;
// - a full Paint() of a main-window chart; its floor copies in a finished background and
//   writes the traces' pixels, known in advance;
// - a paint of 80,000 points per trace landing on the pixels of 800, and the floor of reading
//   those points;
// - a paint with a division count at the int limit against 11.
#include "graphxy/GraphXY.h"
#include "tests/support/MainWindowChart.h"

#include <QApplication>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <benchmark/benchmark.h>
#include <climits>
#include <cstring>
#include <vector>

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
double LevelAt(double sample) {
    return static_cast<long>(sample / 40) % 2 == 0 ? 0.0 : 90.0;
}

struct Pixel {
    int X;
    int Y;
    QRgb Value;
};

// The pixels where two pictures differ, with their value in the second.
std::vector<Pixel> Difference(const QImage& before, const QImage& after) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                pixels.push_back({x, y, after.pixel(x, y)});
            }
        }
    }
    return pixels;
}

void Write(QImage& image, const std::vector<Pixel>& pixels) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const Pixel& p : pixels) {
        reinterpret_cast<QRgb*>(bits + p.Y * stride)[p.X] = p.Value;
    }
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

// The floor of PlotPoint: append the point and write the pixels its segment covers, found
// beforehand for each of the 440 samples of the cycle. Argument: trace pen width.
void BM_PlotPointFloor(benchmark::State& state) {
    TGraphXY chart;
    UseBenchChart(chart, 11, static_cast<int>(state.range(0)));
    chart.Paint();
    std::vector<std::vector<Pixel>> segments;
    for (long sample = 0; sample < 440; ++sample) {
        const QImage before = chart.Surface().copy();
        chart.PlotPoint(0, static_cast<double>(sample), LevelAt(sample));
        segments.push_back(Difference(before, chart.Surface()));
    }
    QImage surface = chart.Surface().copy();
    std::vector<TTracePoint> points;
    long sample = 0;
    for (auto _ : state) {
        points.push_back({static_cast<double>(sample % 440), LevelAt(sample)});
        Write(surface, segments[sample % 440]);
        ++sample;
    }
    benchmark::DoNotOptimize(points.data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlotPointFloor)->Arg(1)->Arg(3);

// Two traces of `points` samples over 800 units of a 20-division chart: the clock-like
// waveform, 800 points giving one per unit, more giving several per pixel.
void FillTwoTraces(TGraphXY& chart, long points) {
    for (int i = 0; i < 2; ++i) {
        chart.ClearTrace(i);
        for (long n = 0; n < points; ++n) {
            const double x = 800.0 * static_cast<double>(n) / static_cast<double>(points);
            chart.AddPoint(i, x, LevelAt(x + 20 * i));
        }
    }
}

// Arguments: trace pen width, points per trace.
void BM_Paint(benchmark::State& state) {
    TGraphXY chart;
    chart.SetNbTrace(2);
    UseBenchChart(chart, 20, static_cast<int>(state.range(0)));
    FillTwoTraces(chart, state.range(1));
    for (auto _ : state) {
        chart.Paint();
    }
    benchmark::DoNotOptimize(chart.Surface().constBits());
}
BENCHMARK(BM_Paint)
    ->Args({1, 800})
    ->Args({3, 800})
    ->Args({1, 80000})
    ->Args({3, 80000})
    ->Unit(benchmark::kMicrosecond);

// The floor of reading the points of a dense paint: every point of both traces compared with
// an interval on each axis, four points a step, as a crowded pixel is passed over, and nothing
// else. Argument: points per trace.
void BM_ReadPointsFloor(benchmark::State& state) {
    TGraphXY chart;
    chart.SetNbTrace(2);
    FillTwoTraces(chart, state.range(0));
    const auto inside = [](const TTracePoint& p) {
#ifdef __SSE2__
        const __m128d point = _mm_loadu_pd(&p.X);
        return _mm_and_pd(_mm_cmple_pd(_mm_set1_pd(-1.0), point),
                          _mm_cmple_pd(point, _mm_set1_pd(1e9)));
#else
        return (p.X >= -1.0) & (p.X <= 1e9) & (p.Y >= -1.0) & (p.Y <= 1e9);
#endif
    };
    long outside = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const TTracePoint* p = chart.Traces(i)->Points.data();
            const TTracePoint* end = p + chart.Traces(i)->Points.size();
            for (; end - p >= 4; p += 4) {
#ifdef __SSE2__
                const __m128d all = _mm_and_pd(_mm_and_pd(inside(p[0]), inside(p[1])),
                                               _mm_and_pd(inside(p[2]), inside(p[3])));
                outside += _mm_movemask_pd(all) == 3 ? 0 : 1;
#else
                outside += (inside(p[0]) & inside(p[1]) & inside(p[2]) & inside(p[3])) ? 0 : 1;
#endif
            }
        }
        benchmark::DoNotOptimize(outside);
    }
}
BENCHMARK(BM_ReadPointsFloor)->Arg(80000)->Unit(benchmark::kMicrosecond);

// The floors of a full paint: the finished background copied in (without the last column
// and row, as a paint leaves them) and the traces' pixels written: each final pixel once
// (mode 0), or segment by segment, each segment's pixels as drawing it covers them, straight
// into memory (mode 1) or through QImage::setPixel (mode 2).
// Arguments: pen width, mode.
void BM_PaintFloor(benchmark::State& state) {
    TGraphXY chart;
    chart.SetNbTrace(2);
    UseBenchChart(chart, 20, static_cast<int>(state.range(0)));
    chart.Paint();
    const QImage background = chart.Surface().copy();
    FillTwoTraces(chart, 800);
    std::vector<Pixel> traces;
    const int mode = static_cast<int>(state.range(1));
    if (mode != 0) {
        // Each segment drawn alone on the background gives the pixels it covers.
        for (int i = 0; i < 2; ++i) {
            const std::vector<TTracePoint> points = chart.Traces(i)->Points;
            for (std::size_t n = 1; n < points.size(); ++n) {
                TGraphXY one;
                one.SetNbTrace(2);
                UseBenchChart(one, 20, static_cast<int>(state.range(0)));
                one.AddPoint(i, points[n - 1].X, points[n - 1].Y);
                one.AddPoint(i, points[n].X, points[n].Y);
                one.Paint();
                const std::vector<Pixel> segment = Difference(background, one.Surface());
                traces.insert(traces.end(), segment.begin(), segment.end());
            }
        }
    } else {
        chart.Paint();
        traces = Difference(background, chart.Surface());
    }
    state.counters["pixels"] = static_cast<double>(traces.size());
    QImage surface = background.copy();
    const int w = surface.width();
    const int h = surface.height();
    for (auto _ : state) {
        for (int y = 0; y < h - 1; ++y) {
            std::memcpy(surface.scanLine(y), background.constScanLine(y),
                        static_cast<std::size_t>(w - 1) * sizeof(QRgb));
        }
        if (mode == 2) {
            for (const Pixel& p : traces) {
                surface.setPixel(p.X, p.Y, p.Value);
            }
        } else {
            Write(surface, traces);
        }
    }
    benchmark::DoNotOptimize(surface.constBits());
}
BENCHMARK(BM_PaintFloor)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({1, 2})
    ->Args({3, 2})
    ->Unit(benchmark::kMicrosecond);

// A paint after a change of the division count, which draws the grid, ticks and scale
// again: each iteration sets the count and sets it back (two paints). Arguments: the count;
// whether the scale values and the oscilloscope cross show (margins of 32 pixels).
void BM_PaintDivisions(benchmark::State& state) {
    TGraphXY chart;
    UseBenchChart(chart, 11, 3);
    const bool labelled = state.range(1) != 0;
    if (labelled) {
        chart.SetWidth(400);
        chart.SetHeight(200);
        for (auto set : {&TGraphXY::SetMargeGauche, &TGraphXY::SetMargeDroite,
                         &TGraphXY::SetMargeHaute, &TGraphXY::SetMargeBasse}) {
            (chart.*set)(32);
        }
        TFont font = chart.Font();
        font.Color = clBlack;
        chart.SetFont(font);
        chart.SetStyleOscillo(true);
    }
    FillTwoTraces(chart, 800);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        chart.SetNbXDiv(count);
        chart.SetNbYDiv(count);
        chart.SetNbXDiv(count - 1);
        chart.SetNbYDiv(count - 1);
    }
    benchmark::DoNotOptimize(chart.Surface().constBits());
}
BENCHMARK(BM_PaintDivisions)
    ->Args({11, 0})
    ->Args({INT_MAX, 0})
    ->Args({11, 1})
    ->Args({INT_MAX, 1})
    ->Unit(benchmark::kMicrosecond);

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
