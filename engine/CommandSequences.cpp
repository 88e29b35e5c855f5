// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CommandSequences.h"

#include "bus/Slots.h"

namespace commands {

namespace {

// Reads the bits most significant first: entries 1, 0, 1 give 1, then 2, then 5. A nonzero entry
// counts as 1, and the caller keeps first + count within the array.
int FieldValue(const Bits& bits, int first, int count) {
    int value = 0;
    for (int k = first; k < first + count; ++k) {
        value = value * 2 + (bits[k] != 0 ? 1 : 0);
    }
    return value;
}

} // namespace

void LoadBits(Bits& bits, int first, const std::string& digits) {
    // Entries past the last digit keep their earlier values, so a short field needs bits cleared
    // beforehand.
    for (std::size_t k = 0; k < digits.size() && first + k < bits.size(); ++k) {
        bits[first + k] = digits[k] == '1' ? 1 : 0;
    }
}

// Acknowledge entries are not read: who answers, and how, follows from the mode alone.
bus::Sequence SequenceOf(TMode mode, const Bits& bits) {
    using namespace bus;
    Sequence sequence;
    auto& e = sequence.Elements;
    switch (mode) {
    case ModeIdle:
        e = {Idle()};
        break;
    case ModeStart:
        e = {Start()};
        break;
    case ModeByte:
        e = {Start(), Byte(FieldValue(bits, 0, 8), MasterDriver), Ack(SlaveDriver), Stop()};
        break;
    case ModeAddress:
        e = {Start(), Address(FieldValue(bits, 0, 7), bits[7] != 0), Ack(SlaveDriver), Stop()};
        break;
    case ModeWrite:
    // The mode decides the R/W bit here, and bits[7] is ignored. The data starts at entry 9, slot
    // 10, because entry 8 belongs to the first acknowledge.
    case ModeRead: {
        const bool read = mode == ModeRead;
        // The receiver of the byte answers it: the slave acknowledges the byte written; the
        // master does not acknowledge the last byte it reads, which ends the read.
        e = {Start(),
             Address(FieldValue(bits, 0, 7), read),
             Ack(SlaveDriver),
             Byte(FieldValue(bits, 9, 8), read ? SlaveDriver : MasterDriver),
             read ? Nack(MasterDriver) : Ack(SlaveDriver),
             Stop()};
        break;
    }
    }
    return sequence;
}

bus::Sequence SequenceOfFields(TMode mode, const std::string& address, const std::string& data,
                               bool read) {
    // Starting from zeros pads a short field on the right: the data "101" reads as 10100000, 160.
    Bits bits{};
    switch (mode) {
    case ModeByte:
        LoadBits(bits, 0, data);
        break;
    case ModeAddress:
        LoadBits(bits, 0, address);
        // Set after the address, so that an eighth digit typed there cannot replace the R/W bit.
        bits[7] = read ? 1 : 0;
        break;
    case ModeWrite:
    case ModeRead:
        LoadBits(bits, 0, address);
        bits[7] = mode == ModeRead ? 1 : 0;
        LoadBits(bits, 9, data);
        break;
    case ModeIdle:
    case ModeStart:
        break;
    }
    return SequenceOf(mode, bits);
}

Bits BitsOf(const bus::Sequence& sequence) {
    Bits bits{};
    int k = 0;
    for (const bus::Slot& slot : bus::SlotsOf(sequence)) {
        // START and STOP take no entry, so k advances on bit slots alone. Bit slots beyond the
        // array are dropped here, though BitCountOf still counts them.
        if (!bus::IsBitSlot(slot.Kind) || k >= BusState::BitSlots) {
            continue;
        }
        const bool acknowledge =
            slot.Kind == bus::SlotKind::Ack || slot.Kind == bus::SlotKind::Nack;
        bits[k++] = acknowledge ? 1 : slot.Value;
    }
    return bits;
}

std::int32_t BitCountOf(const bus::Sequence& sequence) {
    std::int32_t count = 0;
    bool started = false;
    for (const bus::Slot& slot : bus::SlotsOf(sequence)) {
        started = started || slot.Kind == bus::SlotKind::Start;
        count += bus::IsBitSlot(slot.Kind) ? 1 : 0;
    }
    return started ? count : -1;
}

} // namespace commands
