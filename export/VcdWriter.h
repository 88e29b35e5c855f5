// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/BusSignals.h"
#include "export/SequenceDescription.h"

#include <string>

// The signals of a sequence as a Value Change Dump (IEEE 1364), the text format that logic
// analysers and waveform viewers (sigrok, PulseView, GTKWave) read. Six one-bit wires in
// module "i2c": SCL and SDA (the bus's lines), SCL_maitre, SCL_esclave, SDA_maitre and
// SDA_esclave (each line as the master and as the slave drive it), each 0 or 1 from the
// start to the end; times are in nanoseconds, the bus's own. The $comment names the
// sequence, its bits, the bus's speed and the program. The whole file is ASCII, which some
// readers insist on.
std::string WriteVcd(const BusSignals& bus, const SequenceDescription& description);
