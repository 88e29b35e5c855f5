// SPDX-License-Identifier: GPL-3.0-or-later
// Playing and exporting a long typed transaction grows with its length, not its square: a
// write of 1,000 bytes and one of 10,000 (each acknowledged), read in the notation, played at
// standard speed, and written as a VCD and as WaveJSON, as "trameline --export" does without
// its process. Rounds alternate the two lengths; each step is timed in the processor time it
// takes, and the medians of each are printed with the ratio of 10,000 bytes to 1,000.
// Usage: bench_export_long [ROUNDS]
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "export/SequenceSignals.h"
#include "export/VcdWriter.h"
#include "export/WaveJsonWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

std::string Write(int bytes) {
    std::string text = "S 0x50 W A";
    char byte[16];
    for (int i = 1; i < bytes; ++i) {
        std::snprintf(byte, sizeof byte, " 0x%02X A", (i * 37) & 0xFF);
        text += byte;
    }
    return text + " P";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Steps {
    std::vector<double> Parse, Play, Vcd, WaveJson, Whole;
};

// The processor time this thread spends in f (user and system, page faults included), so
// that other programs on the machine weigh on neither length.
template <typename F> double Ms(F&& f) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    const double start = now();
    f();
    return now() - start;
}

void Round(const std::string& text, Steps& steps) {
    // Each round starts as a process of its own would, on memory not yet touched: what the
    // round before freed goes back to the system, whatever its length.
    malloc_trim(0);
    bus::ParsedTransaction parsed;
    bus::Timeline timeline;
    BusSignals signals;
    std::size_t written = 0;
    const double parse = Ms([&] { parsed = bus::ParseTransaction(text); });
    const double play = Ms([&] {
        timeline = bus::Play(parsed.Transaction, bus::Speed::Standard);
        signals = SignalsOf(timeline, "Données");
    });
    const SequenceDescription description =
        DescribeTransaction(parsed.Transaction, bus::Speed::Standard);
    const double vcd = Ms([&] { written += WriteVcd(signals, description).size(); });
    const double json = Ms([&] { written += WriteWaveJson(signals, description).size(); });
    if (!parsed.Valid || written == 0) {
        std::fprintf(stderr, "the transaction was not written\n");
        std::exit(1);
    }
    steps.Parse.push_back(parse);
    steps.Play.push_back(play);
    steps.Vcd.push_back(vcd);
    steps.WaveJson.push_back(json);
    steps.Whole.push_back(parse + play + vcd + json);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string short_ = Write(1000);
    const std::string long_ = Write(10000);
    Steps thousand;
    Steps tenThousand;
    for (int r = 0; r < rounds; ++r) {
        Round(short_, thousand);
        Round(long_, tenThousand);
    }
    const std::string heading = "median of " + std::to_string(rounds) + " rounds (ms)";
    std::printf("%-28s %12s %12s %8s\n", heading.c_str(), "1,000 bytes", "10,000 bytes", "ratio");
    const auto row = [](const char* name, const std::vector<double>& a,
                        const std::vector<double>& b) {
        std::printf("%-28s %12.2f %12.2f %8.2f\n", name, Median(a), Median(b),
                    Median(b) / Median(a));
    };
    row("read the notation", thousand.Parse, tenThousand.Parse);
    row("play, signals", thousand.Play, tenThousand.Play);
    row("write the VCD", thousand.Vcd, tenThousand.Vcd);
    row("write WaveJSON", thousand.WaveJson, tenThousand.WaveJson);
    row("all of it", thousand.Whole, tenThousand.Whole);
    return 0;
}
