// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Fields.h"

#include "bus/Narration.h"
#include "bus/Slots.h"
#include "exercises/Places.h"

#include <cctype>

namespace exercises {

// Splits a transaction into the fields a student fills in, and brings typed text to the spelling
// of their answers. FieldsOf writes each Answer as the notation does, and Canonical turns the
// student's text into that same form, so that the two can be compared as plain strings. Text that
// Canonical cannot read gives nullopt, which is distinct from a readable wrong answer, and
// HowWritten supplies the matching hint. The width of an address is taken from the field's own
// Answer, so Canonical needs fields in the format made here.
std::vector<Field> FieldsOf(const bus::Sequence& transaction) {
    const std::vector<bus::Slot> slots = bus::SlotsOf(transaction);
    std::vector<Field> fields;
    // Counts over the whole transaction and does not restart after a repeated START, so the labels
    // "Octet 1", "Octet 2" stay unique.
    int bytes = 0;
    for (int i = 0; i < static_cast<int>(transaction.Elements.size()); ++i) {
        const bus::Element& e = transaction.Elements[static_cast<std::size_t>(i)];
        const int slot = FirstSlotOf(slots, i);
        const auto add = [&](FieldKind kind, int at, std::string label, std::string answer) {
            fields.push_back({kind, i, at, std::move(label), std::move(answer)});
        };
        switch (e.Kind) {
        case bus::ElementKind::Idle:
            break;
        case bus::ElementKind::Start:
            add(FieldKind::Condition, slot, "Condition", "S");
            break;
        case bus::ElementKind::RepeatedStart:
            add(FieldKind::Condition, slot, "Condition", "Sr");
            break;
        case bus::ElementKind::Stop:
            add(FieldKind::Condition, slot, "Condition", "P");
            break;
        case bus::ElementKind::Address:
        case bus::ElementKind::TenBitAddress: {
            const bool tenBit = e.Kind == bus::ElementKind::TenBitAddress;
            add(FieldKind::Address, slot, "Adresse", bus::Hex(e.Value, tenBit ? 3 : 2));
            // The R/W bit is the eighth slot of the address byte, after seven bits, for both
            // address lengths: an address starting at slot 1 has it at slot 8.
            add(FieldKind::Direction, slot + 7, "R/W", e.Read ? "R" : "W");
            break;
        }
        case bus::ElementKind::TenBitAddressLow:
            // The second byte of a 10-bit address: the address's field holds it.
            break;
        case bus::ElementKind::Byte:
            add(FieldKind::Byte, slot, "Octet " + std::to_string(++bytes), bus::Hex(e.Value));
            break;
        case bus::ElementKind::Acknowledge:
            add(FieldKind::Acknowledge, slot, "ACK/NACK", e.Acknowledged ? "A" : "N");
            break;
        case bus::ElementKind::Stretch:
            add(FieldKind::Stretch, slot, "Étirement", "~" + std::to_string(e.Periods));
            break;
        }
    }
    return fields;
}

namespace {

// The casts to unsigned char matter: accented letters can be negative as plain char, and isspace
// and tolower are undefined for such values. Lowering the case here is what lets the word lists
// and the "0x" test below use small letters only.
std::string Trimmed(const std::string& text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) {
        ++begin;
    }
    while (end > begin && space(text[end - 1])) {
        --end;
    }
    std::string out = text.substr(begin, end - begin);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A number of so many binary digits, or in hex with at most so many significant digits
// and no larger than the binary digits allow.
std::optional<int> NumberIn(const std::string& t, int binary, int hex) {
    // 7 digits allow up to 127, 8 up to 255 and 10 up to 1023.
    const int largest = (1 << binary) - 1;
    // A bare "0x" does not pass this test, so stoi never gets an empty string, on which it would
    // throw.
    if (t.size() > 2 && t.compare(0, 2, "0x") == 0) {
        const std::string digits = t.substr(2);
        if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) {
            return std::nullopt;
        }
        // Leading zeros are not counted: "0x050" has two significant digits and is accepted as
        // 0x50. With only zeros there is no significant digit and the value is 0. The limit also
        // keeps stoi from overflowing on a long number.
        const std::size_t significant = digits.find_first_not_of('0');
        if (significant != std::string::npos &&
            digits.size() - significant > static_cast<std::size_t>(hex)) {
            return std::nullopt;
        }
        const int value = std::stoi(digits, nullptr, 16);
        // The digit count alone is not enough: "0x80" has two digits, but 128 is more than a 7-bit
        // address can hold.
        return value <= largest ? std::optional<int>(value) : std::nullopt;
    }
    // Binary must have its full length: "1010000" reads as 80, that is 0x50, while "101" is
    // refused. Decimal numbers are not read at all.
    if (static_cast<int>(t.size()) == binary && t.find_first_not_of("01") == std::string::npos) {
        return std::stoi(t, nullptr, 2);
    }
    return std::nullopt;
}

// The match is exact on the whole text, so the words must be listed in lower case, as Trimmed
// leaves them.
std::optional<std::string> OneOf(const std::string& t,
                                 const std::vector<std::pair<const char*, const char*>>& words) {
    for (const auto& [word, answer] : words) {
        if (t == word) {
            return std::string(answer);
        }
    }
    return std::nullopt;
}

} // namespace

// The length of the expected answer tells the two apart: "0x2A5" has five characters and "0x50"
// four. This depends on FieldsOf asking Hex for three digits or two.
bool IsTenBit(const Field& field) {
    return field.Kind == FieldKind::Address && field.Answer.size() == 5;
}

std::optional<std::string> Canonical(const Field& field, const std::string& text) {
    const std::string t = Trimmed(text);
    switch (field.Kind) {
    case FieldKind::Condition:
        return OneOf(t, {{"s", "S"}, {"start", "S"}, {"sr", "Sr"}, {"p", "P"}, {"stop", "P"}});
    case FieldKind::Address:
    case FieldKind::Byte: {
        const bool tenBit = IsTenBit(field);
        const std::optional<int> value = NumberIn(t,
                                                  tenBit                             ? 10
                                                  : field.Kind == FieldKind::Address ? 7
                                                                                     : 8,
                                                  tenBit ? 3 : 2);
        // Writing the number again gives one spelling for all forms: "0x2a5" and "1010100101" both
        // become the text that FieldsOf put in Answer.
        return value ? std::optional<std::string>(bus::Hex(*value, tenBit ? 3 : 2)) : std::nullopt;
    }
    case FieldKind::Direction:
        return OneOf(t, {{"w", "W"},
                         {"0", "W"},
                         {"écriture", "W"},
                         {"ecriture", "W"},
                         {"r", "R"},
                         {"1", "R"},
                         {"lecture", "R"}});
    case FieldKind::Acknowledge:
        // The digits are levels of SDA: an acknowledge pulls the line low, so 0 is ACK and 1 is
        // NACK.
        return OneOf(t,
                     {{"a", "A"}, {"ack", "A"}, {"0", "A"}, {"n", "N"}, {"nack", "N"}, {"1", "N"}});
    case FieldKind::Stretch: {
        // The tilde is optional and leading zeros vanish: "~3", "3" and "03" all give "~3". Two
        // digits at most keep stoi within range, and the test after it refuses 0 and 17.
        const std::string digits = !t.empty() && t[0] == '~' ? t.substr(1) : t;
        if (digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const int periods = std::stoi(digits);
        return periods >= 1 && periods <= 16
                   ? std::optional<std::string>("~" + std::to_string(periods))
                   : std::nullopt;
    }
    }
    return std::nullopt;
}

// These hints repeat the forms and limits that Canonical accepts, so a change to one has to be
// made in the other.
std::string HowWritten(FieldKind kind) {
    switch (kind) {
    case FieldKind::Condition:
        return "S (START), Sr (START répété) ou P (STOP)";
    case FieldKind::Address:
        return "une adresse s'écrit en hexadécimal (0x50) ou avec 7 chiffres binaires (1010000), "
               "une adresse de 10 bits avec 3 chiffres hexadécimaux (0x2A5) ou 10 binaires";
    case FieldKind::Direction:
        return "R (lecture) ou W (écriture)";
    case FieldKind::Byte:
        return "un octet s'écrit en hexadécimal (0xCA) ou avec 8 chiffres binaires (11001010)";
    case FieldKind::Acknowledge:
        return "A (ACK) ou N (NACK)";
    case FieldKind::Stretch:
        break;
    }
    return "~k, k étant le nombre de périodes d'horloge (de 1 à 16)";
}

} // namespace exercises
