// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding recorded lines, per million edges: a long recording made of the program's own
// transactions (writes, reads with a repeated START, stretches, NACKs) one after another,
// decoded, then decoded and judged.
#include "bus/Decoder.h"
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "bus/Verdicts.h"

#include <benchmark/benchmark.h>

namespace {

// `edges` edges or a few more: the transactions played once at fast speed, then repeated
// on the same two lines.
bus::Trace Recording(std::size_t edges) {
    const char* const texts[] = {
        "S 0x50 W A 0x00 A 0x12 A 0x34 A 0x56 A P",
        "S 0x50 W A 0x10 A Sr 0x50 R A 0xCA A 0xFE A ~3 0x00 N P",
        "S 0x68 W N P",
        "S 0x40 W A 0xE5 A Sr 0x40 R A ~12 0x66 A 0x5B A 0x9C N P",
    };
    std::vector<bus::Trace> played;
    for (const char* text : texts) {
        played.push_back(
            bus::Play(bus::ParseTransaction(text).Transaction, bus::Speed::Fast).Lines);
    }
    bus::Trace trace;
    trace.Lines = {bus::Line("SCL", bus::Signal::Scl), bus::Line("SDA", bus::Signal::Sda)};
    bus::Time offset = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; count < edges; ++i) {
        const bus::Trace& one = played[i % played.size()];
        for (int line = 0; line < 2; ++line) {
            for (const bus::Edge& e : one.Lines[line].Edges()) {
                trace.Lines[line].Set(offset + e.At, e.To);
            }
            count += one.Lines[line].EdgeCount();
        }
        offset += one.End;
    }
    trace.End = offset;
    trace.SamplePeriod = 62.5;
    return trace;
}

void Count(benchmark::State& state, const bus::Trace& trace, std::size_t transactions) {
    const double edges =
        static_cast<double>(trace.Lines[0].EdgeCount() + trace.Lines[1].EdgeCount());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * edges));
    state.counters["transactions"] = static_cast<double>(transactions);
    // The time of one decoding per 10^9 edges in seconds: per million edges in milliseconds.
    state.counters["ms_per_million_edges"] = benchmark::Counter(
        edges / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Decode(benchmark::State& state) {
    const bus::Trace trace = Recording(static_cast<std::size_t>(state.range(0)));
    std::size_t transactions = 0;
    for (auto _ : state) {
        const bus::Decoded decoded = bus::Decode(trace);
        transactions = decoded.Transactions.size();
        benchmark::DoNotOptimize(transactions);
    }
    Count(state, trace, transactions);
}

void BM_DecodeAndJudge(benchmark::State& state) {
    const bus::Trace trace = Recording(static_cast<std::size_t>(state.range(0)));
    std::size_t transactions = 0;
    for (auto _ : state) {
        const bus::Decoded decoded = bus::Decode(trace);
        int conforming = 0;
        for (const bus::DecodedTransaction& t : decoded.Transactions) {
            conforming += bus::Judge(t, decoded.SamplePeriod).Overall == bus::Verdict::Conforming;
        }
        transactions = decoded.Transactions.size();
        benchmark::DoNotOptimize(conforming);
    }
    Count(state, trace, transactions);
}

} // namespace

BENCHMARK(BM_Decode)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndJudge)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
