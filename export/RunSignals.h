// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/BusState.h"
#include "export/BusSignals.h"

#include <string>

// The data lane's name for the sequence of a command, as the window writes it beside its
// lane: "Données", "Adresse", "Adresse et données"; empty for the commands without one.
std::string CommandLaneName(TMode mode);

// The bus's levels during the sequence loaded in state (Mode and Bits) by one of the six
// commands, played at standard-mode timing (100 kHz) as the bus would carry it: each
// driver's side, the lines as their wired AND, the named slots of the data lane. What the
// window shows, hides or has drawn so far makes no difference.
BusSignals RunBusSignals(const BusState& state);
