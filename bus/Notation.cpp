// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Notation.h"

#include "bus/Narration.h"
#include "bus/PrintableText.h"
#include "bus/ReservedAddresses.h"

#include <cctype>
#include <optional>
#include <vector>

namespace bus {

// Reads a transaction written as tokens into a Sequence, and writes one back as text. The text is
// cut into tokens, then a parser goes through them once, its expected state saying what may come
// next; each accepted token moves that state on, and the first refused one ends the parse with its
// place and a French reason. Acknowledges may be left out, and the parser then adds them itself.
// Messages count tokens and columns from 1, while Offset counts from 0; Length 0 marks an error at
// the end of the text, which has no token to quote.
std::string NotationError::Message() const {
    if (Length == 0) {
        return "fin du texte : " + Reason;
    }
    return "jeton " + std::to_string(Token) + " (colonne " + std::to_string(Offset + 1) + ") « " +
           QuotedToken(Text) + " » : " + Reason;
}

namespace {

// How the numbers of the notation are written, for the messages.
const char* const AddressForms = "7 chiffres binaires ou de 0x00 à 0x7F ; sur 10 bits, "
                                 "10 chiffres binaires ou de 0x000 à 0x3FF";
const char* const TenBitForm = "une adresse de 10 bits s'écrit avec 3 chiffres hexadécimaux "
                               "(0x2A5) ou 10 chiffres binaires (1010100101)";
const char* const ByteForms = "8 chiffres binaires ou de 0x00 à 0xFF";

struct Token {
    std::string Text;  // as written
    std::string Upper; // case ignored
    int Offset = 0;
};

// Any run of white space separates tokens, so blanks at either end or doubled give no empty token,
// and a blank text gives no tokens at all.
std::vector<Token> Split(const std::string& text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        // isspace and toupper are undefined for negative values other than EOF, which a plain char
        // can hold for accented letters; hence the casts.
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

// Digits that are not all 0 and 1: a decimal number, which the notation does not take.
bool IsDecimal(const std::string& upper) {
    return !upper.empty() && upper.find_first_not_of("0123456789") == std::string::npos &&
           !IsBinary(upper);
}

// The value of a hex token's digits, or nullopt beyond limit (whatever their number).
std::optional<long> HexValue(const std::string& digits, long limit) {
    // Leading zeros do not count towards the size, so 0x0050 is read as 0x50 and the caller judges
    // the number of digits. A text of zeros has no significant digit and must return here, since
    // substr would throw on npos.
    const std::size_t significant = digits.find_first_not_of('0');
    if (significant == std::string::npos) {
        return 0;
    }
    if (digits.size() - significant > 8) {
        return std::nullopt;
    }
    const long value = std::stol(digits.substr(significant), nullptr, 16);
    return value > limit ? std::nullopt : std::optional<long>(value);
}

// An address or a byte as read from its token; the number of digits says the width: 7 or
// 10 binary digits, or 2 or 3 hex digits, for an address, 8 or 2 for a byte.
struct Number {
    std::optional<int> Value;
    int Bits = 0; // 7 or 10 for an address, 8 for a byte
    std::string Reason;
};

// Needs a token that IsNumber accepts. The digits, not the value, choose the width: 0x50 and
// 1010000 both give 80 on 7 bits, while 0x050 gives the same 80 on 10 bits.
Number AddressOf(const std::string& upper) {
    if (IsBinary(upper)) {
        if (upper.size() != 7 && upper.size() != 10) {
            return {std::nullopt, 0,
                    "nombre de chiffres binaires incorrect : une adresse s'écrit avec 7 chiffres "
                    "binaires (10 sur 10 bits), pas " +
                        std::to_string(upper.size())};
        }
        return {std::stoi(upper, nullptr, 2), static_cast<int>(upper.size()), ""};
    }
    const std::string digits = upper.substr(2);
    if (digits.size() <= 2) {
        const std::optional<long> value = HexValue(digits, 0x7F);
        if (!value) {
            return {std::nullopt, 0,
                    std::string("une adresse va de 0x00 à 0x7F : valeur trop grande ; ") +
                        TenBitForm};
        }
        return {static_cast<int>(*value), 7, ""};
    }
    const std::optional<long> value = HexValue(digits, 0x3FF);
    if (!value) {
        return {std::nullopt, 0,
                "une adresse va de 0x00 à 0x7F, ou de 0x000 à 0x3FF sur 10 bits : valeur trop "
                "grande"};
    }
    // The value is tested before the number of digits, so 0x1234 is called too large, and 0x0050,
    // which is in range, is refused for its four digits.
    if (digits.size() > 3) {
        return {std::nullopt, 0,
                "une adresse s'écrit avec 2 chiffres hexadécimaux (0x00 à 0x7F), ou 3 sur 10 "
                "bits (0x000 à 0x3FF), pas " +
                    std::to_string(digits.size())};
    }
    return {static_cast<int>(*value), 10, ""};
}

// Like AddressOf, needs a token that IsNumber accepts. Binary takes exactly eight digits, hex one
// or two: 0x5 is 5, 0x100 is too large, and 0x0FF is in range but refused for its three digits.
Number ByteOf(const std::string& upper) {
    if (IsBinary(upper)) {
        if (upper.size() != 8) {
            return {std::nullopt, 0,
                    "nombre de chiffres binaires incorrect : un octet s'écrit avec 8 chiffres "
                    "binaires, pas " +
                        std::to_string(upper.size())};
        }
        return {std::stoi(upper, nullptr, 2), 8, ""};
    }
    const std::string digits = upper.substr(2);
    const std::optional<long> value = HexValue(digits, 0xFF);
    if (!value) {
        return {std::nullopt, 0, "un octet va de 0x00 à 0xFF : valeur trop grande"};
    }
    if (digits.size() > 2) {
        return {std::nullopt, 0,
                "un octet s'écrit avec 2 chiffres hexadécimaux au plus (0x00 à 0xFF), pas " +
                    std::to_string(digits.size())};
    }
    return {static_cast<int>(*value), 8, ""};
}

// A decimal number where an address or a byte was expected: how it is written.
std::string DecimalReason(const std::string& upper, bool address) {
    std::string reason = std::string("nombre décimal : ") +
                         (address ? "une adresse s'écrit avec " : "un octet s'écrit avec ") +
                         (address ? AddressForms : ByteForms);
    const std::size_t significant = upper.find_first_not_of('0');
    // More than four significant digits become 99999, which is beyond every width, so stol is not
    // given a number it would throw on.
    const long value = significant == std::string::npos ? 0
                       : upper.size() - significant > 4 ? 99999
                                                        : std::stol(upper.substr(significant));
    // An address up to 127 is shown on 7 bits, a larger one on 10: 80 is offered as 1010000 or
    // 0x50, 200 as 0011001000 or 0x0C8. A value too large for its width, like 300 for a byte, gets
    // no example.
    const int bits = !address ? 8 : value <= 0x7F ? 7 : 10;
    if (value < (1L << bits)) {
        reason += " ; " + std::to_string(value) + " s'écrit " +
                  Binary(static_cast<int>(value), bits) + " ou " +
                  Hex(static_cast<int>(value), bits == 10 ? 3 : 2);
    }
    return reason;
}

bool IsStretch(const std::string& upper) {
    return upper.size() >= 2 && upper[0] == '~' &&
           upper.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Holds the state of one parse and is used for one text: nothing resets its members, so Parse is
// called once. text_ refers to the caller's string, which must live as long as the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text), tokens_(Split(text)) {}

    ParsedTransaction Parse() {
        if (tokens_.empty()) {
            return FailAtEnd("transaction vide : elle commence par S (START)");
        }
        for (index_ = 0; index_ < static_cast<int>(tokens_.size()); ++index_) {
            const std::string& u = tokens_[index_].Upper;
            // An address or byte was just sent. A written A or N settles it; any other token means
            // that the acknowledge was left out, so it is added first and the token is then taken
            // in the state that follows.
            if (expect_ == Expect::AckOrNext) {
                if (u == "A" || u == "N") {
                    if (std::optional<ParsedTransaction> refused = Acknowledge(u == "A")) {
                        return *refused;
                    }
                    continue;
                }
                // Left out: the receiver acknowledges, but the master does not acknowledge
                // the last byte it reads, and nobody a START byte or a master code. After
                // a 10-bit address's first byte, both of its acknowledges are left out.
                const bool last = u == "SR" || u == "P";
                // For "S 0x2A5 W 0x10 P", the token 0x10 makes two turns: the first adds the ACK
                // and the second address byte, which waits for an acknowledge too, and the second
                // adds that one. For "S 0x50 R 0x12 P", P adds a NACK. The result can be dropped
                // because an ACK that would be refused is not asked for.
                while (expect_ == Expect::AckOrNext) {
                    Acknowledge(!(pendingRead_ && last) && !NobodyAcknowledges());
                }
                // Remembered so that an A or N right after it can be reported as a wrong order,
                // "~3 A" for "A ~3".
                if (IsStretch(u)) {
                    stretchAfterLeftOutAck_ = index_;
                }
            }
            if (std::optional<ParsedTransaction> refused = Take(u)) {
                return *refused;
            }
        }
        if (pendingAck_) {
            // The text ends on an address or byte: its acknowledge, then the missing P.
            return FailAtEnd("la transaction doit finir par P (STOP)");
        }
        if (expect_ == Expect::Direction) {
            return FailAtEnd("W (écriture) ou R (lecture) est attendu après l'adresse");
        }
        if (expect_ == Expect::Address) {
            return FailAtEnd("une adresse est attendue après S ou Sr");
        }
        // Only a P leaves the state at End, so a text that stops after an acknowledge, a stretch
        // or an N is refused here.
        if (expect_ != Expect::End) {
            return FailAtEnd("la transaction doit finir par P (STOP)");
        }
        ParsedTransaction parsed;
        parsed.Valid = true;
        parsed.Transaction = sequence_;
        return parsed;
    }

private:
    // AckOrNext: an acknowledge may be written or left out. Data: a byte, a stretch, Sr or P after
    // an ACK. AfterNack: only Sr or P. End: after P, where a new S may open another transaction in
    // the same sequence.
    enum class Expect { Start, Address, Direction, AckOrNext, Data, AfterNack, End };
    using Refusal = std::optional<ParsedTransaction>;

    // One token where expect_ says what may come.
    Refusal Take(const std::string& u) {
        switch (expect_) {
        case Expect::Start:
            if (u != "S") {
                return Fail("la transaction commence par S (START)");
            }
            StartAgain();
            return std::nullopt;
        case Expect::Address:
            return TakeAddress(u);
        case Expect::Direction:
            return TakeDirection(u);
        case Expect::Data:
            return TakeData(u);
        case Expect::AfterNack:
            if (u != "SR" && u != "P") {
                if (IsStretch(u)) {
                    return Fail("un étirement d'horloge ~k suit un acquittement A, pas un N");
                }
                return Fail(StartByteAnswered()
                                ? "après l'octet de START, le maître fait un START répété (Sr)"
                                : "après un N (non acquitté), seuls Sr ou P sont possibles");
            }
            AddCondition(u);
            return std::nullopt;
        case Expect::End:
            if (u != "S") {
                return Fail("après P (STOP), seule une nouvelle transaction (S) peut venir");
            }
            StartAgain();
            return std::nullopt;
        // Parse settles this state before it calls Take, so the case only completes the switch.
        case Expect::AckOrNext:
            break;
        }
        return std::nullopt;
    }

    Refusal TakeAddress(const std::string& u) {
        if (IsBinary(u) && u.size() == 8) {
            return Fail("un octet avant toute adresse : après S ou Sr vient l'adresse "
                        "de l'esclave (7 chiffres binaires ou de 0x00 à 0x7F)");
        }
        if (IsDecimal(u)) {
            return Fail(DecimalReason(u, true));
        }
        if (!IsNumber(u)) {
            if (IsStretch(u)) {
                return Fail("un étirement d'horloge ~k suit un acquittement A, pas S ni Sr");
            }
            return Fail(std::string("une adresse est attendue après S ou Sr (") + AddressForms +
                        ")");
        }
        const Number address = AddressOf(u);
        if (!address.Value) {
            return Fail(address.Reason);
        }
        // No element is added yet: it needs the direction, which is the next token.
        address_ = *address.Value;
        addressBits_ = address.Bits;
        expect_ = Expect::Direction;
        return std::nullopt;
    }

    Refusal TakeDirection(const std::string& u) {
        if (u != "W" && u != "R") {
            return Fail("W (écriture) ou R (lecture) est attendu après l'adresse");
        }
        reading_ = u == "R";
        if (addressBits_ == 7 || !reading_) {
            // Another address, or the whole of one again: the one addressed before is not.
            tenBitAddressed_ = -1;
        }
        if (addressBits_ == 7) {
            Add(Address(address_, reading_));
        } else {
            // After "S 0x2A5 W A A Sr", 0x2A5 R is accepted because tenBitAddressed_ still holds
            // 0x2A5; 0x2A6 R is refused, as is a 10-bit read right after S. The test comes after
            // the reset above, which leaves a 10-bit read alone.
            if (reading_ && tenBitAddressed_ != address_) {
                return Fail("une adresse de 10 bits se lit après avoir été écrite en entier : "
                            "S " +
                            Hex(address_, 3) + " W A A, puis Sr " + Hex(address_, 3) + " R");
            }
            Add(TenBitAddress(address_, reading_));
        }
        // An address is acknowledged by the slave in both directions, so pendingRead_ is false
        // even after R.
        pendingAck_ = true;
        pendingRead_ = false;
        expect_ = Expect::AckOrNext;
        return std::nullopt;
    }

    Refusal TakeData(const std::string& u) {
        if (u == "SR" || u == "P") {
            const std::string condition = u == "P" ? "P" : "Sr";
            // Sr or P cannot directly follow an acknowledged read address, as in "S 0x50 R A P",
            // since the slave now drives SDA for its first byte. LastAnswered skips a stretch, so
            // "A ~2 P" is refused too.
            if (reading_ && IsAddress(LastAnswered())) {
                return Fail("l'esclave a acquitté une adresse en lecture : il envoie au moins un "
                            "octet avant " +
                            condition);
            }
            // In "0x12 A P" the master has asked for one more byte; "0x12 N P" or "0x12 P", where
            // the NACK is filled in, ends the read.
            if (masterAckedRead_) {
                return Fail("le maître a acquitté (A) l'octet lu : l'esclave enverrait encore un "
                            "octet ; le dernier octet lu se termine par N avant " +
                            condition);
            }
            AddCondition(u);
            return std::nullopt;
        }
        if ((u == "A" || u == "N") && stretchAfterLeftOutAck_ == index_ - 1) {
            // "~3 A": the acknowledge was taken as left out before the stretch.
            return FailAt(index_ - 1, "l'étirement d'horloge vient après l'acquittement : « A " +
                                          tokens_[index_ - 1].Text + " », pas « " +
                                          tokens_[index_ - 1].Text + " " + tokens_[index_].Text +
                                          " »");
        }
        if (IsStretch(u)) {
            if (sequence_.Elements.back().Kind != ElementKind::Acknowledge) {
                return Fail("un étirement d'horloge ~k suit un acquittement A");
            }
            const std::string digits = u.substr(1);
            // The length is checked before stoi, which throws on overflow; it also refuses "~003",
            // while "~0" and "~17" fail the range below.
            if (digits.size() > 2) {
                return Fail("l'étirement d'horloge s'écrit avec un ou deux chiffres, de ~1 à ~16");
            }
            const int periods = std::stoi(digits);
            if (periods < 1 || periods > 16) {
                return Fail("l'étirement d'horloge va de ~1 à ~16 périodes");
            }
            Add(Stretch(periods));
            return std::nullopt;
        }
        if (IsDecimal(u)) {
            return Fail(DecimalReason(u, false));
        }
        if (!IsNumber(u)) {
            return Unknown(std::string("un octet (") + ByteForms + "), ~k, Sr ou P est attendu");
        }
        const Number byte = ByteOf(u);
        if (!byte.Value) {
            return Fail(byte.Reason);
        }
        Add(Byte(*byte.Value, reading_ ? SlaveDriver : MasterDriver));
        pendingAck_ = true;
        pendingRead_ = reading_;
        masterAckedRead_ = false;
        expect_ = Expect::AckOrNext;
        return std::nullopt;
    }

    // The acknowledge of the address or byte just sent, written or left out.
    Refusal Acknowledge(bool acknowledged) {
        // Only a written A can be refused here: Parse fills in a NACK where nobody acknowledges.
        if (acknowledged && NobodyAcknowledges()) {
            return Fail(std::string("aucun composant n'acquitte ") +
                        (address_ == 0 ? "l'octet de START (0000000 R)"
                                       : "le code maître du mode haute vitesse (00001xx)") +
                        " : N, puis un START répété (Sr)");
        }
        // The receiver gives the acknowledge: the master for a byte it reads, the slave for an
        // address or a written byte.
        const int giver = pendingRead_ ? MasterDriver : SlaveDriver;
        Add(acknowledged ? Ack(giver) : Nack(giver));
        masterAckedRead_ = pendingRead_ && acknowledged;
        pendingAck_ = false;
        expect_ = acknowledged ? Expect::Data : Expect::AfterNack;
        // A write's first byte of a 10-bit address acknowledged: its second byte follows.
        const Element answered = sequence_.Elements[sequence_.Elements.size() - 2];
        // The element just before the new acknowledge is the one answered, held as a copy since
        // Add may move the vector's storage. For 0x2A5 this adds the second byte without any token
        // for it, and the state returns to AckOrNext, so "W A A" gives both acknowledges.
        if (acknowledged && answered.Kind == ElementKind::TenBitAddress && !answered.Read) {
            Add(TenBitAddressLow(answered.Value));
            tenBitAddressed_ = answered.Value;
            pendingAck_ = true;
            expect_ = Expect::AckOrNext;
        }
        return std::nullopt;
    }

    // The START byte and the high-speed master codes: no device may acknowledge them.
    bool NobodyAcknowledges() const {
        // address_ and reading_ keep their values while the bytes go by, so the last element must
        // be the address itself; otherwise a byte written after it would be judged by it.
        if (pendingRead_ || addressBits_ != 7 ||
            sequence_.Elements.back().Kind != ElementKind::Address) {
            return false;
        }
        const ReservedUse use = ReservedUseOf(address_, reading_);
        return use == ReservedUse::StartByte || use == ReservedUse::HighSpeedMasterCode;
    }
    bool StartByteAnswered() const {
        const auto& e = sequence_.Elements;
        return e.size() >= 2 && e[e.size() - 2].Kind == ElementKind::Address &&
               ReservedUseOf(e[e.size() - 2].Value, e[e.size() - 2].Read) == ReservedUse::StartByte;
    }

    void Add(const Element& e) { sequence_.Elements.push_back(e); }
    // A new START forgets the 10-bit address; Sr goes through AddCondition, which keeps it so that
    // the read after it is accepted.
    void StartAgain() {
        Add(Start());
        tenBitAddressed_ = -1;
        expect_ = Expect::Address;
    }
    void AddCondition(const std::string& u) {
        Add(u == "P" ? Stop() : RepeatedStart());
        expect_ = u == "P" ? Expect::End : Expect::Address;
    }
    // The kind of the address or byte that the latest acknowledge answers.
    ElementKind LastAnswered() const {
        const auto& e = sequence_.Elements;
        for (auto i = e.rbegin(); i != e.rend(); ++i) {
            if (IsAddress(i->Kind) || i->Kind == ElementKind::Byte) {
                return i->Kind;
            }
        }
        return ElementKind::Idle;
    }

    ParsedTransaction FailAt(int index, const std::string& reason) const {
        ParsedTransaction parsed;
        const Token& t = tokens_[index];
        parsed.Error = {index + 1, t.Offset, static_cast<int>(t.Text.size()), t.Text, reason};
        return parsed;
    }
    ParsedTransaction Fail(const std::string& reason) const { return FailAt(index_, reason); }
    // A token that is none of the notation's, or one out of place.
    ParsedTransaction Unknown(const std::string& expected) const {
        // W or S where a byte is due is a known token out of place; Sr and P are not in the list
        // because TakeData has dealt with them by then.
        const std::string& u = tokens_[index_].Upper;
        const bool known = u == "S" || u == "A" || u == "N" || u == "W" || u == "R" || IsStretch(u);
        return Fail((known ? std::string("jeton mal placé : ") : std::string("jeton inconnu : ")) +
                    expected);
    }
    ParsedTransaction FailAtEnd(const std::string& reason) const {
        ParsedTransaction parsed;
        // Points just past the last token and the last char; the zero length makes Message print
        // "fin du texte" in place of a token.
        parsed.Error = {static_cast<int>(tokens_.size()) + 1, static_cast<int>(text_.size()), 0, "",
                        reason};
        return parsed;
    }

    const std::string& text_;
    std::vector<Token> tokens_;
    int index_ = 0;
    Expect expect_ = Expect::Start;
    int address_ = 0;
    int addressBits_ = 7;
    bool reading_ = false;     // after R: the slave sends the bytes
    bool pendingAck_ = false;  // an address or byte waits for its acknowledge
    bool pendingRead_ = false; // ... and it is a byte the master reads
    // The master has acknowledged a read byte, so the slave owes another and Sr or P is refused.
    bool masterAckedRead_ = false;
    // The 10-bit address whose two bytes were sent since the START, with no other address
    // since: the one that a read's first byte alone addresses again.
    int tenBitAddressed_ = -1;
    // The token of the latest "~3" that came where an acknowledge was expected, the
    // acknowledge being left out.
    int stretchAfterLeftOutAck_ = -1;
    Sequence sequence_;
};

} // namespace

ParsedTransaction ParseTransaction(const std::string& text) {
    return Parser(text).Parse();
}

std::string QuotedToken(const std::string& token) {
    return PrintableText(token, 32);
}

// Gives one fixed spelling, whatever the source text used: "S 1010000 W 00000010 P" once parsed
// comes back as "S 0x50 W A 0x02 A P", with hex numbers and every acknowledge written.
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
        case ElementKind::TenBitAddress:
            // Three digits even for a small value, because 0x050 reads back as a 10-bit address
            // and 0x50 as a 7-bit one.
            add(Hex(e.Value, 3));
            add(e.Read ? "R" : "W");
            break;
        case ElementKind::TenBitAddressLow:
            // Written with the first byte: its acknowledge comes next.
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
