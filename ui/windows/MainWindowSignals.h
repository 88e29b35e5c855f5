// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's runs leaving the program: the signals of the sequence that one of the six
// commands loaded and the words that name it (plain C++, no Qt).

#include "engine/BusState.h"
#include "export/BusSignals.h"
#include "export/SequenceDescription.h"

#include <string>

// The data lane's name for the sequence of a command, as the window writes it beside its
// lane: "Données", "Adresse", "Adresse et données"; empty for the commands without one.
std::string CommandLaneName(TMode mode);

// The bus's levels during the sequence loaded in state (Mode and Bits) by one of the six
// commands, played at standard-mode timing (100 kHz) as the bus would carry it: each
// driver's side, the lines as their wired AND, the named slots of the data lane. What the
// window shows, hides or has drawn so far makes no difference.
BusSignals RunBusSignals(const BusState& state);

// The description of a run of the sequence loaded in state by one of the six commands.
SequenceDescription DescribeRun(const BusState& state);
