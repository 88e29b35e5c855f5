// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Notation.h"

#include "bus/Narration.h"

#include <cctype>
#include <optional>
#include <vector>

namespace bus {

std::string NotationError::Message() const {
    if (Length == 0) {
        return "fin du texte : " + Reason;
    }
    return "jeton " + std::to_string(Token) + " (colonne " + std::to_string(Offset + 1) + ") « " +
           Text + " » : " + Reason;
}

namespace {

struct Token {
    std::string Text;  // as written
    std::string Upper; // case ignored
    int Offset = 0;
};

std::vector<Token> Split(const std::string& text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        Token token;
        token.Offset = static_cast<int>(i);
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            token.Text += text[i];
            token.Upper += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            ++i;
        }
        tokens.push_back(token);
    }
    return tokens;
}

bool IsBinary(const std::string& t) {
    return !t.empty() && t.find_first_not_of("01") == std::string::npos;
}

bool IsHex(const std::string& upper) {
    return upper.size() > 2 && upper.compare(0, 2, "0X") == 0 &&
           upper.find_first_not_of("0123456789ABCDEF", 2) == std::string::npos;
}

bool IsNumber(const std::string& upper) {
    return IsBinary(upper) || IsHex(upper);
}

// The value of a binary or hex token, or the reason it is no address (digits 7) or byte (8).
struct Number {
    std::optional<int> Value;
    std::string Reason;
};

Number NumberOf(const std::string& upper, int digits) {
    const bool address = digits == 7;
    const std::string what = address ? "une adresse" : "un octet";
    const std::string limit = address ? "0x7F" : "0xFF";
    const long maximum = address ? 0x7F : 0xFF;
    if (IsBinary(upper)) {
        if (static_cast<int>(upper.size()) != digits) {
            return {std::nullopt, "nombre de chiffres binaires incorrect : " + what +
                                      " s'écrit avec " + std::to_string(digits) +
                                      " chiffres binaires, pas " + std::to_string(upper.size())};
        }
        return {std::stoi(upper, nullptr, 2), ""};
    }
    if (IsHex(upper)) {
        const std::string digitsText = upper.substr(2);
        const std::size_t significant = digitsText.find_first_not_of('0');
        if (significant != std::string::npos && digitsText.size() - significant > 2) {
            return {std::nullopt, what + " va de 0x00 à " + limit + " : valeur trop grande"};
        }
        const long value = std::stol(digitsText, nullptr, 16);
        if (value > maximum) {
            return {std::nullopt, what + " va de 0x00 à " + limit + " : valeur trop grande"};
        }
        return {static_cast<int>(value), ""};
    }
    return {std::nullopt, what + " est attendu" + (address ? "e" : "") + " (" +
                              std::to_string(digits) + " chiffres binaires ou de 0x00 à " + limit +
                              ")"};
}

bool IsStretch(const std::string& upper) {
    return upper.size() >= 2 && upper[0] == '~' &&
           upper.find_first_not_of("0123456789", 1) == std::string::npos;
}

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text), tokens_(Split(text)) {}

    ParsedTransaction Parse() {
        if (tokens_.empty()) {
            return FailAtEnd("transaction vide : elle commence par S (START)");
        }
        enum class Expect { Start, Address, Direction, AckOrNext, Data, AfterNack, End };
        Expect expect = Expect::Start;
        bool reading = false;     // after R: the slave sends the bytes
        bool pendingAck = false;  // an address or byte waits for its acknowledge
        bool pendingRead = false; // ... and it is a byte the master reads
        bool masterAckedRead = false;
        for (index_ = 0; index_ < static_cast<int>(tokens_.size()); ++index_) {
            const std::string& u = tokens_[index_].Upper;
            if (expect == Expect::AckOrNext) {
                if (u == "A" || u == "N") {
                    const int giver = pendingRead ? MasterDriver : SlaveDriver;
                    Add(u == "A" ? Ack(giver) : Nack(giver));
                    masterAckedRead = pendingRead && u == "A";
                    pendingAck = false;
                    expect = u == "A" ? Expect::Data : Expect::AfterNack;
                    continue;
                }
                // Left out: the receiver acknowledges, but the master does not acknowledge
                // the last byte it reads.
                const bool last = u == "SR" || u == "P";
                if (pendingRead && last) {
                    Add(Nack(MasterDriver));
                    expect = Expect::AfterNack;
                } else {
                    Add(Ack(pendingRead ? MasterDriver : SlaveDriver));
                    masterAckedRead = pendingRead;
                    expect = Expect::Data;
                }
                pendingAck = false;
            }
            switch (expect) {
            case Expect::Start:
                if (u != "S") {
                    return Fail("la transaction commence par S (START)");
                }
                Add(Start());
                expect = Expect::Address;
                break;
            case Expect::Address: {
                if (IsBinary(u) && u.size() == 8) {
                    return Fail("un octet avant toute adresse : après S ou Sr vient l'adresse "
                                "de l'esclave (7 chiffres binaires ou de 0x00 à 0x7F)");
                }
                if (!IsNumber(u)) {
                    return Fail("une adresse est attendue après S ou Sr (7 chiffres binaires ou "
                                "de 0x00 à 0x7F)");
                }
                const Number address = NumberOf(u, 7);
                if (!address.Value) {
                    return Fail(address.Reason);
                }
                address_ = *address.Value;
                expect = Expect::Direction;
                break;
            }
            case Expect::Direction:
                if (u != "W" && u != "R") {
                    return Fail("W (écriture) ou R (lecture) est attendu après l'adresse");
                }
                reading = u == "R";
                Add(Address(address_, reading));
                pendingAck = true;
                pendingRead = false;
                expect = Expect::AckOrNext;
                break;
            case Expect::Data:
                if (u == "SR" || u == "P") {
                    const bool readAddressAcked = reading && LastAnswered() == ElementKind::Address;
                    if (readAddressAcked) {
                        return Fail("l'esclave a acquitté une adresse en lecture : il envoie "
                                    "au moins un octet avant " +
                                    std::string(u == "P" ? "P" : "Sr"));
                    }
                    if (masterAckedRead) {
                        return Fail("le maître a acquitté (A) l'octet lu : l'esclave enverrait "
                                    "encore un octet ; le dernier octet lu se termine par N "
                                    "avant " +
                                    std::string(u == "P" ? "P" : "Sr"));
                    }
                    AddCondition(u);
                    expect = u == "P" ? Expect::End : Expect::Address;
                    break;
                }
                if (IsStretch(u)) {
                    if (sequence_.Elements.back().Kind != ElementKind::Acknowledge) {
                        return Fail("un étirement d'horloge ~k suit un acquittement A");
                    }
                    const std::string digits = u.substr(1);
                    const int periods = digits.size() > 2 ? 99 : std::stoi(digits);
                    if (periods < 1 || periods > 16) {
                        return Fail("l'étirement d'horloge va de ~1 à ~16 périodes");
                    }
                    Add(Stretch(periods));
                    break;
                }
                if (IsNumber(u)) {
                    const Number byte = NumberOf(u, 8);
                    if (!byte.Value) {
                        return Fail(byte.Reason);
                    }
                    Add(Byte(*byte.Value, reading ? SlaveDriver : MasterDriver));
                    pendingAck = true;
                    pendingRead = reading;
                    masterAckedRead = false;
                    expect = Expect::AckOrNext;
                    break;
                }
                return Unknown("un octet, ~k, Sr ou P est attendu");
            case Expect::AfterNack:
                if (u != "SR" && u != "P") {
                    return Fail("après un N (non acquitté), seuls Sr ou P sont possibles");
                }
                AddCondition(u);
                expect = u == "P" ? Expect::End : Expect::Address;
                break;
            case Expect::End:
                if (u != "S") {
                    return Fail("après P (STOP), seule une nouvelle transaction (S) peut venir");
                }
                Add(Start());
                expect = Expect::Address;
                break;
            case Expect::AckOrNext:
                break;
            }
        }
        if (pendingAck) {
            // The text ends on an address or byte: its acknowledge, then the missing P.
            return FailAtEnd("la transaction doit finir par P (STOP)");
        }
        if (expect == Expect::Direction) {
            return FailAtEnd("W (écriture) ou R (lecture) est attendu après l'adresse");
        }
        if (expect == Expect::Address) {
            return FailAtEnd("une adresse est attendue après S ou Sr");
        }
        if (expect != Expect::End) {
            return FailAtEnd("la transaction doit finir par P (STOP)");
        }
        ParsedTransaction parsed;
        parsed.Valid = true;
        parsed.Transaction = sequence_;
        return parsed;
    }

private:
    void Add(const Element& e) { sequence_.Elements.push_back(e); }
    // The kind of the address or byte that the latest acknowledge answers.
    ElementKind LastAnswered() const {
        const auto& e = sequence_.Elements;
        for (auto i = e.rbegin(); i != e.rend(); ++i) {
            if (i->Kind == ElementKind::Address || i->Kind == ElementKind::Byte) {
                return i->Kind;
            }
        }
        return ElementKind::Idle;
    }
    void AddCondition(const std::string& u) { Add(u == "P" ? Stop() : RepeatedStart()); }

    ParsedTransaction Fail(const std::string& reason) const {
        ParsedTransaction parsed;
        const Token& t = tokens_[index_];
        parsed.Error = {index_ + 1, t.Offset, static_cast<int>(t.Text.size()), t.Text, reason};
        return parsed;
    }
    // A token that is none of the notation's, or one out of place.
    ParsedTransaction Unknown(const std::string& expected) const {
        const std::string& u = tokens_[index_].Upper;
        const bool known = u == "S" || u == "A" || u == "N" || u == "W" || u == "R" || IsStretch(u);
        return Fail((known ? std::string("jeton mal placé : ") : std::string("jeton inconnu : ")) +
                    expected);
    }
    ParsedTransaction FailAtEnd(const std::string& reason) const {
        ParsedTransaction parsed;
        parsed.Error = {static_cast<int>(tokens_.size()) + 1, static_cast<int>(text_.size()), 0, "",
                        reason};
        return parsed;
    }

    const std::string& text_;
    std::vector<Token> tokens_;
    int index_ = 0;
    int address_ = 0;
    Sequence sequence_;
};

} // namespace

ParsedTransaction ParseTransaction(const std::string& text) {
    return Parser(text).Parse();
}

std::string TransactionText(const Sequence& transaction) {
    std::string text;
    const auto add = [&text](const std::string& token) {
        if (!text.empty()) {
            text += ' ';
        }
        text += token;
    };
    for (const Element& e : transaction.Elements) {
        switch (e.Kind) {
        case ElementKind::Idle:
            break;
        case ElementKind::Start:
            add("S");
            break;
        case ElementKind::RepeatedStart:
            add("Sr");
            break;
        case ElementKind::Stop:
            add("P");
            break;
        case ElementKind::Address:
            add(Hex(e.Value));
            add(e.Read ? "R" : "W");
            break;
        case ElementKind::Byte:
            add(Hex(e.Value));
            break;
        case ElementKind::Acknowledge:
            add(e.Acknowledged ? "A" : "N");
            break;
        case ElementKind::Stretch:
            add("~" + std::to_string(e.Periods));
            break;
        }
    }
    return text;
}

} // namespace bus
