// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/BusSignals.h"
#include "export/RunDescription.h"

#include <string>

// The signals of a sequence as a Value Change Dump (IEEE 1364), the text format that logic
// analysers and waveform viewers (sigrok, PulseView, GTKWave) read. Four one-bit wires in
// module "i2c": SCL, SDA (the bus's line), SDA_maitre and SDA_esclave (SDA as the master
// and as the slave drive it), each 0 or 1 from the start to the end; times are in
// nanoseconds. The $comment names the command, its bits and the program. The whole file is
// ASCII, which some readers insist on.
std::string WriteVcd(const BusSignals& bus, const SequenceDescription& description);
