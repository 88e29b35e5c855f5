// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The transactions of the exercises, drawn from a seed for a level, each the work of a real
// device on a bus:
//   1  one byte written (an expander's outputs, a sensor's command);
//   2  an address read (one byte read back), or a register written;
//   3  a register read: the register's number written, a repeated START, several bytes read
//      and the master's NACK on the last;
//   4  clock stretching, the general call, or an address nobody answers.

#include "bus/Sequence.h"
#include "bus/Timing.h"

#include <string>

namespace exercises {

struct Scenario {
    bus::Sequence Transaction;
    bus::Speed BusSpeed = bus::Speed::Standard;
    // What the master does, without the values that the chronogram shows:
    // "Le maître lit l'heure d'une horloge temps réel DS1307."
    std::string Story;
    // What the master means to do, with the device's address, for an exercise whose
    // transaction holds a mistake: "Le maître veut lire l'heure de l'horloge temps réel
    // DS1307 (adresse 0x68)."
    std::string Intent;
};

Scenario ScenarioFor(int seed, int level);

} // namespace exercises
