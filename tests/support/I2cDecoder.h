// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A decoder of the two bus lines written for the tests alone, from the bus's rules and
// nothing of the program's: START and STOP are SDA edges while SCL is high, a bit is SDA
// read at the rising edge of SCL, nine bits make a byte and its acknowledge. It reads a
// transaction back in the notation (addresses and bytes in hex, stretches left out), and
// measures the times that the bus's minimums bound.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace decoder {

// (time, low) changes of a line, in time order; released (high) before the first.
using Line = std::vector<std::pair<long, bool>>;

inline bool LowAt(const Line& line, long t) {
    bool low = false;
    for (const auto& [time, isLow] : line) {
        if (time > t) {
            break;
        }
        low = isLow;
    }
    return low;
}

struct Edge {
    long Time;
    bool Scl; // which line changed
    bool Low; // its level after the change
};

inline std::vector<Edge> Edges(const Line& scl, const Line& sda) {
    std::vector<Edge> edges;
    for (const auto& [t, low] : scl) {
        edges.push_back({t, true, low});
    }
    for (const auto& [t, low] : sda) {
        edges.push_back({t, false, low});
    }
    // Two lines never change at the same time on a sound bus; SCL first if they do, so
    // that the test sees it as a fault of timing, not of order.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.Time < b.Time; });
    return edges;
}

inline std::string HexOf(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

inline std::string Decode(const Line& scl, const Line& sda) {
    std::string out;
    const auto add = [&out](const std::string& token) { out += out.empty() ? token : " " + token; };
    int bits = 0, value = 0;
    bool addressNext = false;
    bool reading = false;
    bool started = false;
    bool sclLow = false, sdaLow = false;
    for (const Edge& e : Edges(scl, sda)) {
        if (e.Scl) {
            sclLow = e.Low;
            if (e.Low || !started) {
                continue;
            }
            // A rising SCL: the receiver reads SDA.
            const int bit = sdaLow ? 0 : 1;
            if (bits < 8) {
                value = value * 2 + bit;
                ++bits;
                continue;
            }
            if (addressNext) {
                add(HexOf(value >> 1));
                add(value & 1 ? "R" : "W");
                reading = value & 1;
                addressNext = false;
            } else {
                add(HexOf(value));
            }
            add(bit == 0 ? "A" : "N");
            bits = value = 0;
            continue;
        }
        sdaLow = e.Low;
        if (sclLow) {
            continue;
        }
        if (e.Low) {
            add(started ? "Sr" : "S");
            started = true;
        } else {
            add("P");
            started = false;
        }
        addressNext = true;
        bits = value = 0;
    }
    (void)reading;
    return out;
}

// The shortest time of each kind found on the lines (ns), or -1 where none was.
struct Measured {
    long HoldStart = -1, Low = -1, High = -1, SetupStart = -1, SetupData = -1, SetupStop = -1,
         BusFree = -1, Period = -1;
};

inline void Least(long& slot, long value) {
    slot = slot < 0 ? value : std::min(slot, value);
}

inline Measured Measure(const Line& scl, const Line& sda) {
    Measured m;
    bool sclLow = false, started = false;
    long sclFell = -1, sclRose = -1, sdaChanged = -1, stopAt = -1, startAt = -1;
    long previousRise = -1;
    for (const Edge& e : Edges(scl, sda)) {
        if (e.Scl) {
            if (e.Low) {
                if (startAt >= 0) {
                    Least(m.HoldStart, e.Time - startAt);
                    startAt = -1;
                }
                if (sclRose >= 0 && started) {
                    Least(m.High, e.Time - sclRose);
                }
                sclFell = e.Time;
            } else {
                if (sclFell >= 0 && started) {
                    Least(m.Low, e.Time - sclFell);
                }
                if (sdaChanged >= 0 && sdaChanged > sclFell) {
                    Least(m.SetupData, e.Time - sdaChanged);
                }
                if (previousRise >= 0 && started) {
                    Least(m.Period, e.Time - previousRise);
                }
                previousRise = e.Time;
                sclRose = e.Time;
            }
            sclLow = e.Low;
            continue;
        }
        if (sclLow) {
            sdaChanged = e.Time;
            continue;
        }
        if (e.Low) { // START or repeated START
            if (started) {
                Least(m.SetupStart, e.Time - sclRose);
            } else if (stopAt >= 0) {
                Least(m.BusFree, e.Time - stopAt);
            }
            started = true;
            startAt = e.Time;
        } else { // STOP
            Least(m.SetupStop, e.Time - sclRose);
            stopAt = e.Time;
            started = false;
            previousRise = -1;
        }
    }
    return m;
}

} // namespace decoder
