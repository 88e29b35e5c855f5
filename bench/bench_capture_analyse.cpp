// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's analysis of a recording against its floor, in the same run: the
// hour-long recording of the collection (724 million samples) inflated by zlib alone,
// streamed, in this process; then "trameline --analyse FILE" as a whole process, as text and
// as JSON, its output thrown away; and sigrok-cli's I2C decoder on the same file
// ("sigrok-cli -i FILE -P i2c:scl=5:sda=7"), where it is installed. Rounds alternate the
// ways so that a busy machine weighs on each alike; medians of the real time are printed,
// with the ratios and each process's peak memory.
// Usage: bench_capture_analyse [FILE.sr [ROUNDS [SCL SDA]]]; SCL and SDA are for sigrok-cli
// (channel numbers from 0), 5 and 7 by default as in the hour-long recording.
#include "bench/InflateFloor.h"
#include "bench/SpawnedProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Run {
    double RealMs = 0;
    double PeakMb = 0;
};

// The program run to its end with its output thrown away; its real time and peak memory.
Run Process(const std::vector<std::string>& arguments) {
    const bench::SpawnedRun run = bench::Spawn(arguments);
    return {run.RealMs, run.PeakMb};
}

bool Installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : TRAMELINE_HOUR_CAPTURE;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string scl = argc > 4 ? argv[3] : "5";
    const std::string sda = argc > 4 ? argv[4] : "7";
    struct Way {
        const char* Name;
        std::function<Run()> Go;
        std::vector<double> Real = {};
        double PeakMb = 0;
    };
    std::vector<Way> ways = {
        {"zlib alone (streamed)",
         [&] {
             const auto start = std::chrono::steady_clock::now();
             bench::InflateOnly(path, capture::Inflate::Zlib);
             return Run{
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count(),
                 0};
         }},
        {"trameline --analyse",
         [&] {
             return Process({TRAMELINE_BINARY, "--analyse", path});
         }},
        {"trameline --analyse (JSON)",
         [&] {
             return Process({TRAMELINE_BINARY, "--analyse", path, "--format", "json"});
         }},
    };
    if (Installed("sigrok-cli")) {
        ways.push_back(
            {"sigrok-cli -P i2c", [&] {
                 return Process({"sigrok-cli", "-i", path, "-P", "i2c:scl=" + scl + ":sda=" + sda});
             }});
    }
    for (int round = 0; round < rounds; ++round) {
        for (Way& way : ways) {
            const Run run = way.Go();
            way.Real.push_back(run.RealMs);
            way.PeakMb = std::max(way.PeakMb, run.PeakMb);
        }
    }
    std::printf("%s, %d rounds (medians)\n", path.c_str(), rounds);
    std::printf("%-28s %10s %14s\n", "", "real ms", "peak memory");
    for (const Way& way : ways) {
        std::printf("%-28s %10.1f", way.Name, bench::Median(way.Real));
        if (way.PeakMb > 0) {
            std::printf(" %11.1f MB", way.PeakMb);
        }
        std::printf("\n");
    }
    const double zlib = bench::Median(ways[0].Real);
    const double analyse = bench::Median(ways[1].Real);
    std::printf("analysis / zlib alone: %.2f (text), %.2f (JSON)\n", analyse / zlib,
                bench::Median(ways[2].Real) / zlib);
    if (ways.size() > 3) {
        std::printf("sigrok-cli / analysis: %.2f\n", bench::Median(ways[3].Real) / analyse);
    }
    return 0;
}
