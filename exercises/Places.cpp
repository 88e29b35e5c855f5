// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Places.h"

#include "bus/Narration.h"

namespace exercises {

// Turns a slot into the French phrase that names its place, going from the slot's Element index
// back to the transaction's element and formatting that element's value. PlaceOf picks the phrase
// and At then puts the preposition in front of it. FirstSlotOf goes the other way, from an
// element's index to a slot's index, by a scan from the start.
int FirstSlotOf(const std::vector<bus::Slot>& slots, int element) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].Element == element) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Bit(int level) {
    return level == 0 ? "0" : "1";
}

// The second argument is the number of hex digits: 2 for a 7-bit address (0x50), 3 for either byte
// of a 10-bit one (0x2A5).
std::string AddressText(const bus::Element& e) {
    return bus::Hex(e.Value, e.Kind == bus::ElementKind::Address ? 2 : 3);
}

namespace {

// "l'adresse 0x50" or "l'octet 0xCA": the address or byte an acknowledge answers.
std::string Answered(const bus::Sequence& sequence, int element) {
    // Walks back from the element just before the acknowledge, so the nearest address or byte wins
    // and whatever lies between is passed over.
    for (int i = element - 1; i >= 0; --i) {
        const bus::Element& e = sequence.Elements[static_cast<std::size_t>(i)];
        if (bus::IsAddress(e.Kind)) {
            return "l'adresse " + AddressText(e);
        }
        if (e.Kind == bus::ElementKind::Byte) {
            return "l'octet " + bus::Hex(e.Value);
        }
    }
    return "";
}

} // namespace

// slot.Element must be a valid index into the sequence, because the element is fetched before the
// slot's kind is looked at.
std::string PlaceOf(const bus::Sequence& sequence, const bus::Slot& slot) {
    const bus::Element& e = sequence.Elements[static_cast<std::size_t>(slot.Element)];
    switch (slot.Kind) {
    case bus::SlotKind::AddressBit:
    case bus::SlotKind::ReadWrite:
        return "le bit " + slot.Name + " de l'adresse " + AddressText(e);
    case bus::SlotKind::DataBit:
        return "le bit " + slot.Name + " de l'octet " + bus::Hex(e.Value);
    case bus::SlotKind::Ack:
    case bus::SlotKind::Nack:
        return "l'acquittement de " + Answered(sequence, slot.Element);
    case bus::SlotKind::Start:
        return "le START";
    case bus::SlotKind::RepeatedStart:
        return "le START répété";
    case bus::SlotKind::Stop:
        return "le STOP";
    case bus::SlotKind::Stretch:
        return "l'étirement d'horloge";
    case bus::SlotKind::Idle:
        break;
    }
    return "le repos du bus";
}

std::string At(const std::string& place) {
    // French contracts "à le" into "au": "le bit A0" loses its first three characters and becomes
    // "au bit A0". "l'acquittement" fails the test at its second character and only gets "à " in
    // front.
    return place.compare(0, 3, "le ") == 0 ? "au " + place.substr(3) : "à " + place;
}

} // namespace exercises
