// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's six commands as bus sequences: the one description that the engine's
// slots, the data lane, the labels and the exports read.

#include "bus/Sequence.h"
#include "engine/BusState.h"

#include <array>
#include <cstdint>
#include <string>

namespace commands {

using Bits = std::array<std::int32_t, BusState::BitSlots>;

// Loads a field's binary digits, first digit first, into bits from entry first, as the
// window loads its fields (a '1' is 1, any other digit 0; digits past the last entry are
// dropped).
void LoadBits(Bits& bits, int first, const std::string& digits);

// The sequence of a command whose bits were loaded as the window loads them (entry k - 1
// is the level the master puts on SDA in slot k; the R/W bit in slot 8).
bus::Sequence SequenceOf(TMode mode, const Bits& bits);

// The sequence of a command from the fields it reads, loaded as the window loads them: the
// address (7 digits), the byte sent or the data (8 digits), and the R/W bit of an address
// sent alone (the two-frame commands set their own).
bus::Sequence SequenceOfFields(TMode mode, const std::string& address, const std::string& data,
                               bool read);

// The window's loading of a sequence: the level the master leaves on SDA in each whole
// bit slot (1 where it lets go, in acknowledges and in the bits the slave sends are its
// own value), and their number (-1 without START, 0 for a START alone).
Bits BitsOf(const bus::Sequence& sequence);
std::int32_t BitCountOf(const bus::Sequence& sequence);

} // namespace commands
