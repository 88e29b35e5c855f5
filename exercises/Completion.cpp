// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Completion.h"

#include "bus/Narration.h"
#include "exercises/Places.h"

namespace exercises {

// Lists the slots the student fills in and marks the levels set in them. CheckCompletion goes
// through the exercise's Cells and compares each level with the value played in that slot. A right
// cell adds a point and any other adds one remark, so points and remarks together make OutOf.
std::vector<int> CellsOf(const bus::Timeline& played) {
    std::vector<int> cells;
    for (int i = 0; i < static_cast<int>(played.Slots.size()); ++i) {
        if (bus::IsBitSlot(played.Slots[static_cast<std::size_t>(i)].Kind)) {
            cells.push_back(i);
        }
    }
    return cells;
}

namespace {

// Why the slot has its level, beyond who puts it there: how its address or byte is written.
std::string Context(const bus::Sequence& transaction, const bus::Slot& slot) {
    const bus::Element& e = transaction.Elements[static_cast<std::size_t>(slot.Element)];
    switch (slot.Kind) {
    case bus::SlotKind::AddressBit:
        // Any other element with address bits is written as a 10-bit address, which needs its
        // Value to hold the whole address.
        if (e.Kind == bus::ElementKind::Address) {
            return " ; l'adresse " + bus::Hex(e.Value) + " s'écrit " + bus::Binary(e.Value, 7);
        }
        return " ; l'adresse de 10 bits " + AddressText(e) + " s'écrit " +
               bus::Binary(e.Value, 10) + ", son premier octet commence par 11110";
    case bus::SlotKind::ReadWrite:
        return e.Read ? " ; c'est une lecture" : " ; c'est une écriture";
    case bus::SlotKind::DataBit:
        return " ; l'octet " + bus::Hex(e.Value) + " s'écrit " + bus::Binary(e.Value, 8);
    default:
        return "";
    }
}

} // namespace

Marking CheckCompletion(const Exercise& exercise, const std::vector<int>& levels) {
    Marking marking;
    marking.OutOf = static_cast<int>(exercise.Cells.size());
    for (int cell : exercise.Cells) {
        const bus::Slot& slot = exercise.Played.Slots[static_cast<std::size_t>(cell)];
        const std::size_t at = static_cast<std::size_t>(cell);
        // levels is indexed by slot number, not by position in Cells. A slot past its end, or one
        // left at -1, counts as wrong and gets a remark like a wrong level.
        if (at < levels.size() && levels[at] == slot.Value) {
            ++marking.Right;
            continue;
        }
        marking.Remarks.push_back(
            {cell, TopicOf(exercise.Shown, slot),
             bus::SlotSentence(exercise.Shown, slot) + Context(exercise.Shown, slot) + "."});
    }
    return marking;
}

} // namespace exercises
