// SPDX-License-Identifier: GPL-3.0-or-later
// The transactions' notation: what it accepts, what it makes of it, and why it refuses.
#include "bus/Examples.h"
#include "bus/Notation.h"
#include "bus/Slots.h"

#include <gtest/gtest.h>
#include <random>

using namespace bus;

namespace {

// A text as typed and the canonical text expected once it is parsed and written out again.
struct Accepted {
    const char* Text;
    const char* Written; // every acknowledge written out, hex
};

// The canonical text has upper-case hex and single spaces, and loses a stretch's leading zero (~01
// becomes ~1). A 7-bit address gets two digits and a 10-bit one three, so 0x9 becomes 0x09 while
// 0x050 keeps its width: without the extra zero it would read back as the 7-bit 0x50.
TEST(Notation, ReadsTransactionsAndFillsInTheAcknowledges) {
    const Accepted cases[] = {
        {"S 1010000 W A 00010000 A Sr 1010000 R A 0xCA N P",
         "S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P"},
        // Left-out acknowledges: the receiver's ACK, but the master's NACK on the last byte
        // it reads before Sr or P.
        {"S 0x50 W 0x10 Sr 0x50 R 0xCA P", "S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P"},
        {"S 0x68 R 0x12 0x34 0x56 P", "S 0x68 R A 0x12 A 0x34 A 0x56 N P"},
        {"s 0x50 r 0x10 p", "S 0x50 R A 0x10 N P"},
        {"  S\t0000000  W 0x06 P ", "S 0x00 W A 0x06 A P"},
        {"S 0x3C W N P", "S 0x3C W N P"},
        {"S 0x50 W A 0xFF N P", "S 0x50 W A 0xFF N P"},
        {"S 0x40 R A ~3 0x5A N P", "S 0x40 R A ~3 0x5A N P"},
        {"S 0x40 W ~16 0x5A ~1 0x00 P", "S 0x40 W A ~16 0x5A A ~1 0x00 A P"},
        {"S 0x7f w 0xff n sR 0x01 R n p", "S 0x7F W A 0xFF N Sr 0x01 R N P"},
        {"S 0x50 W P S 0x51 R 0x00 P", "S 0x50 W A P S 0x51 R A 0x00 N P"},
        {"S 0x9 W 0xa ~01 0x0 P", "S 0x09 W A 0x0A A ~1 0x00 A P"},
        // A 10-bit address: both its bytes acknowledged, written out or left out; a read
        // sends its first byte again after the whole address.
        {"S 0x2A5 W A A 0x10 A P", "S 0x2A5 W A A 0x10 A P"},
        {"S 1010100101 W 0x10 P", "S 0x2A5 W A A 0x10 A P"},
        {"S 0x2a5 W A 0x10 P", "S 0x2A5 W A A 0x10 A P"},
        {"S 0x050 W P", "S 0x050 W A A P"},
        {"S 0x2A5 W N P", "S 0x2A5 W N P"},
        {"S 0x2A5 W A N P", "S 0x2A5 W A N P"},
        {"S 0x3FF W 0x10 Sr 0x3FF R 0xCA P", "S 0x3FF W A A 0x10 A Sr 0x3FF R A 0xCA N P"},
        {"S 0x2A5 W Sr 0x2A5 R 0x01 Sr 0x2A5 R 0x02 P",
         "S 0x2A5 W A A Sr 0x2A5 R A 0x01 N Sr 0x2A5 R A 0x02 N P"},
        // Nobody acknowledges the START byte nor a high-speed master code.
        {"S 0000000 R Sr 0x50 W 0x10 P", "S 0x00 R N Sr 0x50 W A 0x10 A P"},
        {"S 0x07 W Sr 0x50 W P", "S 0x07 W N Sr 0x50 W A P"},
    };
    for (const Accepted& c : cases) {
        const ParsedTransaction parsed = ParseTransaction(c.Text);
        // A refused text ends the test here, before its transaction is written out.
        ASSERT_TRUE(parsed.Valid) << c.Text << ": " << parsed.Error.Message();
        EXPECT_EQ(TransactionText(parsed.Transaction), c.Written) << c.Text;
        // What is written out reads back as itself.
        const ParsedTransaction again = ParseTransaction(c.Written);
        ASSERT_TRUE(again.Valid) << c.Written;
        // Writing must be stable: the canonical text, parsed and written once more, has to come
        // out unchanged. A case whose Written column is not itself canonical fails here.
        EXPECT_EQ(TransactionText(again.Transaction), c.Written);
    }
}

// A write of a 10-bit address makes two elements, each followed by its own acknowledge. The read
// after Sr makes one, since the low byte is not sent again.
TEST(Notation, ReadsATenBitAddressAsItsTwoBytes) {
    const Sequence t = ParseTransaction("S 0x2A5 W A A 0x10 A Sr 0x2A5 R A 0xCA N P").Transaction;
    std::vector<ElementKind> kinds;
    for (const Element& e : t.Elements) {
        kinds.push_back(e.Kind);
    }
    using K = ElementKind;
    const std::vector<ElementKind> expected = {
        K::Start, K::TenBitAddress, K::Acknowledge,   K::TenBitAddressLow, K::Acknowledge,
        K::Byte,  K::Acknowledge,   K::RepeatedStart, K::TenBitAddress,    K::Acknowledge,
        K::Byte,  K::Acknowledge,   K::Stop};
    // The fixed indices used below rest on this order, so a mismatch stops the test before they
    // are read.
    ASSERT_EQ(kinds, expected);
    // Both address elements hold the whole 0x2A5, not the share of it their byte carries; the
    // split into A9 A8 and A7 to A0 appears only in the slots.
    EXPECT_EQ(t.Elements[1].Value, 0x2A5);
    EXPECT_FALSE(t.Elements[1].Read);
    EXPECT_EQ(t.Elements[3].Value, 0x2A5);
    EXPECT_TRUE(t.Elements[8].Read);
    EXPECT_EQ(t.Elements[10].Sender, SlaveDriver);

    // On the bus: 11110 A9 A8 W, its acknowledge, A7…A0, its acknowledge; after Sr the
    // first byte alone with R.
    std::string names, values;
    for (const Slot& slot : SlotsOf(t)) {
        // Each slot names the element it came from. Keeping elements 1, 3 and 8 leaves the three
        // address bytes and drops the acknowledges between them.
        if (slot.Element == 1 || slot.Element == 3 || slot.Element == 8) {
            names += slot.Name + " ";
            values += std::to_string(slot.Value);
        }
    }
    EXPECT_EQ(names, "1 1 1 1 0 A9 A8 RW A7 A6 A5 A4 A3 A2 A1 A0 1 1 1 1 0 A9 A8 RW ");
    // Three bytes on end: 11110100 (prefix, A9 A8 = 10, W), 10100101 (0xA5), then 11110101, which
    // differs from the first in its RW bit alone.
    EXPECT_EQ(values, "111101001010010111110101");
}

// Whatever a decoder of recordings makes of a bus (any address, 10-bit ones included,
// acknowledges given or not, stretches, several parts), the text written reads back as
// the same transaction.
TEST(Notation, EveryTransactionReadsBackFromItsText) {
    // The fixed seed repeats the same transactions on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20261216);
    // Both ends are included: pick(0, 7) == 0 comes up about once in eight.
    const auto pick = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (int i = 0; i < 2000; ++i) {
        Sequence t;
        auto& e = t.Elements;
        e.push_back(Start());
        // The 10-bit address last sent with both its bytes, or -1. A 10-bit read is valid only for
        // that address, so the generator must forget it whenever another address comes between.
        int tenBitAddressed = -1;
        for (int part = 0, parts = pick(1, 3); part < parts; ++part) {
            if (part > 0) {
                e.push_back(RepeatedStart());
            }
            // 0 is a 7-bit write, 1 a 7-bit read and 2 a 10-bit write. 3 is a 10-bit read if an
            // address is ready for it, and otherwise falls back to a 10-bit write.
            const int kind = pick(0, 3);
            bool read = kind == 1 || (kind == 3 && tenBitAddressed >= 0);
            if (kind < 2) {
                const int address = pick(0, 127);
                e.push_back(Address(address, read));
                // A 7-bit address in between ends the right to read: "S 0x2A5 W Sr 0x50 W Sr 0x2A5
                // R" is refused by the parser.
                tenBitAddressed = -1;
                // Addresses nobody may acknowledge: 0 with R, the START byte, and 0x04 to 0x07 in
                // either direction, the high-speed master codes. The mask drops the two low bits:
                // 0x05 & 0x7C is 0x04, but 0x08 & 0x7C is 0x08. An ACK here would make a text the
                // parser refuses.
                const bool nobody = (address == 0 && read) || (address & 0x7C) == 0x04;
                if (nobody || pick(0, 7) == 0) {
                    e.push_back(Nack(SlaveDriver));
                    // After a NACK only Sr or P may follow, so the part ends without bytes and the
                    // next part or the STOP comes at once.
                    continue;
                }
            } else if (read) {
                // The address stays remembered after this read, so a further part may read it
                // again without writing it, as in "Sr 0x2A5 R 0x01 Sr 0x2A5 R 0x02".
                e.push_back(TenBitAddress(tenBitAddressed, true));
            } else {
                const int address = pick(0, 1023);
                e.push_back(TenBitAddress(address, false));
                // Cleared until the second byte goes out: if the first byte gets a NACK, the
                // address was not written whole and no read may follow.
                tenBitAddressed = -1;
                if (pick(0, 7) == 0) {
                    e.push_back(Nack(SlaveDriver));
                    continue;
                }
                e.push_back(Ack(SlaveDriver));
                e.push_back(TenBitAddressLow(address));
                // Set before the acknowledge of this byte is drawn. Having been sent whole is what
                // counts, so a read can follow even when the second byte gets a NACK.
                tenBitAddressed = address;
                if (pick(0, 7) == 0) {
                    e.push_back(Nack(SlaveDriver));
                    continue;
                }
            }
            // The acknowledge of the last address byte, whichever way the part began: a 7-bit
            // address, the low byte of a 10-bit write, or the single byte of a 10-bit read.
            e.push_back(Ack(SlaveDriver));
            bool refused = false;
            // A read needs at least one byte, since a slave that acknowledged a read address
            // sends; a write may have none. The count is drawn once, and a refused byte ends the
            // loop early.
            for (int b = 0, bytes = pick(read ? 1 : 0, 3); b < bytes && !refused; ++b) {
                // A stretch is placed just after an acknowledge and before a byte, where the
                // notation takes it, with a length from 1 to 16 periods.
                if (pick(0, 3) == 0) {
                    e.push_back(Stretch(pick(1, 16)));
                }
                e.push_back(Byte(pick(0, 255), read ? SlaveDriver : MasterDriver));
                const bool last = b == bytes - 1;
                // Only a written byte can be refused by the slave, about once in six; in a read
                // the slave is the sender and the master acknowledges.
                refused = !read && pick(0, 5) == 0;
                // The master acknowledges each byte it reads but the last. An ACK there would ask
                // for one more byte, and the parser refuses Sr or P after it.
                e.push_back(read ? (last ? Nack(MasterDriver) : Ack(MasterDriver))
                                 : (refused ? Nack(SlaveDriver) : Ack(SlaveDriver)));
            }
        }
        e.push_back(Stop());
        const std::string text = TransactionText(t);
        const ParsedTransaction parsed = ParseTransaction(text);
        ASSERT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
        // Equal sizes are needed before the elements are compared index by index.
        ASSERT_EQ(parsed.Transaction.Elements.size(), e.size()) << text;
        for (std::size_t k = 0; k < e.size(); ++k) {
            const Element &want = e[k], &got = parsed.Transaction.Elements[k];
            // The elements are compared field by field, not through their text: a field that the
            // writer dropped would be missing from both texts and the difference would not show.
            ASSERT_TRUE(got.Kind == want.Kind && got.Value == want.Value && got.Read == want.Read &&
                        got.Sender == want.Sender && got.Acknowledged == want.Acknowledged &&
                        got.Periods == want.Periods)
                << text << ", element " << k;
        }
    }
}

// The acknowledges are left out of the text, so the parser decides who gives each. The slave
// answers both addresses and the written 0x10; the master answers the bytes it reads, ACK for 0xCA
// and NACK for 0xCB, the last before P.
TEST(Notation, GivesEachAcknowledgeToTheReceiver) {
    const Sequence t = ParseTransaction("S 0x50 W 0x10 Sr 0x50 R 0xCA 0xCB P").Transaction;
    std::vector<std::pair<int, bool>> acks; // giver, acknowledged
    std::vector<int> senders;
    for (const Element& e : t.Elements) {
        if (e.Kind == ElementKind::Acknowledge) {
            acks.push_back({e.Sender, e.Acknowledged});
        }
        if (e.Kind == ElementKind::Byte) {
            senders.push_back(e.Sender);
        }
    }
    const std::vector<std::pair<int, bool>> expected = {{SlaveDriver, true},
                                                        {SlaveDriver, true},
                                                        {SlaveDriver, true},
                                                        {MasterDriver, true},
                                                        {MasterDriver, false}};
    EXPECT_EQ(acks, expected);
    // The direction of the latest address sets the sender: the master for 0x10 after W, the slave
    // for both bytes after R.
    EXPECT_EQ(senders, (std::vector<int>{MasterDriver, SlaveDriver, SlaveDriver}));
}

// A text the parser must refuse, with the complete message it gives.
struct Refused {
    const char* Text;
    const char* Message;
};

// Tokens and columns count from 1: in "S W P", W is token 2 at column 3. If the text stops too
// soon, the message says "fin du texte" in place of a token. Digits decide how a number is blamed:
// 101 has only 0s and 1s and is a binary number of the wrong length, while 12 is taken as decimal
// and its two valid spellings are given. 256 gets no such spelling, as it does not fit a byte.
TEST(Notation, RefusesWithTheTokenItsPlaceAndWhatWasExpected) {
    const Refused cases[] = {
        {"", "fin du texte : transaction vide : elle commence par S (START)"},
        {"   ", "fin du texte : transaction vide : elle commence par S (START)"},
        {"P", "jeton 1 (colonne 1) « P » : la transaction commence par S (START)"},
        {"0x50 W P", "jeton 1 (colonne 1) « 0x50 » : la transaction commence par S (START)"},
        {"S W P", "jeton 2 (colonne 3) « W » : une adresse est attendue après S ou Sr "
                  "(7 chiffres binaires ou de 0x00 à 0x7F ; sur 10 bits, 10 chiffres binaires "
                  "ou de 0x000 à 0x3FF)"},
        {"S 10100000 W P",
         "jeton 2 (colonne 3) « 10100000 » : un octet avant toute adresse : après S ou Sr "
         "vient l'adresse de l'esclave (7 chiffres binaires ou de 0x00 à 0x7F)"},
        {"S 0x50 W A 0x10 N 0x11 P",
         "jeton 7 (colonne 19) « 0x11 » : après un N (non acquitté), seuls Sr ou P sont "
         "possibles"},
        {"S 0x50 R A 0x10 A P",
         "jeton 7 (colonne 19) « P » : le maître a acquitté (A) l'octet lu : l'esclave "
         "enverrait encore un octet ; le dernier octet lu se termine par N avant P"},
        {"S 0x50 R 0x10 A Sr 0x50 R 0x00 P",
         "jeton 6 (colonne 17) « Sr » : le maître a acquitté (A) l'octet lu : l'esclave "
         "enverrait encore un octet ; le dernier octet lu se termine par N avant Sr"},
        {"S 0x50 W A 0x10 A", "fin du texte : la transaction doit finir par P (STOP)"},
        {"S 0x50 W 0x10", "fin du texte : la transaction doit finir par P (STOP)"},
        {"S 0x50", "fin du texte : W (écriture) ou R (lecture) est attendu après l'adresse"},
        {"S 0x80 W P",
         "jeton 2 (colonne 3) « 0x80 » : une adresse va de 0x00 à 0x7F : valeur trop grande ; "
         "une adresse de 10 bits s'écrit avec 3 chiffres hexadécimaux (0x2A5) ou 10 chiffres "
         "binaires (1010100101)"},
        {"S 0x400 W P", "jeton 2 (colonne 3) « 0x400 » : une adresse va de 0x00 à 0x7F, ou de "
                        "0x000 à 0x3FF sur 10 bits : valeur trop grande"},
        // The digits say the width, leading zeros included.
        {"S 0x000050 W P", "jeton 2 (colonne 3) « 0x000050 » : une adresse s'écrit avec 2 "
                           "chiffres hexadécimaux (0x00 à 0x7F), ou 3 sur 10 bits (0x000 à "
                           "0x3FF), pas 6"},
        {"S 0x50 W 0x0010 P", "jeton 4 (colonne 10) « 0x0010 » : un octet s'écrit avec 2 "
                              "chiffres hexadécimaux au plus (0x00 à 0xFF), pas 4"},
        {"S 0x50 W A ~016 0x10 P", "jeton 5 (colonne 12) « ~016 » : l'étirement d'horloge "
                                   "s'écrit avec un ou deux chiffres, de ~1 à ~16"},
        // Decimal numbers: how they are written.
        {"S 0x50 W 12 P", "jeton 4 (colonne 10) « 12 » : nombre décimal : un octet s'écrit avec "
                          "8 chiffres binaires ou de 0x00 à 0xFF ; 12 s'écrit 00001100 ou 0x0C"},
        {"S 0x50 W 256 P", "jeton 4 (colonne 10) « 256 » : nombre décimal : un octet s'écrit "
                           "avec 8 chiffres binaires ou de 0x00 à 0xFF"},
        {"S 80 W P", "jeton 2 (colonne 3) « 80 » : nombre décimal : une adresse s'écrit avec 7 "
                     "chiffres binaires ou de 0x00 à 0x7F ; sur 10 bits, 10 chiffres binaires "
                     "ou de 0x000 à 0x3FF ; 80 s'écrit 1010000 ou 0x50"},
        {"S 677 W P", "jeton 2 (colonne 3) « 677 » : nombre décimal : une adresse s'écrit avec 7 "
                      "chiffres binaires ou de 0x00 à 0x7F ; sur 10 bits, 10 chiffres binaires "
                      "ou de 0x000 à 0x3FF ; 677 s'écrit 1010100101 ou 0x2A5"},
        // A stretch follows the acknowledge: "~3 A" blames the stretch, not the A.
        {"S 0x50 W ~3 A P", "jeton 4 (colonne 10) « ~3 » : l'étirement d'horloge vient après "
                            "l'acquittement : « A ~3 », pas « ~3 A »"},
        {"S 0x50 R 0x10 ~3 N 0x11 N P",
         "jeton 5 (colonne 15) « ~3 » : l'étirement d'horloge vient après l'acquittement : "
         "« A ~3 », pas « ~3 N »"},
        {"S 0x50 W ~3 Sr 0x50 W A ~2 A P",
         "jeton 10 (colonne 28) « A » : jeton mal placé : un octet (8 chiffres binaires ou de "
         "0x00 à 0xFF), ~k, Sr ou P est attendu"},
        {"S ~3 0x50 W P", "jeton 2 (colonne 3) « ~3 » : un étirement d'horloge ~k suit un "
                          "acquittement A, pas S ni Sr"},
        // A 10-bit address is read once written whole, just before.
        {"S 0x2A5 R 0x10 P", "jeton 3 (colonne 9) « R » : une adresse de 10 bits se lit après "
                             "avoir été écrite en entier : S 0x2A5 W A A, puis Sr 0x2A5 R"},
        {"S 0x2A5 W A A Sr 0x1A5 R 0x10 P",
         "jeton 8 (colonne 24) « R » : une adresse de 10 bits se lit après avoir été écrite en "
         "entier : S 0x1A5 W A A, puis Sr 0x1A5 R"},
        {"S 0x2A5 W Sr 0x50 W Sr 0x2A5 R 0x10 P",
         "jeton 9 (colonne 30) « R » : une adresse de 10 bits se lit après avoir été écrite en "
         "entier : S 0x2A5 W A A, puis Sr 0x2A5 R"},
        {"S 0x2A5 W N Sr 0x2A5 R 0x10 P",
         "jeton 7 (colonne 22) « R » : une adresse de 10 bits se lit après avoir été écrite en "
         "entier : S 0x2A5 W A A, puis Sr 0x2A5 R"},
        // Nobody may acknowledge the START byte nor a high-speed master code.
        {"S 0000000 R A Sr 0x50 W P",
         "jeton 4 (colonne 13) « A » : aucun composant n'acquitte l'octet de START (0000000 R) : "
         "N, puis un START répété (Sr)"},
        {"S 0x00 R 0x10 P", "jeton 4 (colonne 10) « 0x10 » : après l'octet de START, le maître "
                            "fait un START répété (Sr)"},
        {"S 0x05 W A P", "jeton 4 (colonne 10) « A » : aucun composant n'acquitte le code maître "
                         "du mode haute vitesse (00001xx) : N, puis un START répété (Sr)"},
        {"S 0x50 W 0x100 P",
         "jeton 4 (colonne 10) « 0x100 » : un octet va de 0x00 à 0xFF : valeur trop grande"},
        {"S 101000 W P", "jeton 2 (colonne 3) « 101000 » : nombre de chiffres binaires "
                         "incorrect : une adresse s'écrit avec 7 chiffres binaires (10 sur 10 "
                         "bits), pas 6"},
        {"S 0x50 W 101 P", "jeton 4 (colonne 10) « 101 » : nombre de chiffres binaires "
                           "incorrect : un octet s'écrit avec 8 chiffres binaires, pas 3"},
        {"S 0x50 W ~0 0x10 P",
         "jeton 4 (colonne 10) « ~0 » : l'étirement d'horloge va de ~1 à ~16 périodes"},
        {"S 0x50 W ~17 0x10 P",
         "jeton 4 (colonne 10) « ~17 » : l'étirement d'horloge va de ~1 à ~16 périodes"},
        {"S 0x50 W foo P", "jeton 4 (colonne 10) « foo » : jeton inconnu : un octet (8 chiffres "
                           "binaires ou de 0x00 à 0xFF), ~k, Sr ou P est attendu"},
        {"S 0x50 X P", "jeton 3 (colonne 8) « X » : W (écriture) ou R (lecture) est attendu "
                       "après l'adresse"},
        {"S 0x50 R A ~2 P", "jeton 6 (colonne 15) « P » : l'esclave a acquitté une adresse en "
                            "lecture : il envoie au moins un octet avant P"},
        {"S 0x50 R P", "jeton 4 (colonne 10) « P » : l'esclave a acquitté une adresse en "
                       "lecture : il envoie au moins un octet avant P"},
    };
    for (const Refused& c : cases) {
        const ParsedTransaction parsed = ParseTransaction(c.Text);
        EXPECT_FALSE(parsed.Valid) << c.Text;
        // The whole message is compared, so a change of wording, position or quoted token in the
        // parser has to be made in the table too.
        EXPECT_EQ(parsed.Error.Message(), c.Message) << c.Text;
    }
}

// Repeats a whole string, where std::string(count, char) repeats a single char: "é" takes two
// bytes in UTF-8. Zero times gives an empty string.
std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// A refused token may be anything pasted: its quote is short, and a control character
// reaches no terminal.
TEST(Notation, QuotesARefusedTokenShortAndHarmless) {
    struct Case {
        std::string Token;
        std::string Quoted;
    } const cases[] = {
        {"0x1G", "0x1G"},
        {"çé", "çé"},
        {std::string(40, 'z'), std::string(32, 'z') + "…"},
        {Repeated("é", 40), Repeated("é", 32) + "…"},
        {"a\x1B[31mb", "a\\x1B[31mb"},
        {"a\x1B[31mb\x7F", "a\\x1B[31mb\\x7F"},
        {"\xC2\x85", "\\u0085"},
        {"\x85", "\\x85"},
        {"\xE9t\xE9", "\\xE9t\\xE9"}, // Latin-1, not UTF-8
        {"\xC0\x9B", "\\xC0\\x9B"},   // an overlong sequence
        {"a\\b", "a\\\\b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedToken(c.Token), c.Quoted);
        // The token stands where a byte is expected, and none of the cases holds a space, so each
        // is refused as a single token.
        const ParsedTransaction parsed = ParseTransaction("S 0x50 W " + c.Token + " P");
        ASSERT_FALSE(parsed.Valid);
        // The message must carry the same quote that QuotedToken gives on its own, between its
        // guillemets.
        EXPECT_NE(parsed.Error.Message().find("« " + c.Quoted + " »"), std::string::npos);
        EXPECT_EQ(parsed.Error.Text, c.Token); // the field still selects the token as typed
    }
    const ParsedTransaction huge = ParseTransaction("S 0x50 W " + std::string(130000, '1') + " P");
    // The size is in bytes. A token of 130000 digits must not make the message grow with it.
    EXPECT_LT(huge.Error.Message().size(), 200u);
}

// Two spaces stand before the wrong token: they move its offset but not its number. Offset counts
// from 0, so 0x1G is at 10 with length 4, and it is still token 4.
TEST(Notation, MarksTheWrongTokenWhereItStands) {
    const std::string text = "S 0x50 W  0x1G P";
    const ParsedTransaction parsed = ParseTransaction(text);
    // Stops before substr, which throws if the offset lies past the end of the text.
    ASSERT_FALSE(parsed.Valid);
    EXPECT_EQ(text.substr(parsed.Error.Offset, parsed.Error.Length), "0x1G");
    EXPECT_EQ(parsed.Error.Token, 4);
}

TEST(Notation, EveryWorkedExampleIsATransaction) {
    for (const Example& example : Examples()) {
        const ParsedTransaction parsed = ParseTransaction(example.Text);
        // EXPECT lets the loop go on, so one run reports each example that fails, by its title.
        EXPECT_TRUE(parsed.Valid) << example.Title << ": " << parsed.Error.Message();
        EXPECT_FALSE(example.Sentence.empty());
    }
}

} // namespace
