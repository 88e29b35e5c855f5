// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The French words that narrate a sequence: a title per phase (one element of the
// sequence), a sentence saying what happens in it, who drives SDA and why, and a short
// sentence per bit.

#include "bus/Sequence.h"
#include "bus/Slots.h"

#include <string>

namespace bus {

std::string PhaseTitle(const Sequence& sequence, int element);
std::string PhaseSentence(const Sequence& sequence, int element);
std::string SlotSentence(const Sequence& sequence, const Slot& slot);

// "0x50", "1010000": the forms a datasheet uses ("0x2A5" for a 10-bit address).
std::string Hex(int value, int digits = 2);
std::string Binary(int value, int digits);

} // namespace bus
