// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Slots.h"

namespace bus {

// Flattens a sequence into slots, in order: an address or a byte gives one slot per bit, most
// significant first, and any other element gives a single slot. Each slot keeps its element's
// index, so the slots of one byte share it. The player in Timeline.cpp walks the list and handles
// the kinds accepted here in its default case, so a new kind has to be placed in both.
bool IsBitSlot(SlotKind kind) {
    return kind == SlotKind::AddressBit || kind == SlotKind::ReadWrite ||
           kind == SlotKind::DataBit || kind == SlotKind::Ack || kind == SlotKind::Nack;
}

std::vector<Slot> SlotsOf(const Sequence& sequence) {
    std::vector<Slot> slots;
    const auto add = [&slots](SlotKind kind, std::string name, int value, int element, int sender) {
        Slot slot;
        slot.Kind = kind;
        slot.Name = std::move(name);
        slot.Value = value;
        slot.Element = element;
        slot.Sender = sender;
        slots.push_back(slot);
    };
    // Both bounds are included, and bits of the address outside them are dropped without a check.
    // For 0x50 from 6 to 0 the values are 1 0 1 0 0 0 0.
    const auto addressBits = [&add](int address, int from, int to, int element) {
        for (int bit = from; bit >= to; --bit) {
            add(SlotKind::AddressBit, "A" + std::to_string(bit), (address >> bit) & 1, element,
                MasterDriver);
        }
    };
    for (int i = 0; i < static_cast<int>(sequence.Elements.size()); ++i) {
        const Element& e = sequence.Elements[i];
        switch (e.Kind) {
        case ElementKind::Idle:
            // Sender -1 matches no device index, so no driver is taken to set SDA.
            add(SlotKind::Idle, "", -1, i, -1);
            break;
        case ElementKind::Start:
            add(SlotKind::Start, "S", -1, i, MasterDriver);
            break;
        case ElementKind::RepeatedStart:
            add(SlotKind::RepeatedStart, "Sr", -1, i, MasterDriver);
            break;
        case ElementKind::Stop:
            add(SlotKind::Stop, "P", -1, i, MasterDriver);
            break;
        case ElementKind::Address:
            addressBits(e.Value, 6, 0, i);
            add(SlotKind::ReadWrite, "RW", e.Read ? 1 : 0, i, MasterDriver);
            break;
        case ElementKind::TenBitAddress:
            // 11110 marks the byte as a 10-bit address's: each bit is named by its value,
            // as datasheets draw the byte.
            for (const char bit : std::string(TenBitPrefix)) {
                add(SlotKind::AddressBit, std::string(1, bit), bit - '0', i, MasterDriver);
            }
            // Only the top two bits go in this byte: 0x2A5 gives A9 = 1 and A8 = 0, and its low
            // byte, 0xA5, comes from the TenBitAddressLow element.
            addressBits(e.Value, 9, 8, i);
            add(SlotKind::ReadWrite, "RW", e.Read ? 1 : 0, i, MasterDriver);
            break;
        case ElementKind::TenBitAddressLow:
            addressBits(e.Value, 7, 0, i);
            break;
        case ElementKind::Byte:
            for (int bit = 7; bit >= 0; --bit) {
                add(SlotKind::DataBit, "D" + std::to_string(bit), (e.Value >> bit) & 1, i,
                    e.Sender);
            }
            break;
        case ElementKind::Acknowledge:
            // A NACK is no driving at all: the receiver leaves SDA to the pull-up.
            if (e.Acknowledged) {
                add(SlotKind::Ack, "ACK", 0, i, e.Sender);
            } else {
                add(SlotKind::Nack, "NACK", 1, i, -1);
            }
            break;
        case ElementKind::Stretch: {
            // Sender is -1 although the slave holds the clock, because it names the driver of SDA
            // alone.
            add(SlotKind::Stretch, "~" + std::to_string(e.Periods), -1, i, -1);
            // add has no parameter for the length, so it is set on the slot just appended.
            slots.back().Periods = e.Periods;
            break;
        }
        }
    }
    return slots;
}

} // namespace bus
