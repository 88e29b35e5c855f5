// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

enum class Level { Low, High };

// How both text formats write a level.
inline char LevelDigit(Level level) {
    return level == Level::Low ? '0' : '1';
}

// From Time on (Time included, in nanoseconds), the line holds To.
struct LevelChange {
    long long Time = 0;
    Level To = Level::High;
};

// One line of the bus, or one driver's side of it, over the whole sequence: its level at
// time 0, then every change, in time order, never two at the same time nor two alike in a
// row.
struct SignalLine {
    std::vector<LevelChange> Changes;

    // The level from time t on (a change at t counts); before the first change, and for a
    // line with no change at all, the line is released: high.
    Level At(long long t) const;
};

// One named bit cell of the data lane, between two times (nanoseconds).
struct SignalCell {
    long long Begin = 0;
    long long End = 0;
    std::string Name; // "A6" ... "A0", "RW", "ACK", "D7" ... "D0"
    int Value = -1;   // the bit; -1 for an acknowledge, which shows no value
};

// The levels of a whole sequence on the bus, as the signal files hold them: SCL and SDA as
// they are on the wires (the wired AND of what master and slave do, a released line held
// high by its pull-up), SDA as the master and as the slave drive it, and the named cells of
// the data lane. Plain data: whatever computes a sequence can fill it.
struct BusSignals {
    long long BitTime = 10000;    // nanoseconds per bit (100 kHz)
    long long Duration = 0;       // the sequence lasts from 0 to here (nanoseconds)
    long long Frequency = 100000; // the bus's clock (Hz)
    SignalLine Scl;
    SignalLine Sda;
    // SCL as the master and as the slave drive it; the slave pulls it low only when it
    // stretches the clock, so a sequence without stretch has SclSlave released throughout.
    SignalLine SclMaster;
    SignalLine SclSlave;
    SignalLine SdaMaster;
    SignalLine SdaSlave;
    std::string LaneName; // "Données", "Adresse", "Adresse et données"; empty without cells
    std::vector<SignalCell> Lane;
};

// The line that is low whenever either driver pulls it low, and high (released) otherwise.
SignalLine WiredAnd(const SignalLine& a, const SignalLine& b);
