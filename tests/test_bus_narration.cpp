// SPDX-License-Identifier: GPL-3.0-or-later
// The narration says who drives SDA and why, in the cases students get wrong.
#include "bus/Narration.h"
#include "bus/Notation.h"

#include <gtest/gtest.h>

using namespace bus;

namespace {

// The element of a kind (the n-th one) in a transaction.
int ElementOf(const Sequence& t, ElementKind kind, int n) {
    // The count n drops only on an element of the right kind, because && skips n-- for the others.
    // In "S 0x50 R 0x10 P" the acknowledges stand at indices 2 and 4: asked for n = 1, index 2
    // takes n to 0 and index 4 is returned.
    for (int i = 0; i < static_cast<int>(t.Elements.size()); ++i) {
        if (t.Elements[i].Kind == kind && n-- == 0) {
            return i;
        }
    }
    // ADD_FAILURE records the failure and lets the function go on, which a function with a return
    // value needs. Index 0 then stands in as a usable element, since a transaction that parsed
    // begins with its START.
    ADD_FAILURE() << "no such element";
    return 0;
}

// The n-th element is counted in the parsed transaction, so acknowledges the text leaves out count
// too. A refused text is reported by EXPECT, since ASSERT cannot be used in a function that
// returns a string.
std::string SentenceOf(const std::string& text, ElementKind kind, int n = 0) {
    const ParsedTransaction parsed = ParseTransaction(text);
    EXPECT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
    return PhaseSentence(parsed.Transaction, ElementOf(parsed.Transaction, kind, n));
}

// Parsing is not checked here: the texts given must be valid notation.
std::string TitleOf(const std::string& text, ElementKind kind, int n = 0) {
    const Sequence t = ParseTransaction(text).Transaction;
    return PhaseTitle(t, ElementOf(t, kind, n));
}

// Some expected fragments hold values worked out from the text. As a general call's byte, 0xA3 is
// 1010001 followed by 1, and the upper seven bits give the address 0x51. Address 0x06 with R makes
// the master code 0000110 + 1 = 00001101. 0x2A5 is 10 10100101: A9 A8 = 10 in the first byte, 0xA5
// in the second.
TEST(Narration, SaysWhoDrivesSdaAndWhy) {
    struct Case {
        const char* Text;
        ElementKind Kind;
        // Counted from 0 among the elements of this kind. In "S 0x68 R 0x12 0x34 P", acknowledge 0
        // follows the address, 1 follows 0x12, and 2 is the master's NACK after 0x34.
        int Nth;
        // A fragment the sentence must contain; the words around it may change without failing the
        // test.
        const char* Says;
    } const cases[] = {
        // The master's NACK on the last byte read lets the slave go before the STOP.
        {"S 0x68 R 0x12 0x34 P", ElementKind::Acknowledge, 2, "pour que l'esclave cesse d'envoyer"},
        // Nobody answers: the pull-up leaves SDA high, read as NACK.
        {"S 0x3C W N P", ElementKind::Acknowledge, 0, "lu comme NACK"},
        {"S 0x50 W 0xFF N P", ElementKind::Acknowledge, 1, "l'esclave refuse l'octet"},
        {"S 0x40 R ~3 0x5A P", ElementKind::Stretch, 0, "le maître a relâché SCL et attend"},
        {"S 0x50 W 0x10 Sr 0x50 R 0x01 P", ElementKind::RepeatedStart, 0, "sans rendre le bus"},
        {"S 0x50 R 0x01 P", ElementKind::Byte, 0, "l'esclave pilote SDA"},
        {"S 0x50 W 0x01 P", ElementKind::Byte, 0, "il pilote SDA"},
        // The general call: every slave that supports it, and what the byte asks of them.
        {"S 0000000 W A 0x06 A P", ElementKind::Address, 0, "tous les esclaves à la fois"},
        {"S 0000000 W A 0x06 A P", ElementKind::Acknowledge, 0,
         "les esclaves qui prennent en charge l'appel général"},
        {"S 0000000 W A 0x06 A P", ElementKind::Byte, 0, "se réinitialise"},
        {"S 0x00 W A 0xA3 A P", ElementKind::Byte, 0, "sa propre adresse, 0x51"},
        {"S 0x00 W N P", ElementKind::Acknowledge, 0, "aucun esclave ne prend en charge"},
        // The START byte: nobody answers it, and no slave sends after it.
        {"S 0000000 R Sr 0x50 W P", ElementKind::Address, 0, "octet de START"},
        {"S 0000000 R Sr 0x50 W P", ElementKind::Acknowledge, 0,
         "aucun composant n'acquitte l'octet de START"},
        // The other reserved addresses, played, with what they are kept for.
        {"S 0000001 W P", ElementKind::Address, 0, "réservée aux récepteurs CBUS"},
        {"S 0x02 R 0x10 P", ElementKind::Address, 0, "réservée à un autre format de bus"},
        {"S 0x03 W P", ElementKind::Address, 0, "réservée pour un usage futur"},
        {"S 0x06 R Sr 0x50 W P", ElementKind::Address, 0, "code maître 00001101"},
        {"S 0x06 R Sr 0x50 W P", ElementKind::Acknowledge, 0, "aucun composant n'acquitte"},
        {"S 0x7A W P", ElementKind::Address, 0, "réservée à l'adressage sur 10 bits"},
        {"S 0x7A W P", ElementKind::Acknowledge, 0, "un composant répond à cette adresse réservée"},
        {"S 1111100 R 0x01 P", ElementKind::Address, 0, "(Device ID, 1111100)"},
        // A 10-bit address, byte by byte.
        {"S 0x2A5 W A A 0x10 A P", ElementKind::TenBitAddress, 0, "A9 A8 = 10 et le bit RW = 0"},
        {"S 0x2A5 W A A 0x10 A P", ElementKind::Acknowledge, 0, "commence par A9 A8 = 10 tire SDA"},
        {"S 0x2A5 W A A 0x10 A P", ElementKind::TenBitAddressLow, 0,
         "A7 à A0 = 10100101 (0xA5) : seul l'esclave d'adresse 0x2A5"},
        {"S 0x2A5 W A A 0x10 A P", ElementKind::Acknowledge, 1, "son adresse de 10 bits"},
        {"S 0x2A5 W N P", ElementKind::Acknowledge, 0, "aucun esclave n'a d'adresse de 10 bits"},
        {"S 0x2A5 W Sr 0x2A5 R 0x01 P", ElementKind::TenBitAddress, 1,
         "seulement le premier octet"},
    };
    for (const Case& c : cases) {
        // The sentence is built a second time only when the check fails, since googletest
        // evaluates what is streamed after an expectation only then.
        EXPECT_NE(SentenceOf(c.Text, c.Kind, c.Nth).find(c.Says), std::string::npos)
            << c.Text << ": " << SentenceOf(c.Text, c.Kind, c.Nth);
    }
}

// Titles are compared whole, unlike the sentences. The same high level on SDA gets three titles,
// by who could have answered: no response to an address, the slave's NACK on a byte written, the
// master's NACK on a byte read. The plural "ACK des esclaves" is for the general call and the
// first byte of a 10-bit address, which several slaves may acknowledge together.
TEST(Narration, TitlesSayWhoAnswersAndWhatAnAddressIs) {
    struct Case {
        const char* Text;
        ElementKind Kind;
        int Nth;
        const char* Title;
    } const cases[] = {
        {"S 0x3C W N P", ElementKind::Acknowledge, 0, "pas de réponse (NACK)"},
        {"S 0x50 W 0x10 N P", ElementKind::Acknowledge, 1, "NACK de l'esclave"},
        {"S 0x50 R 0x10 P", ElementKind::Acknowledge, 1, "NACK du maître"},
        {"S 0x50 R 0x10 P", ElementKind::Acknowledge, 0, "ACK de l'esclave"},
        {"S 0000000 W 0x06 P", ElementKind::Address, 0, "Appel général (0x00, W)"},
        {"S 0000000 W 0x06 P", ElementKind::Acknowledge, 0, "ACK des esclaves"},
        {"S 0000000 R Sr 0x50 W P", ElementKind::Address, 0, "Octet de START (0000000 R)"},
        {"S 0000000 R Sr 0x50 W P", ElementKind::Acknowledge, 0, "pas de réponse (NACK)"},
        {"S 0x05 W Sr 0x50 W P", ElementKind::Address, 0, "Code maître Hs (00001010)"},
        {"S 0x2A5 W 0x10 P", ElementKind::TenBitAddress, 0, "Adresse 10 bits 0x2A5, 1er octet (W)"},
        {"S 0x2A5 W 0x10 P", ElementKind::Acknowledge, 0, "ACK des esclaves"},
        {"S 0x2A5 W 0x10 P", ElementKind::TenBitAddressLow, 0, "Adresse 10 bits 0x2A5, 2e octet"},
        {"S 0x2A5 W A N P", ElementKind::Acknowledge, 1, "pas de réponse (NACK)"},
        {"S 0x2A5 W Sr 0x2A5 R 0x01 P", ElementKind::TenBitAddress, 1,
         "Adresse 10 bits 0x2A5, 1er octet (R)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleOf(c.Text, c.Kind, c.Nth), c.Title) << c.Text;
    }
}

// The indices follow the slots on the bus: 0 is START, 1 to 7 are A6 to A0, 8 is RW, 9 the
// address's acknowledge, 10 to 17 are D7 to D0, and 18 is the last acknowledge. An element added
// to the text shifts the slots after it.
TEST(Narration, NamesEveryBitAndItsDriver) {
    const Sequence t = ParseTransaction("S 0x50 R 0x80 P").Transaction;
    std::vector<std::string> sentences;
    for (const Slot& slot : SlotsOf(t)) {
        sentences.push_back(SlotSentence(t, slot));
    }
    // 0x50 is 1010000, so A6 and A5 show both levels from the same driver: a 1 is SDA released, a
    // 0 is SDA pulled low.
    EXPECT_EQ(sentences[1], "A6 = 1 : le maître relâche SDA (niveau haut)");
    EXPECT_EQ(sentences[2], "A5 = 0 : le maître tire SDA au niveau bas");
    EXPECT_EQ(sentences[8], "RW = 1 : le maître relâche SDA (niveau haut)");
    EXPECT_EQ(sentences[9], "ACK = 0 : l'esclave tire SDA au niveau bas");
    // After the acknowledge of a read address the slave sends, so the driver named changes
    // although the bit is again a 1.
    EXPECT_EQ(sentences[10], "D7 = 1 : l'esclave relâche SDA (niveau haut)");
    // The text gives no acknowledge after 0x80; the parser fills in the master's NACK, as it is
    // the last byte read before P.
    EXPECT_EQ(sentences[18], "NACK = 1 : personne ne tire SDA, il reste au niveau haut");

    // The first byte of 0x2A5 with W is 11110 10 0: slots 1 to 5 hold the fixed prefix, 6 and 7
    // hold A9 A8, 8 holds RW and 9 the acknowledge. The second byte therefore starts at slot 10
    // with A7.
    const Sequence tenBits = ParseTransaction("S 0x2A5 W 0x10 P").Transaction;
    const std::vector<Slot> slots = SlotsOf(tenBits);
    EXPECT_EQ(SlotSentence(tenBits, slots[1]),
              "bit de 11110 = 1 : le maître relâche SDA (niveau haut)");
    // The fifth prefix bit is the 0 of 11110; prefix bits have no address bit's name, so the
    // sentence calls them by the pattern.
    EXPECT_EQ(SlotSentence(tenBits, slots[5]),
              "bit de 11110 = 0 : le maître tire SDA au niveau bas");
    EXPECT_EQ(SlotSentence(tenBits, slots[6]), "A9 = 1 : le maître relâche SDA (niveau haut)");
    EXPECT_EQ(SlotSentence(tenBits, slots[10]), "A7 = 1 : le maître relâche SDA (niveau haut)");
}

} // namespace
