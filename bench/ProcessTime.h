// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks that time a whole run on the real clock share: the process's
// processor time, and an event loop that sleeps between events until a condition holds.

#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

namespace bench {

// User and system time of the process so far, in milliseconds.
inline double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop, asleep between events, until done() holds (looked at every 20 ms,
// which costs the same to every program measured).
template <typename Pred> void RunUntil(Pred done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(20);
    if (!done()) {
        loop.exec();
    }
}

} // namespace bench
