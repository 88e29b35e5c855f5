// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The signals and the words of a bus sequence played at a speed, for the signal files and
// the pictures.

#include "bus/Timeline.h"
#include "export/BusSignals.h"
#include "export/SequenceDescription.h"

#include <string>

// Every line of the timeline at its real times, the data lane's cells named after the slots
// (one cell per bit, acknowledge, condition and stretch) under laneName.
BusSignals SignalsOf(const bus::Timeline& timeline, const std::string& laneName);

// "Transaction : S 0x50 W A 0x10 A P", its bytes in binary and hex, the bus's speed.
SequenceDescription DescribeTransaction(const bus::Sequence& transaction, bus::Speed speed);
