// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/BusSignals.h"
#include "export/RunDescription.h"

#include <string>

// The signals of a sequence as WaveJSON, the text format that WaveDrom draws: a title
// (head.text) naming the command, its bits and the program; the data lane with its named
// cells (when the sequence carries bits), then SCL, SDA as the master drives it, SDA as the
// slave drives it and the bus's SDA line, in the order of the window's charts. One wave
// character stands for a quarter of a bit, read in the middle of that quarter, so that
// START and STOP show SDA changing while SCL is high.
std::string WriteWaveJson(const BusSignals& bus, const SequenceDescription& description);
