// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/RunSignals.h"

#include <string>

// The signals of a run as a Value Change Dump (IEEE 1364), the text format that logic
// analysers and waveform viewers (sigrok, PulseView, GTKWave) read. Four one-bit wires in
// module "i2c": SCL, SDA (the resulting line), SDA_maitre and SDA_esclave (SDA as the
// master and as the slave drive it). One bit lasts 10 us, as on a standard-mode 100 kHz
// bus; times are in nanoseconds. A wire is x (unknown) where the window draws nothing.
std::string WriteVcd(const RunSignals& run);
