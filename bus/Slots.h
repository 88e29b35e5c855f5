// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The slots of a sequence: the bit times and conditions that a timing diagram shows one
// after the other, each named as a datasheet names it (S, A6…A0, RW, ACK or NACK, D7…D0,
// Sr, P; 1 1 1 1 0 A9 A8 RW then A7…A0 for a 10-bit address), with the level it puts on
// SDA and who drives the lines in it.

#include "bus/Sequence.h"

#include <string>
#include <vector>

namespace bus {

enum class SlotKind {
    Idle,
    Start,
    RepeatedStart,
    Stop,
    AddressBit,
    ReadWrite,
    DataBit,
    Ack,
    Nack,
    Stretch,
};

struct Slot {
    SlotKind Kind = SlotKind::Idle;
    std::string Name;
    // The level the sender puts on SDA in a bit slot (0 or 1); -1 for conditions,
    // stretches and idle time.
    int Value = -1;
    // Index of the element the slot belongs to.
    int Element = 0;
    // The driver that sets SDA in the slot; -1 when only the pull-up holds it.
    int Sender = -1;
    // Bit periods the slot lasts beyond the usual (a stretch's length).
    int Periods = 0;
};

std::vector<Slot> SlotsOf(const Sequence& sequence);

// The five bits that begin the first byte of a 10-bit address.
constexpr const char* TenBitPrefix = "11110";

// Whether the slot carries one bit on SDA, read by the receiver while SCL is high.
bool IsBitSlot(SlotKind kind);

} // namespace bus
