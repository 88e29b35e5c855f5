// SPDX-License-Identifier: GPL-3.0-or-later
// The six commands as bus sequences: what the window loads reads back from the description,
// and the description says what each command puts on the bus.
#include "bus/Notation.h"
#include "engine/CommandSequences.h"
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandSequences, DescribeWhatEachCommandPutsOnTheBus) {
    const std::vector<int> bits = {1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0};
    struct Case {
        TMode Mode;
        const char* Transaction; // in the notation; empty for no START
    } const cases[] = {
        {ModeIdle, ""},
        {ModeStart, "S"},
        {ModeByte, "S 0xA1 A P"},
        {ModeAddress, "S 0x50 R A P"}, // bit 8 of the field is the R/W bit
        {ModeWrite, "S 0x50 W A 0xCA A P"},
        // The read ends with the master's NACK: it does not acknowledge the last byte.
        {ModeRead, "S 0x50 R A 0xCA N P"},
    };
    for (const Case& c : cases) {
        BusState state;
        FakeEngineHost host;
        LoadSequence(state, host, c.Mode, bits);
        // The two-frame commands set the R/W bit from the command itself.
        if (c.Mode == ModeWrite || c.Mode == ModeRead) {
            state.Bits[7] = c.Mode == ModeRead ? 1 : 0;
        }
        const bus::Sequence sequence = commands::SequenceOf(c.Mode, state.Bits);
        EXPECT_EQ(bus::TransactionText(sequence), c.Transaction) << c.Mode;
        EXPECT_EQ(commands::BitsOf(sequence), state.Bits) << c.Mode;
        EXPECT_EQ(commands::BitCountOf(sequence), state.BitCount) << c.Mode;
    }
    const bus::Sequence read = commands::SequenceOf(ModeRead, commands::Bits{});
    EXPECT_EQ(read.Elements[3].Sender, bus::SlaveDriver);
    EXPECT_EQ(read.Elements[4].Sender, bus::MasterDriver);
    EXPECT_FALSE(read.Elements[4].Acknowledged);
}

// The fields as the window and the command line give them: the address, the byte or the
// data, and the R/W bit of an address sent alone.
TEST(CommandSequences, ReadTheFieldsAsTheWindowLoadsThem) {
    const struct {
        TMode Mode;
        bool Read;
        const char* Transaction;
    } cases[] = {
        {ModeByte, false, "S 0x65 A P"},          {ModeAddress, false, "S 0x50 W A P"},
        {ModeAddress, true, "S 0x50 R A P"},      {ModeWrite, true, "S 0x50 W A 0xCA A P"},
        {ModeRead, false, "S 0x50 R A 0xCA N P"},
    };
    for (const auto& c : cases) {
        // The byte command reads its byte from the data field only.
        const std::string data = c.Mode == ModeByte ? "01100101" : "11001010";
        EXPECT_EQ(bus::TransactionText(commands::SequenceOfFields(c.Mode, "1010000", data, c.Read)),
                  c.Transaction)
            << c.Mode;
    }
}

} // namespace
