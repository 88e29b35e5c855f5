// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/AnswerKey.h"

#include "bus/Narration.h"
#include "bus/Notation.h"
#include "exercises/Mistakes.h"
#include "exercises/Places.h"

namespace exercises {

// Turns an exercise into the French lines of its answer key. Answers chooses by kind between the
// notation of the transaction, one numbered line per stop, the mistake with its reason, and the
// bits of each element. The bits are read from the slots of Played but titled from the elements of
// Shown, so both must describe the same transaction. PhaseSentences reads the scenario's
// transaction instead, so in a mistake exercise it tells what was meant, not what is drawn.
std::string StopAnswer(const Stop& stop) {
    const std::string line = stop.Line == bus::Signal::Scl ? "SCL" : "SDA";
    const std::string level = line + " = " + Bit(stop.Level) + ", ";
    switch (stop.Driver) {
    case Who::Master:
        return level + "piloté par le maître";
    case Who::Slave:
        return level + "piloté par l'esclave";
    case Who::Nobody:
        break;
    }
    return level + "personne ne le tire (résistance de tirage)";
}

std::vector<ElementBits> BitsOf(const Exercise& exercise) {
    std::vector<ElementBits> out;
    for (const bus::Slot& slot : exercise.Played.Slots) {
        if (!bus::IsBitSlot(slot.Kind)) {
            continue;
        }
        // Bits are grouped by runs of the same element, so the slots of one element must follow
        // one another. A slot without a bit is skipped above and opens no entry, so no string here
        // is empty.
        if (out.empty() || out.back().Element != slot.Element) {
            out.push_back({slot.Element, ""});
        }
        out.back().Bits += Bit(slot.Value);
    }
    return out;
}

namespace {

// Each address's, byte's and acknowledge's bits: "Adresse 0x50, écriture (W) : 1010000 0".
std::vector<std::string> Bits(const Exercise& exercise) {
    std::vector<std::string> lines;
    for (ElementBits e : BitsOf(exercise)) {
        const bus::Element& element = exercise.Shown.Elements[static_cast<std::size_t>(e.Element)];
        if (element.Kind == bus::ElementKind::Address ||
            element.Kind == bus::ElementKind::TenBitAddress) {
            // The seven bits sent before R/W are set apart from it: "10100000" becomes "1010000
            // 0". The element must have at least seven bits, since insert throws when the position
            // is past the end.
            e.Bits.insert(7, " ");
        }
        lines.push_back(bus::PhaseTitle(exercise.Shown, e.Element) + " : " + e.Bits);
    }
    return lines;
}

} // namespace

std::vector<std::string> Answers(const Exercise& exercise) {
    switch (exercise.Of) {
    case Kind::Reading:
        return {"Transaction : " + bus::TransactionText(exercise.Shown)};
    case Kind::Prediction: {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < exercise.Stops.size(); ++i) {
            const Stop& stop = exercise.Stops[i];
            // Stops are numbered from 1 for the reader, so stop 0 of the exercise prints as "1. ".
            lines.push_back(std::to_string(i + 1) + ". " +
                            exercise.Played.Slots[static_cast<std::size_t>(stop.Slot)].Name +
                            " : " + StopAnswer(stop));
        }
        return lines;
    }
    case Kind::FindMistake:
        return {"L'erreur est " + exercise.Error.Where + " : " + MistakeTitle(exercise.Error.Kind) +
                    ".",
                exercise.Error.Why};
    case Kind::Completion:
        break;
    }
    return Bits(exercise);
}

std::vector<std::string> PhaseSentences(const Exercise& exercise) {
    const bus::Sequence& meant = exercise.Situation.Transaction;
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(meant.Elements.size()); ++i) {
        // An idle element gets no line, so a line's position in the result is not its element's
        // index.
        if (meant.Elements[static_cast<std::size_t>(i)].Kind != bus::ElementKind::Idle) {
            lines.push_back(bus::PhaseSentence(meant, i));
        }
    }
    return lines;
}

} // namespace exercises
