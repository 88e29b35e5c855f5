// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks never nest: a clock event delivered while a tick processes window events is held
// back and run right after it, if the clock is still on, so every sample is drawn once.
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

// Calls ClockTick again from the fake host's callbacks, that is from inside a running tick, and
// checks that the drawing does not change. The first test compares such a run with an undisturbed
// one for each mode, with and without step by step. The others stop at one sample to see whether
// the held-back tick runs or is dropped, and restart a run from within the last tick of another.
const std::vector<int> Bits16 = {1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1};

void ExpectSameDrawing(const EngineRig& a, const EngineRig& b) {
    for (Chart chart : {Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
        EXPECT_EQ(a.host.Points(chart), b.host.Points(chart));
        // Chart texts are compared by number only, while points and status texts are compared by
        // content.
        EXPECT_EQ(a.host.Texts(chart).size(), b.host.Texts(chart).size());
    }
    EXPECT_EQ(a.host.TimedStatusTexts(), b.host.TimedStatusTexts());
    EXPECT_EQ(a.state.Tick, b.state.Tick);
}

TEST(TickGuard, ClockEventsDuringTheStatusLineRunAfterTheTick) {
    for (TMode mode : {ModeByte, ModeAddress, ModeWrite, ModeRead}) {
        for (bool stepByStep : {false, true}) {
            SCOPED_TRACE(int(mode));
            SCOPED_TRACE(stepByStep);
            EngineRig plain;
            plain.host.SetStepByStep(stepByStep);
            plain.Run(mode, Bits16);

            EngineRig rig;
            rig.host.SetStepByStep(stepByStep);
            int delivered = 0;
            rig.host.OnShowLineState = [&](const std::string&) {
                ++delivered;
                rig.engine.ClockTick();
            };
            rig.host.OnProcessPendingEvents = [&] { rig.engine.ClockTick(); };
            rig.Run(mode, Bits16);

            // Without at least one delivery the disturbed run would equal the plain one trivially
            // and the test would prove nothing.
            EXPECT_GT(delivered, 0);
            EXPECT_EQ(rig.engine.MaxTickDepth(), 1);
            ExpectSameDrawing(rig, plain);
            // The clock must also be switched at the same ticks, so in step by step a held-back
            // event may not run past a step point.
            EXPECT_EQ(rig.host.TicksOf(CallKind::SetTimerEnabled),
                      plain.host.TicksOf(CallKind::SetTimerEnabled));
        }
    }
}

TEST(TickGuard, HeldBackTickRunsBeforeTheOuterCallReturns) {
    EngineRig rig;
    rig.host.OnShowLineState = [&](const std::string&) { rig.engine.ClockTick(); };
    rig.Start(ModeByte, Bits16);
    rig.RunUntil(69);
    rig.engine.ClockTick(); // narrates D7, during which the clock delivers sample 70
    // Sample 69 and the held-back 70 both ran inside the single call above, so the counter has
    // advanced twice.
    EXPECT_EQ(rig.state.Tick, 71);
    EXPECT_EQ(rig.host.Points(Chart::Scl).back().X, 70);
}

TEST(TickGuard, HeldBackTickIsDroppedWhenTheTickStoppedTheClock) {
    EngineRig rig;
    rig.host.OnShowLineState = [&](const std::string&) { rig.engine.ClockTick(); };
    rig.Start(ModeByte, Bits16);
    rig.RunUntil(69);
    // Step by step is switched on only here, so the run reaches 69 without halting at earlier step
    // points.
    rig.host.SetStepByStep(true);
    rig.engine.ClockTick(); // the step point at 69 stops the clock before the narration
    EXPECT_EQ(rig.state.Tick, 70);
    EXPECT_FALSE(rig.host.IsTimerEnabled(Timer::Clock));
}

TEST(TickGuard, RunRestartedInsideTheLastTickStartsAtSampleZero) {
    for (bool clockEventPending : {false, true}) {
        SCOPED_TRACE(clockEventPending);
        EngineRig rig;
        rig.Start(ModeStart);
        // "Bus au repos" clicked just before the end: handled in the end-of-run events.
        rig.host.OnProcessPendingEvents = [&] {
            rig.host.OnProcessPendingEvents = nullptr;
            rig.Start(ModeIdle);
            // This call comes from inside the old run's last tick but is meant for the new run, so
            // it has to wait until that tick has finished.
            if (clockEventPending) {
                rig.engine.ClockTick();
            }
        };
        RunClock(rig.engine, rig.host);

        EXPECT_EQ(rig.host.Points(Chart::Scl), (std::vector<XY>{{0, 90},
                                                                {1, 90},
                                                                {2, 90},
                                                                {3, 90},
                                                                {4, 90},
                                                                {5, 90},
                                                                {6, 90},
                                                                {7, 90},
                                                                {8, 90},
                                                                {9, 90},
                                                                {10, 90}}));
        // Same count as an idle run started normally. If the old tick still advanced the counter
        // after the restart, the new run would begin at sample 1 and miss the point at 0.
        EXPECT_EQ(rig.state.Tick, 12);
        EXPECT_EQ(rig.engine.MaxTickDepth(), 1);
    }
}

} // namespace
