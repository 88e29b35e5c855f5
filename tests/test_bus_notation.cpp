// SPDX-License-Identifier: GPL-3.0-or-later
// The transactions' notation: what it accepts, what it makes of it, and why it refuses.
#include "bus/Examples.h"
#include "bus/Notation.h"

#include <gtest/gtest.h>

using namespace bus;

namespace {

struct Accepted {
    const char* Text;
    const char* Written; // every acknowledge written out, hex
};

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
    };
    for (const Accepted& c : cases) {
        const ParsedTransaction parsed = ParseTransaction(c.Text);
        ASSERT_TRUE(parsed.Valid) << c.Text << ": " << parsed.Error.Message();
        EXPECT_EQ(TransactionText(parsed.Transaction), c.Written) << c.Text;
        // What is written out reads back as itself.
        const ParsedTransaction again = ParseTransaction(c.Written);
        ASSERT_TRUE(again.Valid) << c.Written;
        EXPECT_EQ(TransactionText(again.Transaction), c.Written);
    }
}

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
    EXPECT_EQ(senders, (std::vector<int>{MasterDriver, SlaveDriver, SlaveDriver}));
}

struct Refused {
    const char* Text;
    const char* Message;
};

TEST(Notation, RefusesWithTheTokenItsPlaceAndWhatWasExpected) {
    const Refused cases[] = {
        {"", "fin du texte : transaction vide : elle commence par S (START)"},
        {"   ", "fin du texte : transaction vide : elle commence par S (START)"},
        {"P", "jeton 1 (colonne 1) « P » : la transaction commence par S (START)"},
        {"0x50 W P", "jeton 1 (colonne 1) « 0x50 » : la transaction commence par S (START)"},
        {"S W P", "jeton 2 (colonne 3) « W » : une adresse est attendue après S ou Sr "
                  "(7 chiffres binaires ou de 0x00 à 0x7F)"},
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
         "jeton 2 (colonne 3) « 0x80 » : une adresse va de 0x00 à 0x7F : valeur trop grande"},
        {"S 0x50 W 0x100 P",
         "jeton 4 (colonne 10) « 0x100 » : un octet va de 0x00 à 0xFF : valeur trop grande"},
        {"S 101000 W P", "jeton 2 (colonne 3) « 101000 » : nombre de chiffres binaires "
                         "incorrect : une adresse s'écrit avec 7 chiffres binaires, pas 6"},
        {"S 0x50 W 101 P", "jeton 4 (colonne 10) « 101 » : nombre de chiffres binaires "
                           "incorrect : un octet s'écrit avec 8 chiffres binaires, pas 3"},
        {"S 0x50 W ~0 0x10 P",
         "jeton 4 (colonne 10) « ~0 » : l'étirement d'horloge va de ~1 à ~16 périodes"},
        {"S 0x50 W ~17 0x10 P",
         "jeton 4 (colonne 10) « ~17 » : l'étirement d'horloge va de ~1 à ~16 périodes"},
        {"S 0x50 W foo P",
         "jeton 4 (colonne 10) « foo » : jeton inconnu : un octet, ~k, Sr ou P est attendu"},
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
        EXPECT_EQ(parsed.Error.Message(), c.Message) << c.Text;
    }
}

TEST(Notation, MarksTheWrongTokenWhereItStands) {
    const std::string text = "S 0x50 W  0x1G P";
    const ParsedTransaction parsed = ParseTransaction(text);
    ASSERT_FALSE(parsed.Valid);
    EXPECT_EQ(text.substr(parsed.Error.Offset, parsed.Error.Length), "0x1G");
    EXPECT_EQ(parsed.Error.Token, 4);
}

TEST(Notation, EveryWorkedExampleIsATransaction) {
    for (const Example& example : Examples()) {
        const ParsedTransaction parsed = ParseTransaction(example.Text);
        EXPECT_TRUE(parsed.Valid) << example.Title << ": " << parsed.Error.Message();
        EXPECT_FALSE(example.Sentence.empty());
    }
}

} // namespace
