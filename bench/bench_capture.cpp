// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sigrok session against its floor, in the same run: the hour-long recording of
// the collection (724 million samples) inflated by zlib alone, streamed, doing nothing with
// the bytes; inflated with its CRC-32 checked too; read through libzip's own zip_fread
// (which checks the CRC); and the whole reading: the file read into a recording, SCL and
// SDA chosen (by behaviour: its channels are named 0 to 7) and their trace made. Rounds
// alternate the ways so that a busy machine weighs on each alike; medians are printed, of
// the real time and of the processor time, with the reading's ratio to zlib alone and the
// process's peak memory.
// Usage: bench_capture [FILE.sr] [ROUNDS]
#include "bench/InflateFloor.h"
#include "capture/ChannelChoice.h"
#include "capture/Recording.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

std::uint64_t Analyse(const std::string& path) {
    const auto recording = capture::ReadRecording(path);
    if (!recording) {
        std::fprintf(stderr, "bench_capture: %s\n", recording.Error().c_str());
        std::exit(1);
    }
    const auto choice = capture::ChooseChannels(*recording, std::nullopt, std::nullopt);
    if (!choice) {
        std::fprintf(stderr, "bench_capture: %s\n", choice.Error().c_str());
        std::exit(1);
    }
    const bus::Trace trace = capture::BusTraceOf(*recording, *choice);
    return trace.Lines[0].EdgeCount() + trace.Lines[1].EdgeCount();
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : TRAMELINE_HOUR_CAPTURE;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    struct Way {
        const char* Name;
        std::function<std::uint64_t()> Run;
        std::vector<double> Real = {};
        std::vector<double> Cpu = {};
        std::uint64_t Result = 0;
    };
    std::vector<Way> ways = {
        {"zlib alone (streamed)", [&] { return bench::InflateOnly(path, capture::Inflate::Zlib); }},
        {"zlib + CRC-32", [&] { return bench::InflateOnly(path, capture::Inflate::ZlibAndCrc); }},
        {"libzip zip_fread", [&] { return bench::InflateOnly(path, capture::Inflate::Libzip); }},
        {"reading + choice + SCL/SDA", [&] { return Analyse(path); }},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Way& way : ways) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu = CpuMs();
            way.Result = way.Run();
            way.Cpu.push_back(CpuMs() - cpu);
            way.Real.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::printf("%s, %d rounds (medians)\n", path.c_str(), rounds);
    std::printf("%-28s %10s %10s  %s\n", "", "real ms", "cpu ms", "");
    for (const Way& way : ways) {
        std::printf("%-28s %10.1f %10.1f  (%llu %s)\n", way.Name, bench::Median(way.Real),
                    bench::Median(way.Cpu), static_cast<unsigned long long>(way.Result),
                    &way == &ways.back() ? "SCL and SDA edges" : "bytes");
    }
    std::printf("reading / zlib alone: %.2f real, %.2f cpu\n",
                bench::Median(ways.back().Real) / bench::Median(ways.front().Real),
                bench::Median(ways.back().Cpu) / bench::Median(ways.front().Cpu));
    std::printf("peak memory of the process: %.1f MB\n", PeakMegabytes());
    return 0;
}
