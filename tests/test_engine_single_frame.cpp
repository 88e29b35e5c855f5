// SPDX-License-Identifier: GPL-3.0-or-later
// Run start and the waveforms of the short sequences: bus idle, START alone and one frame.
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

// Drives the engine through an EngineRig and reads back what the fake host recorded: the calls in
// order, the points of each chart and the tick at which each call came. Run takes a sequence
// through to its end, while Start with RunUntil and ClockTick stops at a chosen sample to look at
// the state in between. state.Tick names the next sample to draw, so after a run it stands one
// past the last sample handled. Waveforms are compared either point by point or through Edges,
// which reduces a trace to its level changes.
std::vector<XY> HighFrom0To(int last) {
    std::vector<XY> out;
    for (int x = 0; x <= last; ++x) {
        out.push_back({double(x), 90});
    }
    return out;
}

TEST(RunStart, ClearsTheFourSignalTracesThenStartsTheClock) {
    EngineRig rig;
    rig.state.Tick = 55;
    rig.state.SclHigh = 1;
    rig.state.BitIndex = 7;
    rig.state.RwX = 436;
    rig.engine.StartAnimation();

    const std::vector<RecordedCall>& calls = rig.host.Calls();
    // The count is asserted, not just expected, because the lines below index up to calls[4]. It
    // also pins the order: the traces are emptied before the clock is switched on.
    ASSERT_EQ(calls.size(), 5u);
    const Chart cleared[] = {Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].Kind, CallKind::ClearTrace);
        EXPECT_EQ(calls[i].OnChart, cleared[i]);
    }
    EXPECT_EQ(calls[4].Kind, CallKind::SetTimerEnabled);
    EXPECT_EQ(calls[4].SwitchedTimer, Timer::Clock);
    EXPECT_TRUE(calls[4].Enabled);
    EXPECT_EQ(rig.state.Tick, 0);
    EXPECT_EQ(rig.state.SclHigh, 0);
    EXPECT_EQ(rig.state.BitIndex, 0);
    EXPECT_EQ(rig.state.RwX, 436); // kept until the new run recomputes it
}

TEST(RunStart, RestartDuringARunDrawsSampleZeroNext) {
    EngineRig rig;
    rig.host.AddPoint(Chart::DataLane, 29, 90);
    rig.Start(ModeByte, {1, 0, 1, 1, 0, 0, 0, 1});
    rig.RunUntil(100);
    rig.engine.StartAnimation();
    // A second start with no tick in between must leave the same state as one: empty traces, Tick
    // at 0 and the clock on.
    rig.engine.StartAnimation();

    EXPECT_EQ(rig.state.Tick, 0);
    EXPECT_TRUE(rig.host.Points(Chart::Scl).empty());
    EXPECT_TRUE(rig.host.Points(Chart::SdaResult).empty());
    EXPECT_EQ(rig.host.Points(Chart::DataLane).size(), 1u); // the lane is not touched
    EXPECT_TRUE(rig.host.IsTimerEnabled(Timer::Clock));
    rig.engine.ClockTick();
    EXPECT_EQ(rig.host.Points(Chart::Scl), (std::vector<XY>{{0, 90}}));
}

TEST(RunStart, ClearBitsZeroesEveryEntry) {
    EngineRig rig;
    rig.state.Bits.fill(1);
    rig.engine.ClearBits();
    for (int bit : rig.state.Bits) {
        EXPECT_EQ(bit, 0);
    }
}

TEST(BusIdle, DrawsElevenHighSamplesAndStopsWithoutEndOfRun) {
    EngineRig rig;
    rig.Run(ModeIdle);

    EXPECT_EQ(rig.host.Points(Chart::Scl), HighFrom0To(10));
    EXPECT_EQ(rig.host.Points(Chart::SdaMaster), HighFrom0To(10));
    EXPECT_TRUE(rig.host.Points(Chart::SdaSlave).empty());
    EXPECT_TRUE(rig.host.Points(Chart::SdaResult).empty());
    // Samples 0 to 10 are drawn. Tick 11 draws nothing and only switches the clock off, and the
    // counter still advances past it, which gives 12.
    EXPECT_EQ(rig.state.Tick, 12);
    EXPECT_FALSE(rig.host.IsTimerEnabled(Timer::Clock));
    EXPECT_EQ(rig.host.TicksOf(CallKind::SetTimerEnabled), (std::vector<int>{0, 11}));
    EXPECT_EQ(rig.host.Count(CallKind::SetControlEnabled), 0);
    EXPECT_EQ(rig.host.Count(CallKind::UnlockCommands), 0);
    EXPECT_EQ(rig.host.Count(CallKind::ProcessPendingEvents), 0);
    EXPECT_TRUE(rig.host.StatusTexts().empty());
}

TEST(StartAlone, SdaFallsUnderAHighClockAndTheRunEndsAtSample21) {
    for (bool stepByStep : {false, true}) {
        SCOPED_TRACE(stepByStep);
        EngineRig rig;
        rig.host.SetStepByStep(stepByStep);
        rig.Run(ModeStart);

        EXPECT_EQ(rig.host.Points(Chart::Scl), HighFrom0To(21));
        const std::vector<XY>& master = rig.host.Points(Chart::SdaMaster);
        EXPECT_EQ(Edges(master), (std::vector<Edge>{{10, 0}}));
        EXPECT_EQ(master.back(), (XY{21, 0}));
        // Samples 0 to 21 give 22 points, and the vertical edge at 10 needs one more to hold both
        // levels at the same x.
        EXPECT_EQ(master.size(), 23u);
        EXPECT_TRUE(rig.host.Points(Chart::SdaSlave).empty());
        EXPECT_TRUE(rig.host.Points(Chart::SdaResult).empty());
        EXPECT_EQ(rig.state.Tick, 22);
        // The end of the run comes before the first step point: the clock stops once.
        EXPECT_EQ(rig.host.TicksOf(CallKind::UnlockCommands), (std::vector<int>{21}));
        EXPECT_EQ(rig.host.TicksOf(CallKind::SetTimerEnabled), (std::vector<int>{0, 21}));
    }
}

// The whole frame is played in SetUp, so the tests only read the finished traces. GoogleTest
// builds a new fixture for each test, so nothing carries over from one to the next.
class OneFrame : public ::testing::Test {
protected:
    // Address 1011001, read/write 1.
    void SetUp() override { rig.Run(ModeAddress, {1, 0, 1, 1, 0, 0, 1, 1}); }
    EngineRig rig;
};

TEST_F(OneFrame, AllFourChartsStartHighAtSampleZero) {
    for (Chart chart : {Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
        EXPECT_EQ(rig.host.Points(chart).front(), (XY{0, 90}));
    }
}

TEST_F(OneFrame, SdaEdgesAreVerticalAtTheSlotBoundaries) {
    // START at 10, the bits from 29 on (no edge between equal bits), the acknowledge pulled
    // low on the resulting line only, the half slot low, STOP at 409.
    EXPECT_EQ(
        Edges(rig.host.Points(Chart::SdaMaster)),
        (std::vector<Edge>{
            {10, 0}, {29, 90}, {69, 0}, {109, 90}, {189, 0}, {269, 90}, {389, 0}, {409, 90}}));
    // The resulting line is low when either side is low. At 389 the slave lets go just as the
    // master pulls low for the half slot, so the line shows no edge there and rises only at 409.
    EXPECT_EQ(
        Edges(rig.host.Points(Chart::SdaResult)),
        (std::vector<Edge>{
            {10, 0}, {29, 90}, {69, 0}, {109, 90}, {189, 0}, {269, 90}, {349, 0}, {409, 90}}));
    EXPECT_EQ(Edges(rig.host.Points(Chart::SdaSlave)), (std::vector<Edge>{{349, 0}, {389, 90}}));
}

TEST_F(OneFrame, ClockPulsesOncePerSlotAndEndsHigh) {
    std::vector<Edge> expected{{21, 0}};
    // Slot k begins at sample 30 + 40 * (k - 1); the clock rises 11 samples later and falls 20
    // after that. Slot 9 gives 361 and 381. The rise at 401 has no fall after it, so the clock is
    // already high when SDA rises at 409 for STOP.
    for (int k = 1; k <= 9; ++k) {
        expected.push_back({41.0 + 40 * (k - 1), 90});
        expected.push_back({61.0 + 40 * (k - 1), 0});
    }
    expected.push_back({401, 90});
    const std::vector<XY>& scl = rig.host.Points(Chart::Scl);
    EXPECT_EQ(Edges(scl), expected);
    EXPECT_EQ(scl.back(), (XY{419, 90}));
}

TEST_F(OneFrame, EndsTwoUnitsPastTheLastClockPoint) {
    EXPECT_EQ(rig.state.Tick, 422);
    // Index 10 is the half slot before STOP, samples 390 to 409, which follows the eight bits and
    // the acknowledge.
    EXPECT_EQ(rig.state.BitIndex, 10);
    for (Chart chart : {Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
        EXPECT_EQ(rig.host.Points(chart).back(), (XY{421, 90}));
    }
    EXPECT_EQ(rig.host.TicksOf(CallKind::UnlockCommands), (std::vector<int>{421}));
}

TEST(OneFrameSchedule, LabelPositionsAreSetAtTheEndsOfSlots7And8) {
    EngineRig rig;
    rig.state.RwX = -1;
    rig.state.AckX = -1;
    rig.Start(ModeAddress, {0, 1, 0, 1, 0, 1, 0, 1});
    // RunUntil(309) leaves sample 309 still to be drawn, so the -1 set above must survive until
    // the next tick. Slot 7 covers 270 to 309 and slot 8 covers 310 to 349.
    rig.RunUntil(309);
    EXPECT_EQ(rig.state.RwX, -1);
    rig.engine.ClockTick();
    EXPECT_EQ(rig.state.RwX, 448);
    rig.RunUntil(349);
    EXPECT_EQ(rig.state.AckX, -1);
    rig.engine.ClockTick();
    EXPECT_EQ(rig.state.AckX, 502);
}

TEST(OneFrameSchedule, AByteSetsTheAcknowledgePositionButNotTheReadWriteOne) {
    EngineRig rig;
    rig.state.RwX = 246; // from an earlier two-frame run
    rig.Run(ModeByte, {1, 0, 1, 1, 0, 0, 0, 1});
    // A one-frame run that did set the position would have left 448 here, so 246 shows that it was
    // not written.
    EXPECT_EQ(rig.state.RwX, 246);
    EXPECT_EQ(rig.state.AckX, 502);
}

TEST(OneFrameSchedule, ABitOtherThanZeroOrOneDrawsNothingOnTheMasterSide) {
    EngineRig rig;
    rig.Run(ModeByte, {1, 0, 5, 1, 0, 0, 0, 1});
    // Slot 3 holds samples 110..149: only the neighbouring slots' points at 109 and 149.
    for (Chart chart : {Chart::SdaMaster, Chart::SdaResult}) {
        int inSlot3 = 0;
        for (const XY& p : rig.host.Points(chart)) {
            inSlot3 += p.X >= 109 && p.X <= 149;
        }
        // The last sample of slot 2 is drawn at 109, and the first sample of slot 4, 150, is drawn
        // one unit left at 149. Any third point would come from slot 3 itself.
        EXPECT_EQ(inSlot3, 2);
    }
    EXPECT_EQ(LevelAfter(rig.host.Points(Chart::SdaSlave), 130), 90);
}

} // namespace
