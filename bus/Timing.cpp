// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Timing.h"

namespace bus {

// Keeps the figures of each bus speed as positional tables chosen by a switch: the published
// limits, the times a transfer keeps, the clock frequency and the names. Each function depends on
// its argument alone and shares no state. Apart from TimingOf, the switches leave Standard to the
// return after them.
Minimums MinimumsOf(Speed speed) {
    switch (speed) {
    case Speed::Fast:
        // The values fill Minimums by position, in its fields' order: HoldStart, Low, High,
        // SetupStart, SetupData, SetupStop, BusFree, HoldData. BusTiming has another order, so
        // rows cannot be copied between the two.
        return {600, 1300, 600, 600, 100, 600, 1300, 0};
    case Speed::FastPlus:
        return {260, 500, 260, 260, 50, 260, 500, 0};
    case Speed::Standard:
        break;
    }
    return {4000, 4700, 4000, 4700, 250, 4000, 4700, 0};
}

Maximums MaximumsOf(Speed speed) {
    switch (speed) {
    case Speed::Fast:
        return {900, 900, 300, 300};
    case Speed::FastPlus:
        return {450, 450, 120, 120};
    case Speed::Standard:
        break;
    }
    return {3450, 3450, 1000, 300};
}

BusTiming TimingOf(Speed speed) {
    BusTiming t;
    switch (speed) {
    case Speed::Standard:
        // 100 kHz: a clock high half of the period, comfortable margins everywhere.
        t = {5000, 5000, 5000, 5000, 5000, 5000, 2500};
        break;
    case Speed::Fast:
        // 400 kHz: half of 2500 ns would be a low time under tLOW, hence 1400 + 1100.
        t = {1000, 1400, 1100, 1000, 1000, 1500, 625};
        break;
    case Speed::FastPlus:
        // 1 MHz: 560 + 440.
        t = {400, 560, 440, 400, 400, 600, 250};
        break;
    }
    // DataChange falls inside the low time and leaves the rest of it as data setup: 5000 - 2500 =
    // 2500 ns, 1400 - 625 = 775 ns and 560 - 250 = 310 ns, against minimums of 250, 100 and 50.
    return t;
}

std::string SpeedName(Speed speed) {
    switch (speed) {
    case Speed::Fast:
        return "fast";
    case Speed::FastPlus:
        return "fast-plus";
    case Speed::Standard:
        break;
    }
    return "standard";
}

// Compares with SpeedName's own output, exact and case-sensitive, so the two cannot drift apart. A
// new speed has to join this list to be found.
std::optional<Speed> SpeedNamed(const std::string& name) {
    for (Speed speed : {Speed::Standard, Speed::Fast, Speed::FastPlus}) {
        if (SpeedName(speed) == name) {
            return speed;
        }
    }
    return std::nullopt;
}

long SpeedFrequency(Speed speed) {
    switch (speed) {
    case Speed::Fast:
        return 400000;
    case Speed::FastPlus:
        return 1000000;
    case Speed::Standard:
        break;
    }
    return 100000;
}

std::string SpeedFrenchName(Speed speed) {
    switch (speed) {
    case Speed::Fast:
        return "rapide (400 kHz)";
    case Speed::FastPlus:
        return "rapide plus (1 MHz)";
    case Speed::Standard:
        break;
    }
    return "standard (100 kHz)";
}

} // namespace bus
