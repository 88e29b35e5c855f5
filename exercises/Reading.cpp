// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Reading.h"

#include "bus/Notation.h"
#include "exercises/Fields.h"
#include "exercises/Places.h"

#include <optional>

namespace exercises {

namespace {

// What the lines show in a bit slot.
std::string BitRead(const bus::Slot& slot) {
    return slot.Name + " : SDA est " + (slot.Value == 0 ? "bas" : "haut") +
           " quand SCL monte, donc " + Bit(slot.Value);
}

// Marks one reading of one exercise, gathering points and remarks in marking_. CheckReading and
// CheckReadingText each make a fresh Reader and call one of Fields, Aligned or Unreadable on it; a
// second call on the same Reader would add to the same marking.
class Reader {
public:
    explicit Reader(const Exercise& exercise) : exercise_(exercise) {
        // The total is set at once from the expected fields, so an unreadable or abandoned answer
        // is still marked out of the whole transaction.
        marking_.OutOf = static_cast<int>(exercise.Fields.size());
        marking_.Why =
            "La transaction lue sur le chronogramme : " + bus::TransactionText(exercise.Shown) +
            ".";
    }

    // The answers given field by field, for the exercise's fields.
    Marking Fields(const std::vector<std::string>& answers) {
        for (std::size_t i = 0; i < exercise_.Fields.size(); ++i) {
            // The loop follows the exercise's fields, so answers beyond the last one are ignored.
            Compare(exercise_.Fields[i], i < answers.size() ? answers[i] : "");
        }
        return marking_;
    }

    // The fields of the student's transaction, walked beside the exercise's: a stretch left
    // out or added is one mistake, and the walk goes on; any other difference in shape ends
    // it there.
    Marking Aligned(const std::vector<Field>& given) {
        const std::vector<Field>& expected = exercise_.Fields;
        // i walks the expected fields and j the student's. They move together when the kinds
        // match; a stretch on one side only moves that side, which lines the two up again for the
        // next comparison.
        std::size_t i = 0, j = 0;
        while (i < expected.size()) {
            const Field& e = expected[i];
            // Tested before given[j] is read, since the student's transaction may be the shorter
            // one.
            if (j == given.size()) {
                Note(e, Shows(e) + " ; votre transaction s'arrête avant.");
                return marking_;
            }
            // Only the kind has to match. A P written where Sr is expected is a wrong answer in
            // Compare, not a difference in shape, and the walk goes on.
            if (given[j].Kind == e.Kind) {
                Compare(e, given[j].Answer);
                ++i;
                ++j;
            } else if (e.Kind == FieldKind::Stretch) {
                // Only i advances, so the student's current field is compared with what follows
                // the stretch.
                Note(e, Shows(e) + " ; il manque dans votre transaction.");
                ++i;
            } else if (given[j].Kind == FieldKind::Stretch) {
                // Only j advances: the same expected field is tried again against the student's
                // next one. The remark goes to that expected field's slot, but under the stretch
                // topic, which the slot itself would not give.
                Note(e,
                     "Aucun étirement d'horloge ici : SCL n'est pas retenu au niveau bas avant " +
                         Slot(e).Name + ".",
                     Topic::Stretch);
                ++j;
            } else {
                Note(e, Shows(e) +
                            " ; votre transaction s'en écarte ici, la suite n'est pas comparée.");
                return marking_;
            }
        }
        // Reached once all the expected fields are used up, so anything left on the student's side
        // is surplus. The empty test protects back().
        if (j < given.size() && !expected.empty()) {
            Note(expected.back(),
                 "Le chronogramme s'arrête à ce STOP ; votre transaction continue.");
        }
        return marking_;
    }

    Marking Unreadable(const std::string& message) {
        // Slot -1 ties the remark to no place on the chronogram, because nothing was compared.
        marking_.Remarks.push_back(
            {-1, Topic::Notation, "La transaction ne se lit pas : " + message + "."});
        return marking_;
    }

private:
    const bus::Slot& Slot(const Field& field) const {
        return exercise_.Played.Slots[static_cast<std::size_t>(field.Slot)];
    }

    Topic TopicAt(int slot) const {
        return TopicOf(exercise_.Shown, exercise_.Played.Slots[static_cast<std::size_t>(slot)]);
    }

    // The usual form takes the topic from the field's slot; the other one lets the caller choose
    // it.
    void Note(const Field& field, std::string text) {
        Note(field, std::move(text), TopicAt(field.Slot));
    }
    void Note(const Field& field, std::string text, Topic about) {
        marking_.Remarks.push_back({field.Slot, about, std::move(text)});
    }

    // What the lines show for a field.
    std::string Shows(const Field& field) const {
        const bus::Slot& slot = Slot(field);
        switch (field.Kind) {
        case FieldKind::Condition:
            // A condition's expected answer is "P", "Sr" or, for what remains, "S". START and
            // repeated START are the same movement of SDA, and only the absence of a STOP before
            // tells them apart.
            if (field.Answer == "P") {
                return "P : SDA monte pendant que SCL est haut, c'est un STOP";
            }
            return field.Answer == "Sr"
                       ? "Sr : SDA descend pendant que SCL est haut, sans STOP avant, c'est un "
                         "START répété"
                       : "S : SDA descend pendant que SCL est haut, le bus étant libre, c'est un "
                         "START";
        case FieldKind::Address:
            return IsTenBit(field) ? "A9 à A0 : le maître envoie ici une adresse de 10 bits, "
                                     "11110 puis A9 A8 dans le premier octet, A7 à A0 dans le "
                                     "second"
                                   : "A6 à A0 : le maître envoie ici une adresse de 7 bits";
        case FieldKind::Direction:
            return BitRead(slot) + (slot.Value ? ", lecture (R)" : ", écriture (W)");
        case FieldKind::Byte:
            return "D7 à D0 : un octet passe ici";
        case FieldKind::Acknowledge:
            if (field.Answer == "N") {
                return "NACK : SDA reste haut quand SCL monte au neuvième bit, donc NACK : "
                       "personne ne tire SDA";
            }
            // The slot's sender is the receiver of the byte: the slave after an address or a
            // written byte, the master after a byte it reads.
            return std::string("ACK : SDA est bas quand SCL monte au neuvième bit, donc ACK : ") +
                   (slot.Sender == bus::MasterDriver ? "le maître" : "l'esclave") + " acquitte";
        case FieldKind::Stretch:
            break;
        }
        // The answer is one character followed by the number of periods, so dropping the first
        // character leaves the number.
        return field.Answer + " : l'esclave maintient SCL au niveau bas pendant " +
               field.Answer.substr(1) + " périodes d'horloge";
    }

    void Compare(const Field& field, const std::string& text) {
        // The text is brought to the form used by field.Answer, so that a plain string comparison
        // is enough afterwards. No value means it could not be read, and the remark then tells a
        // blank answer from an unreadable one.
        const std::optional<std::string> answer = Canonical(field, text);
        if (!answer) {
            const std::string said = text.find_first_not_of(" \t") == std::string::npos
                                         ? field.Label + " : pas de réponse"
                                         : field.Label + " : « " + text + " » ne se lit pas";
            Note(field, said + " ; " + HowWritten(field.Kind) + ".");
            return;
        }
        if (*answer == field.Answer) {
            ++marking_.Right;
            return;
        }
        // The other kinds have a single explanation for the whole field; only addresses and bytes
        // are taken apart bit by bit.
        if (field.Kind != FieldKind::Address && field.Kind != FieldKind::Byte) {
            Note(field, Shows(field) + ".");
            return;
        }
        // An address or a byte: each wrong bit, where it is.
        const int given = std::stoi(answer->substr(2), nullptr, 16);
        bool explained = false;
        for (const int at : BitSlots(field)) {
            const bus::Slot& slot = exercise_.Played.Slots[static_cast<std::size_t>(at)];
            // The digits after the letter give the bit's weight: A0 shifts by 0, D3 by 3. With
            // 0x50 on the lines and 0x51 given, only A0 differs (1 given, 0 shown), so there is
            // one remark, at A0's slot.
            if (((given >> std::stoi(slot.Name.substr(1))) & 1) != slot.Value) {
                marking_.Remarks.push_back({at, TopicAt(at), BitRead(slot)});
                explained = true;
            }
        }
        if (!explained) { // the same bits, but an address of the other width
            Note(field, Shows(field) + ".");
        }
    }

    // The slots of an address's bits (A9…A0, over both bytes of a 10-bit address) or of a
    // byte's (D7…D0).
    std::vector<int> BitSlots(const Field& field) const {
        const auto& elements = exercise_.Shown.Elements;
        const auto& slots = exercise_.Played.Slots;
        // In a 10-bit address the second byte comes two elements after the first, with the
        // acknowledge between them. When that element is not a low address byte, second stays at
        // the field's own element and a single element is searched.
        const std::size_t low = static_cast<std::size_t>(field.Element) + 2;
        const int second =
            low < elements.size() && elements[low].Kind == bus::ElementKind::TenBitAddressLow
                ? static_cast<int>(low)
                : field.Element;
        const char letter = field.Kind == FieldKind::Byte ? 'D' : 'A';
        std::vector<int> found;
        for (std::size_t i = static_cast<std::size_t>(field.Slot); i < slots.size(); ++i) {
            const bus::Slot& slot = slots[i];
            // Slots follow the order of the elements, so nothing past the second element can
            // belong to the field.
            if (slot.Element > second) {
                break;
            }
            // The acknowledge between the two address bytes matches neither element. The letter
            // test keeps names such as A9 or D7, whose digits Compare converts to a number.
            if ((slot.Element == field.Element || slot.Element == second) &&
                bus::IsBitSlot(slot.Kind) && slot.Name.size() > 1 && slot.Name[0] == letter) {
                found.push_back(static_cast<int>(i));
            }
        }
        return found;
    }

    // Held by reference: the exercise must outlive the Reader, which is a temporary in both
    // callers.
    const Exercise& exercise_;
    Marking marking_;
};

} // namespace

Marking CheckReading(const Exercise& exercise, const std::vector<std::string>& answers) {
    return Reader(exercise).Fields(answers);
}

Marking CheckReadingText(const Exercise& exercise, const std::string& notation) {
    const bus::ParsedTransaction parsed = bus::ParseTransaction(notation);
    if (!parsed.Valid) {
        return Reader(exercise).Unreadable(parsed.Error.Message());
    }
    // The student's transaction goes through FieldsOf, so both sides of the walk are lists of
    // fields.
    return Reader(exercise).Aligned(FieldsOf(parsed.Transaction));
}

} // namespace exercises
