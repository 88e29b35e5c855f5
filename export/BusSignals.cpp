// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/BusSignals.h"

#include <algorithm>

// Reads a line's level at a time and merges two lines as a shared wire would. WiredAnd samples
// both through At wherever either changes; At stops at the first later change, so changes must be
// in time order.
Level SignalLine::At(long long t) const {
    Level level = Level::High;
    for (const LevelChange& change : Changes) {
        if (change.Time > t) {
            break;
        }
        level = change.To;
    }
    return level;
}

SignalLine WiredAnd(const SignalLine& a, const SignalLine& b) {
    std::vector<long long> times;
    for (const SignalLine* line : {&a, &b}) {
        for (const LevelChange& change : line->Changes) {
            times.push_back(change.Time);
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    SignalLine out;
    for (const long long t : times) {
        const Level level =
            a.At(t) == Level::Low || b.At(t) == Level::Low ? Level::Low : Level::High;
        // The first level is kept even when High; later, repeats are dropped.
        if (out.Changes.empty() || out.Changes.back().To != level) {
            out.Changes.push_back({t, level});
        }
    }
    return out;
}
