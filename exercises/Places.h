// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a slot is in a transaction, for the checkers' sentences.

#include "bus/Sequence.h"
#include "bus/Slots.h"

#include <string>
#include <vector>

namespace exercises {

// The index of the element's first slot (-1 if it has none).
int FirstSlotOf(const std::vector<bus::Slot>& slots, int element);

// "le bit A0 de l'adresse 0x51", "le bit D3 de l'octet 0xCA", "l'acquittement de l'octet
// 0xCA", "le START répété", "le STOP".
std::string PlaceOf(const bus::Sequence& sequence, const bus::Slot& slot);

// "au bit A0…", "à l'acquittement…": a place with the preposition à.
std::string At(const std::string& place);

// "0x50", or "0x2A5" for (either byte of) a 10-bit address.
std::string AddressText(const bus::Element& address);

// The line's level said as a bit: "0" or "1".
std::string Bit(int level);

} // namespace exercises
