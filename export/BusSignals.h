// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Trace.h"

#include <string>
#include <vector>

// How both text formats write a level: 0, 1, or x where a recording does not know it.
inline char LevelDigit(bus::Level level) {
    return level == bus::Level::Low ? '0' : level == bus::Level::High ? '1' : 'x';
}

// One named bit cell of the data lane, between two times (nanoseconds).
struct SignalCell {
    long long Begin = 0;
    long long End = 0;
    std::string Name; // "A6" ... "A0", "RW", "ACK", "D7" ... "D0"
    int Value = -1;   // the bit; -1 for an acknowledge, which shows no value
};

// The levels of a whole sequence on the bus, as the signal files hold them: SCL and SDA as
// they are on the wires (the wired AND of what master and slave do, a released line held
// high by its pull-up), each line as the master and as the slave drive it, and the named
// cells of the data lane. Plain data: whatever computes a sequence can fill it. A line that
// nobody drives is released throughout: high.
struct BusSignals {
    long long BitTime = 10000;    // nanoseconds per bit (100 kHz)
    long long Duration = 0;       // the sequence lasts from 0 to here (nanoseconds)
    long long Frequency = 100000; // the bus's clock (Hz)
    bus::Line Scl;
    bus::Line Sda;
    // SCL as the master and as the slave drive it; the slave pulls it low only when it
    // stretches the clock, so a sequence without stretch has SclSlave released throughout.
    bus::Line SclMaster;
    bus::Line SclSlave;
    bus::Line SdaMaster;
    bus::Line SdaSlave;
    std::string LaneName; // "Données", "Adresse", "Adresse et données"; empty without cells
    std::vector<SignalCell> Lane;
};
