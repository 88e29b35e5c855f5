// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the hour-long recording of the collection (724 million samples) in the workshop,
// up to its first transaction painted on the screen, against the command line's analysis
// of the same file ("trameline --analyse FILE" as a whole process, its output thrown away)
// in the same run. The workshop is timed in this process, on the offscreen platform, from
// the call that Ctrl+O makes to the window painted with the transaction shown. Rounds
// alternate the two so that a busy machine weighs on both alike; medians of the real time
// are printed, with their ratio.
// Usage: bench_recording_workshop [FILE [ROUNDS]]
#include "bench/SpawnedProcess.h"
#include "ui/desktop/AppSetup.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double CommandLineMs(const std::string& path) {
    return bench::Spawn({TRAMELINE_BINARY, "--analyse", path}).RealMs;
}

// From the open to the window painted, its lanes showing the first transaction.
double WorkshopMs(const QString& path) {
    TransactionWorkshop window;
    window.show();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    if (!window.OpenRecording(path)) {
        std::fprintf(stderr, "bench_recording_workshop: the workshop did not open the file\n");
        std::exit(1);
    }
    window.repaint();
    return Since(start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    PrepareApplication(app);
    const std::string path = argc > 1 ? argv[1] : TRAMELINE_HOUR_CAPTURE;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> workshop;
    std::vector<double> commandLine;
    for (int round = 0; round < rounds; ++round) {
        commandLine.push_back(CommandLineMs(path));
        workshop.push_back(WorkshopMs(QString::fromStdString(path)));
    }
    const double w = Median(workshop);
    const double c = Median(commandLine);
    std::printf("%s, %d rounds (medians of the real time)\n", path.c_str(), rounds);
    std::printf("%-44s %10.1f ms\n", "trameline --analyse (whole process)", c);
    std::printf("%-44s %10.1f ms\n", "workshop: open to first transaction painted", w);
    std::printf("workshop / command line: %.2f\n", w / c);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("this process's peak memory (the workshop, %d openings): %.1f MB\n", rounds,
                usage.ru_maxrss / 1024.0);
    return 0;
}
