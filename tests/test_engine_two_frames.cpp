// SPDX-License-Identifier: GPL-3.0-or-later
// Waveforms of the two-frame sequences: an address frame acknowledged by the slave, then a
// data byte written by the master and acknowledged by the slave, or sent back by the slave
// and not acknowledged by the master.
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

// Plays complete write and read runs and compares the level changes of the master, slave and
// resulting lines. Frames builds the bit list that Run takes, and the engine spreads it over slots
// of 40 samples: the address and read/write bit in slots 1 to 8, the first acknowledge in 9, the
// data in 10 to 17 and the second acknowledge in 18. The edge opening slot k is drawn at 29 + 40 *
// (k - 1), so slot 9 opens at 349 and slot 18 at 709. The half slot from 749 and STOP at 769 close
// the run.
const std::vector<int> Address0110010 = {0, 1, 1, 0, 0, 1, 0};

// The address is taken by value, so appending to it leaves the shared constant as it was. Seven
// address bits, the read/write bit and eight data bits make 16 entries; the acknowledges are not
// among them.
std::vector<int> Frames(std::vector<int> address, int readWrite, const std::vector<int>& data) {
    address.push_back(readWrite);
    address.insert(address.end(), data.begin(), data.end());
    return address;
}

TEST(TwoFrames, WriteRunEndsOneUnitPastTheLastClockPoint) {
    EngineRig rig;
    rig.Run(ModeWrite, Frames(Address0110010, 0, {1, 1, 0, 1, 0, 0, 1, 0}));

    // The last SDA sample is 780 and the counter stands one past it. A one-frame run goes on for
    // two units after its last clock point, this one for a single unit, so the two ends can't be
    // derived from each other by adding 360.
    EXPECT_EQ(rig.state.Tick, 781);
    // The half slot before STOP comes after 18 full slots, which makes it index 19.
    EXPECT_EQ(rig.state.BitIndex, 19);
    EXPECT_EQ(rig.host.Points(Chart::Scl).back(), (XY{779, 90}));
    for (Chart chart : {Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
        EXPECT_EQ(rig.host.Points(chart).back(), (XY{780, 90}));
    }
    EXPECT_EQ(rig.host.TicksOf(CallKind::UnlockCommands), (std::vector<int>{780}));
    // The labels belong to samples 309, 349 and 709. The first two lie further left than in a
    // one-frame run (448 and 502) because the chart now spreads over 20 divisions instead of 11.
    EXPECT_EQ(rig.state.RwX, 246);
    EXPECT_EQ(rig.state.AckX, 276);
    EXPECT_EQ(rig.state.Ack2X, 546);
}

TEST(TwoFrames, ClockDraws18PulsesThenRisesAt761) {
    EngineRig rig;
    rig.Run(ModeRead, Frames(Address0110010, 1, {0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<Edge> expected{{21, 0}};
    // The last full pulse, k = 18, rises at 721 and falls at 741. The rise at 761 stays high, so
    // that SDA can rise under it at 769.
    for (int k = 1; k <= 18; ++k) {
        expected.push_back({41.0 + 40 * (k - 1), 90});
        expected.push_back({61.0 + 40 * (k - 1), 0});
    }
    expected.push_back({761, 90});
    EXPECT_EQ(Edges(rig.host.Points(Chart::Scl)), expected);
}

// On the resulting line an acknowledge shows as an edge only if the level around it differs. The
// write bit is 0, so the line is already low at 349 and stays low until the first data bit, 1, at
// 389. The last data bit is 0 too, so the line is low from 669 through the second acknowledge and
// the half slot until 769.
TEST(TwoFrames, MasterWritesTheDataAndTheSlaveOnlyAcknowledges) {
    EngineRig rig;
    rig.Run(ModeWrite, Frames(Address0110010, 0, {1, 1, 0, 1, 0, 0, 1, 0}));

    EXPECT_EQ(Edges(rig.host.Points(Chart::SdaSlave)),
              (std::vector<Edge>{{349, 0}, {389, 90}, {709, 0}, {749, 90}}));
    // Address 0110010, write 0, the first acknowledge released by the master (349), then
    // the data 11010010, the second acknowledge released, the half slot low and STOP.
    EXPECT_EQ(Edges(rig.host.Points(Chart::SdaMaster)), (std::vector<Edge>{{10, 0},
                                                                           {69, 90},
                                                                           {149, 0},
                                                                           {229, 90},
                                                                           {269, 0},
                                                                           {349, 90},
                                                                           {469, 0},
                                                                           {509, 90},
                                                                           {549, 0},
                                                                           {629, 90},
                                                                           {669, 0},
                                                                           {709, 90},
                                                                           {749, 0},
                                                                           {769, 90}}));
    // The resulting line follows the master with both acknowledges pulled low.
    EXPECT_EQ(Edges(rig.host.Points(Chart::SdaResult)), (std::vector<Edge>{{10, 0},
                                                                           {69, 90},
                                                                           {149, 0},
                                                                           {229, 90},
                                                                           {269, 0},
                                                                           {389, 90},
                                                                           {469, 0},
                                                                           {509, 90},
                                                                           {549, 0},
                                                                           {629, 90},
                                                                           {669, 0},
                                                                           {769, 90}}));
}

TEST(TwoFrames, ReadOfAllZerosHoldsSdaLowFromTheAcknowledgeToTheMastersNack) {
    EngineRig rig;
    rig.Run(ModeRead, Frames(Address0110010, 1, std::vector<int>(8, 0)));

    // The slave acknowledges the address, sends D7 … D0 and lets SDA go for the NACK.
    EXPECT_EQ(Edges(rig.host.Points(Chart::SdaSlave)), (std::vector<Edge>{{349, 0}, {709, 90}}));
    const std::vector<XY>& result = rig.host.Points(Chart::SdaResult);
    EXPECT_EQ(LevelAfter(result, 349), 0);
    const std::vector<Edge> resultEdges = Edges(result);
    const std::vector<Edge> tail(resultEdges.end() - 4, resultEdges.end());
    // The acknowledge and eight zero bits merge into one low stretch from 349 to 709. The read bit
    // just before it is 1, which is why there is a fall at 349. At 709 nobody pulls the line down,
    // and that high level is the master's NACK.
    EXPECT_EQ(tail, (std::vector<Edge>{{349, 0}, {709, 90}, {749, 0}, {769, 90}}));
    // The master releases SDA from its read bit (slot 8) to the half slot before STOP.
    const std::vector<Edge> masterEdges = Edges(rig.host.Points(Chart::SdaMaster));
    // Guards the indexing from the end below.
    ASSERT_GE(masterEdges.size(), 3u);
    // No master edge lies between 309 and 749, so the master leaves the line to the slave through
    // both acknowledge slots and the data.
    EXPECT_EQ(masterEdges[masterEdges.size() - 3], (Edge{309, 90}));
    EXPECT_EQ(masterEdges[masterEdges.size() - 2], (Edge{749, 0}));
    EXPECT_EQ(masterEdges.back(), (Edge{769, 90}));
}

TEST(TwoFrames, ReadOfAllOnesLeavesSdaHighThroughTheMastersNack) {
    EngineRig rig;
    rig.Run(ModeRead, Frames(Address0110010, 1, std::vector<int>(8, 1)));

    EXPECT_EQ(Edges(rig.host.Points(Chart::SdaSlave)), (std::vector<Edge>{{349, 0}, {389, 90}}));
    const std::vector<Edge> resultEdges = Edges(rig.host.Points(Chart::SdaResult));
    const std::vector<Edge> tail(resultEdges.end() - 4, resultEdges.end());
    // With data of all ones the line goes high at 389 as the slave ends its acknowledge, and the
    // NACK at 709 adds no edge because the line is already high. The next fall is the master's
    // half slot at 749.
    EXPECT_EQ(tail, (std::vector<Edge>{{349, 0}, {389, 90}, {749, 0}, {769, 90}}));
}

TEST(TwoFrames, ReadDataReachesTheResultingLineWhateverTheSlaveChartShows) {
    EngineRig rig;
    // Hiding the chart keeps its trace empty, so the resulting line has to get the slave's bits
    // from somewhere other than the drawn points.
    rig.host.SetShown(Chart::SdaSlave, false);
    rig.Run(ModeRead, Frames(Address0110010, 1, {1, 0, 1, 0, 0, 1, 1, 0}));

    EXPECT_TRUE(rig.host.Points(Chart::SdaSlave).empty());
    const std::vector<XY>& result = rig.host.Points(Chart::SdaResult);
    const int data[] = {1, 0, 1, 0, 0, 1, 1, 0};
    for (int k = 10; k <= 17; ++k) {
        SCOPED_TRACE(k);
        // 29 + 40 * (k - 1) is the opening edge of slot k, 389 for the first data bit and 669 for
        // the last. A bit of 1 is drawn at height 90, a bit of 0 at 0.
        EXPECT_EQ(LevelAfter(result, 29 + 40 * (k - 1)), data[k - 10] * 90);
    }
}

TEST(TwoFrames, ReadDataBitOtherThanZeroOrOneLeavesTheSlaveHighAndTheMasterUndrawn) {
    EngineRig rig;
    rig.Run(ModeRead, Frames(Address0110010, 1, {0, 0, 5, 0, 0, 0, 0, 0}));
    // Slot 12 holds samples 470..509: the master side draws nothing there.
    int masterInSlot = 0;
    for (const XY& p : rig.host.Points(Chart::SdaMaster)) {
        // Both bounds are strict because the neighbouring slots have points of their own at 469
        // and 509.
        masterInSlot += p.X > 469 && p.X < 509;
    }
    EXPECT_EQ(masterInSlot, 0);
    // The bits on either side are 0, so a high level at 480 shows that the slave releases the line
    // in this slot and does not carry on the previous level.
    EXPECT_EQ(LevelAfter(rig.host.Points(Chart::SdaSlave), 480), 90);
    EXPECT_EQ(LevelAfter(rig.host.Points(Chart::SdaResult), 480), 90);
}

} // namespace
