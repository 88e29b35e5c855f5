// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bus's speeds, their published timing figures (UM10204, table 10) and the times a
// transfer keeps at each, in nanoseconds.

#include <optional>
#include <string>

namespace bus {

enum class Speed { Standard, Fast, FastPlus };

// The published minimums of a speed (ns).
struct Minimums {
    long HoldStart = 0;  // tHD;STA: SDA falls, then SCL may fall
    long Low = 0;        // tLOW
    long High = 0;       // tHIGH
    long SetupStart = 0; // tSU;STA: SCL high before a repeated START
    long SetupData = 0;  // tSU;DAT: SDA steady before SCL rises
    long SetupStop = 0;  // tSU;STO: SCL high before the STOP
    long BusFree = 0;    // tBUF: bus free between a STOP and the next START
    long HoldData = 0;   // tHD;DAT: SCL falls, then SDA may change
};

// The published maximums of a speed (ns); the clock's own is SpeedFrequency's.
struct Maximums {
    long ValidData = 0; // tVD;DAT: SCL falls, then the data bit is on SDA
    long ValidAck = 0;  // tVD;ACK: SCL falls, then the acknowledge is on SDA
    long Rise = 0;      // tr of SDA and SCL
    long Fall = 0;      // tf of SDA and SCL
};

// The bus's input filters suppress pulses shorter than this (tSP).
constexpr long SpikeWidth = 50;

// The times this program keeps (ns): each at or above its minimum, and the clock's
// period (Low + High) no shorter than the speed's.
struct BusTiming {
    long HoldStart = 0;
    long Low = 0;
    long High = 0;
    long SetupStart = 0;
    long SetupStop = 0;
    long BusFree = 0;
    // After SCL falls, the time at which the sender changes SDA.
    long DataChange = 0;
    long Period() const { return Low + High; }
};

Minimums MinimumsOf(Speed speed);
Maximums MaximumsOf(Speed speed);
BusTiming TimingOf(Speed speed);

// "standard", "fast", "fast-plus", as the command line writes them.
std::string SpeedName(Speed speed);
std::optional<Speed> SpeedNamed(const std::string& name);
// "standard (100 kHz)" and so on, as the windows and the files say it.
std::string SpeedFrenchName(Speed speed);
long SpeedFrequency(Speed speed); // Hz

} // namespace bus
