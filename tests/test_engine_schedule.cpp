// SPDX-License-Identifier: GPL-3.0-or-later
// Schedule values of a run: the rounding of each quotient, the slot arithmetic and the
// label position rule.
#include "engine/Schedule.h"
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

struct PeriodCase {
    int period;
    int half, startEdge, firstSlot;
};

TEST(Schedule, QuotientsRoundOnceToEven) {
    // Ties go to the even neighbour, and the first slot rounds the sum of two quotients:
    // with P = 6, Round(3 + 1.5) = 4 where Round(3) + Round(1.5) would give 5.
    const PeriodCase cases[] = {
        {40, 20, 10, 30}, {6, 3, 2, 4}, {10, 5, 2, 8}, {2, 1, 0, 2}, {14, 7, 4, 10},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(schedule::HalfPeriod(c.period), c.half);
        EXPECT_EQ(schedule::StartEdge(c.period), c.startEdge);
        EXPECT_EQ(schedule::FirstSlot(c.period), c.firstSlot);
    }
}

TEST(Schedule, EndsOfOneAndTwoFrames) {
    EXPECT_EQ(schedule::StopTick(40, 9), 410);
    EXPECT_EQ(schedule::StopTick(40, 18), 770);
    EXPECT_EQ(schedule::ClockEnd(40, 9), 420);
    EXPECT_EQ(schedule::ClockEnd(40, 18), 780);
    EXPECT_EQ(schedule::ClockEnd(40, 0), 60);
}

struct SlotCase {
    int tick, bitCount;
    int slot, sample, plotX;
};

TEST(Schedule, SlotsAndPlotX) {
    // slot and sample only hold inside the bit slots; PlotX is defined everywhere.
    const SlotCase cases[] = {
        {29, 9, 0, 0, 29},    // before slot 1: drawn where it is
        {30, 9, 1, 0, 29},    // first sample of slot 1: one unit left, an edge at 29
        {31, 9, 1, 1, 31},    //
        {69, 9, 1, 39, 69},   // last sample of slot 1
        {70, 9, 2, 0, 69},    //
        {349, 9, 8, 39, 349}, //
        {350, 9, 9, 0, 349},  // acknowledge slot
        {390, 9, 10, 0, 389}, // half slot before STOP
        {409, 9, 10, 19, 409},  {410, 9, 0, 0, 410}, // STOP: outside the slots again
        {709, 18, 17, 39, 709}, {750, 18, 19, 0, 749}, {770, 18, 0, 0, 770},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.tick);
        const bool inSlots = c.slot > 0;
        if (inSlots) {
            EXPECT_EQ(schedule::SlotIndex(c.tick, 40), c.slot);
            EXPECT_EQ(schedule::SlotSample(c.tick, 40), c.sample);
        }
        EXPECT_EQ(schedule::PlotX(c.tick, 40, c.bitCount), c.plotX);
    }
}

struct AnnotationCase {
    int x, nbXDiv, expected;
};

TEST(Schedule, AnnotationXOnTheSlaveChartAsDesigned) {
    const AnnotationCase cases[] = {
        {309, 11, 448}, // RW, one frame
        {349, 11, 502}, // ACK, one frame
        {309, 20, 246}, // RW, two frames
        {349, 20, 276}, // first ACK, two frames
        {709, 20, 546}, // second ACK
    };
    for (const AnnotationCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(schedule::AnnotationX(c.x, 40, DesignedGeometry(c.nbXDiv)), c.expected);
    }
}

TEST(Schedule, AnnotationXIsZeroWithoutDataSpan) {
    ChartGeometry noDivisions = DesignedGeometry(0);
    ChartGeometry noScale = DesignedGeometry(11);
    noScale.EchX = 0;
    EXPECT_EQ(schedule::AnnotationX(309, 40, noDivisions), 0);
    EXPECT_EQ(schedule::AnnotationX(309, 40, noScale), 0);
}

} // namespace
