// SPDX-License-Identifier: GPL-3.0-or-later
// The narration says who drives SDA and why, in the cases students get wrong.
#include "bus/Narration.h"
#include "bus/Notation.h"

#include <gtest/gtest.h>

using namespace bus;

namespace {

// The sentence of the first element of a kind (the n-th one) in a transaction.
std::string SentenceOf(const std::string& text, ElementKind kind, int n = 0) {
    const Sequence t = ParseTransaction(text).Transaction;
    for (int i = 0; i < static_cast<int>(t.Elements.size()); ++i) {
        if (t.Elements[i].Kind == kind && n-- == 0) {
            return PhaseSentence(t, i);
        }
    }
    return {};
}

TEST(Narration, SaysWhoDrivesSdaAndWhy) {
    struct Case {
        const char* Text;
        ElementKind Kind;
        int Nth;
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
    };
    for (const Case& c : cases) {
        EXPECT_NE(SentenceOf(c.Text, c.Kind, c.Nth).find(c.Says), std::string::npos)
            << c.Text << ": " << SentenceOf(c.Text, c.Kind, c.Nth);
    }
}

TEST(Narration, NamesEveryBitAndItsDriver) {
    const Sequence t = ParseTransaction("S 0x50 R 0x80 P").Transaction;
    std::vector<std::string> sentences;
    for (const Slot& slot : SlotsOf(t)) {
        sentences.push_back(SlotSentence(t, slot));
    }
    EXPECT_EQ(sentences[1], "A6 = 1 : le maître relâche SDA (niveau haut)");
    EXPECT_EQ(sentences[2], "A5 = 0 : le maître tire SDA au niveau bas");
    EXPECT_EQ(sentences[8], "RW = 1 : le maître relâche SDA (niveau haut)");
    EXPECT_EQ(sentences[9], "ACK = 0 : l'esclave tire SDA au niveau bas");
    EXPECT_EQ(sentences[10], "D7 = 1 : l'esclave relâche SDA (niveau haut)");
    EXPECT_EQ(sentences[18], "NACK = 1 : personne ne tire SDA, il reste au niveau haut");
}

} // namespace
