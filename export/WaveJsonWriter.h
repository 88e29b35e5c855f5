// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/BusSignals.h"
#include "export/SequenceDescription.h"

#include <string>

// The signals of a sequence as WaveJSON, the text format that WaveDrom draws: a title
// (head.text) naming the sequence, its bits and the program; the data lane with every slot
// named (bits with their values, conditions, acknowledges, stretches) when the sequence has
// one, then SCL, SCL as the slave holds it (only when it stretches the clock), SDA as the
// master drives it, SDA as the slave drives it and the bus's SDA line, in the order of the
// window's charts. WaveDrom's characters are all alike in width, the bus's phases are not:
// the sequence is cut wherever a line changes or a slot begins, and each phase takes about
// as many characters as quarters of a bit it lasts, at least one, so that every edge shows
// (START and STOP as SDA changing while SCL is high) and a stretch looks long.
std::string WriteWaveJson(const BusSignals& bus, const SequenceDescription& description);
