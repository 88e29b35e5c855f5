// SPDX-License-Identifier: GPL-3.0-or-later
// What every kind of run says and switches: the narration and the tick of each text, the
// step points, the end of the run, and what each display option hides.
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

using Timed = std::vector<std::pair<int, std::string>>;

// The same text serves the address acknowledge and that of a written byte; only the last
// acknowledge of a read has the text below instead.
const char* const Ack = "Ecriture du bit ACK par le maitre, mise à zéro du bit ACK par l'esclave";
const char* const Nack = "Ecriture du bit NACK par le maitre, SDA laissée à 1 : fin de la lecture";
const char* const Rw = "Ecriture du bit RW par le maitre";
// The display option test also compares with this one, to find the text that goes away with the
// master's chart.
const char* const Stop = "Fin de transmission - BUS au repos";

const std::vector<int> ByteBits = {1, 0, 1, 1, 0, 0, 0, 1};
const std::vector<int> AddressBits = {1, 1, 0, 0, 1, 0, 1, 0};
// Write and read runs share these bits, so the different narration of their second frame comes
// from the mode and not from the data.
const std::vector<int> TwoFrameBits = {0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1};

// The expected list is the whole narration of the run in order, each text with its tick; a
// missing, extra or displaced text fails the comparison.
struct NarrationCase {
    TMode mode;
    std::vector<int> bits;
    Timed expected;
};

// Slot k ends at tick 69 + 40 * (k - 1): the acknowledge in slot 9 is told at 389 and the one in
// slot 18 at 749. The STOP text follows 21 ticks later, at 410 or 770.
TEST(Narration, EveryTextAtTheLastSampleOfItsSlotAndStopAtStopTick) {
    const NarrationCase cases[] = {
        {ModeIdle, {}, {}},
        {ModeStart, {}, {}},
        {ModeByte,
         ByteBits,
         {{69, "Ecriture de D7 par le maitre"},
          {109, "Ecriture de D6 par le maitre"},
          {149, "Ecriture de D5 par le maitre"},
          {189, "Ecriture de D4 par le maitre"},
          {229, "Ecriture de D3 par le maitre"},
          {269, "Ecriture de D2 par le maitre"},
          {309, "Ecriture de D1 par le maitre"},
          {349, "Ecriture de D0 par le maitre"},
          {389, Ack},
          {410, Stop}}},
        {ModeAddress,
         AddressBits,
         {{69, "Ecriture de A6 par le maitre"},
          {109, "Ecriture de A5 par le maitre"},
          {149, "Ecriture de A4 par le maitre"},
          {189, "Ecriture de A3 par le maitre"},
          {229, "Ecriture de A2 par le maitre"},
          {269, "Ecriture de A1 par le maitre"},
          {309, "Ecriture de A0 par le maitre"},
          {349, Rw},
          {389, Ack},
          {410, Stop}}},
        {ModeWrite,
         TwoFrameBits,
         {{69, "Ecriture de A6 par le maitre"},
          {109, "Ecriture de A5 par le maitre"},
          {149, "Ecriture de A4 par le maitre"},
          {189, "Ecriture de A3 par le maitre"},
          {229, "Ecriture de A2 par le maitre"},
          {269, "Ecriture de A1 par le maitre"},
          {309, "Ecriture de A0 par le maitre"},
          {349, Rw},
          {389, Ack},
          {429, "Ecriture de D7 par le maitre"},
          {469, "Ecriture de D6 par le maitre"},
          {509, "Ecriture de D5 par le maitre"},
          {549, "Ecriture de D4 par le maitre"},
          {589, "Ecriture de D3 par le maitre"},
          {629, "Ecriture de D2 par le maitre"},
          {669, "Ecriture de D1 par le maitre"},
          {709, "Ecriture de D0 par le maitre"},
          {749, Ack},
          {770, Stop}}},
        {ModeRead,
         TwoFrameBits,
         {{69, "Ecriture de A6 par le maitre"},
          {109, "Ecriture de A5 par le maitre"},
          {149, "Ecriture de A4 par le maitre"},
          {189, "Ecriture de A3 par le maitre"},
          {229, "Ecriture de A2 par le maitre"},
          {269, "Ecriture de A1 par le maitre"},
          {309, "Ecriture de A0 par le maitre"},
          {349, Rw},
          {389, Ack},
          {429, "Ecriture de D7 par l'esclave"},
          {469, "Ecriture de D6 par l'esclave"},
          {509, "Ecriture de D5 par l'esclave"},
          {549, "Ecriture de D4 par l'esclave"},
          {589, "Ecriture de D3 par l'esclave"},
          {629, "Ecriture de D2 par l'esclave"},
          {669, "Ecriture de D1 par l'esclave"},
          {709, "Ecriture de D0 par l'esclave"},
          {749, Nack},
          {770, Stop}}},
    };
    for (const NarrationCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EngineRig rig;
        rig.Run(c.mode, c.bits);
        EXPECT_EQ(rig.host.TimedStatusTexts(), c.expected);
    }
}

// The 29 is the stop after the START condition, ahead of slot 1. SlotEnds(9) gives 29, 69, 109 and
// so on up to 389, ten ticks in all; SlotEnds(18) goes on to 749.
std::vector<int> SlotEnds(int lastSlot) {
    std::vector<int> ticks{29};
    for (int k = 1; k <= lastSlot; ++k) {
        ticks.push_back(69 + 40 * (k - 1));
    }
    return ticks;
}

// A START alone has no stops, since its run is over at tick 21, before the first possible stop at
// 29.
struct StepCase {
    TMode mode;
    std::vector<int> stops; // then the end of the run
    int endTick;
};

TEST(StepByStep, StopsAfterStartAndAfterEveryWholeSlot) {
    const StepCase cases[] = {
        {ModeStart, {}, 21},
        {ModeByte, SlotEnds(9), 421},
        {ModeAddress, SlotEnds(9), 421},
        {ModeWrite, SlotEnds(18), 780},
        {ModeRead, SlotEnds(18), 780},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EngineRig rig;
        rig.host.SetStepByStep(true);
        rig.Start(c.mode, TwoFrameBits);
        // Drops what Start recorded. The loop below accepts no switching on of the clock, so the
        // one that begins the run must not be in the log.
        rig.host.ForgetCalls();
        RunClock(rig.engine, rig.host, true);

        std::vector<int> clockOff;
        for (const RecordedCall& call : rig.host.Calls()) {
            if (call.Kind == CallKind::SetTimerEnabled && call.SwitchedTimer == Timer::Clock) {
                // The run goes on after each stop, yet the clock going on again must not show up
                // as a recorded switch; only the engine's switching off is expected here.
                EXPECT_FALSE(call.Enabled);
                clockOff.push_back(call.Tick);
            }
        }
        // The end of the run switches the clock off just as a step stop does, so its tick closes
        // the same list.
        std::vector<int> expected = c.stops;
        expected.push_back(c.endTick);
        EXPECT_EQ(clockOff, expected);
    }
}

// The switches of the run's last tick, in order.
std::vector<std::string> EndOfRunSwitches(const EngineRig& rig) {
    // Both name tables are indexed by the enum's integer value, so their order has to follow the
    // values of the enums.
    const char* const controls[] = {"Pause", "StepButton", "StepCheck"};
    const char* const timers[] = {"Clock", "Annotations"};
    std::vector<std::string> out;
    for (const RecordedCall& c : rig.host.Calls()) {
        // The counter has already moved past the last sample when the run is over. A one-frame run
        // ends at tick 421 and leaves Tick at 422, so its closing calls carry Tick - 1.
        if (c.Tick != rig.state.Tick - 1) {
            continue;
        }
        const char* const state = c.Enabled ? " on" : " off";
        if (c.Kind == CallKind::SetControlEnabled) {
            out.push_back(controls[int(c.Switched)] + std::string(state));
        } else if (c.Kind == CallKind::SetTimerEnabled) {
            out.push_back(timers[int(c.SwitchedTimer)] + std::string(state));
        } else if (c.Kind == CallKind::UnlockCommands) {
            out.push_back("Unlock");
        } else if (c.Kind == CallKind::ProcessPendingEvents) {
            out.push_back("Events");
        }
    }
    return out;
}

struct EndCase {
    TMode mode;
    bool stepByStep;
    std::vector<std::string> expected;
};

// Step mode first gives back the pause button, then a run with frames switches it off, so the
// later switch decides. A START alone writes no labels, so it does not start the annotation timer
// and leaves the pause button as it is.
TEST(EndOfRun, RestoresControlsInOrder) {
    const EndCase cases[] = {
        {ModeStart, false, {"StepCheck on", "Clock off", "Unlock", "Events"}},
        {ModeStart,
         true,
         {"StepButton off", "Pause on", "StepCheck on", "Clock off", "Unlock", "Events"}},
        {ModeByte,
         false,
         {"StepCheck on", "Clock off", "Pause off", "Annotations on", "Unlock", "Events"}},
        {ModeAddress,
         true,
         {"StepButton off", "Pause on", "StepCheck on", "Clock off", "Pause off", "Annotations on",
          "Unlock", "Events"}},
        // No event processing after the two-frame end of run.
        {ModeWrite, false, {"StepCheck on", "Clock off", "Pause off", "Annotations on", "Unlock"}},
        {ModeRead,
         true,
         {"StepButton off", "Pause on", "StepCheck on", "Clock off", "Pause off", "Annotations on",
          "Unlock"}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SCOPED_TRACE(c.stepByStep);
        EngineRig rig;
        rig.host.SetStepByStep(c.stepByStep);
        rig.Run(c.mode, TwoFrameBits);
        EXPECT_EQ(EndOfRunSwitches(rig), c.expected);
        // Counted over the whole run, not just its last tick: an earlier unlock would let a
        // command in while the run is still drawing.
        EXPECT_EQ(rig.host.Count(CallKind::UnlockCommands), 1);
    }
}

// The clock switched on again once a run is over (its end reached, or replaced by a
// command) draws nothing more and repeats none of the end of run: it only goes off.
TEST(EndOfRun, AClockSwitchedOnAfterTheRunDrawsNothing) {
    for (TMode mode : {ModeIdle, ModeStart, ModeByte, ModeAddress, ModeWrite, ModeRead}) {
        for (bool ended : {true, false}) {
            SCOPED_TRACE(int(mode));
            SCOPED_TRACE(ended ? "after its end" : "after StopRun");
            EngineRig rig;
            if (ended) {
                rig.Run(mode, TwoFrameBits);
            } else {
                rig.Start(mode, TwoFrameBits);
                // Five ticks fall well before the end of even the START run at 21, so StopRun
                // interrupts it halfway.
                rig.RunUntil(5);
                rig.engine.StopRun();
            }
            EXPECT_FALSE(rig.engine.RunGoingOn());
            // Both values are taken before the timer is forced on. Forcing it leaves no entry in
            // the log, which is why exactly one more call is expected after the tick.
            const int tick = rig.state.Tick;
            const std::size_t calls = rig.host.Calls().size();

            rig.host.ForceTimer(Timer::Clock, true);
            rig.engine.ClockTick();
            EXPECT_EQ(rig.state.Tick, tick);
            EXPECT_FALSE(rig.host.IsTimerEnabled(Timer::Clock));
            ASSERT_EQ(rig.host.Calls().size(), calls + 1); // the clock going off, alone
            EXPECT_EQ(rig.host.Calls().back().Kind, CallKind::SetTimerEnabled);

            rig.engine.StartAnimation(); // a new run draws again
            EXPECT_TRUE(rig.engine.RunGoingOn());
            rig.engine.ClockTick();
            // The count restarts from zero: after a finished one-frame run, Tick goes from 422 to
            // 1 here, not to 423.
            EXPECT_EQ(rig.state.Tick, 1);
        }
    }
}

TEST(DisplayOptions, EachHidesItsOwnChartAndNothingElse) {
    const Chart optional[] = {Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult};
    for (TMode mode : {ModeIdle, ModeStart, ModeByte, ModeAddress, ModeWrite, ModeRead}) {
        // The reference run with nothing hidden, made once for each mode; every run with a hidden
        // chart is compared with it.
        EngineRig shownRig;
        shownRig.Run(mode, TwoFrameBits);
        for (Chart hidden : optional) {
            SCOPED_TRACE(int(mode));
            SCOPED_TRACE(int(hidden));
            EngineRig rig;
            rig.host.SetShown(hidden, false);
            rig.Run(mode, TwoFrameBits);

            EXPECT_EQ(rig.host.Count(CallKind::PlotPoint, hidden), 0);
            EXPECT_EQ(rig.host.Count(CallKind::WriteText, hidden), 0);
            for (Chart chart : {Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult}) {
                if (chart != hidden) {
                    EXPECT_EQ(rig.host.Points(chart), shownRig.host.Points(chart));
                    EXPECT_EQ(rig.host.Texts(chart).size(), shownRig.host.Texts(chart).size());
                }
            }
            // Only the master chart's option carries a text: the STOP one.
            Timed expected = shownRig.host.TimedStatusTexts();
            // Idle and START runs have no narration, and back() must not be called on an empty
            // list.
            if (hidden == Chart::SdaMaster && !expected.empty()) {
                // Makes sure that the text taken off is the STOP one, so a change in the order of
                // the narration cannot drop another text unnoticed.
                ASSERT_EQ(expected.back().second, Stop);
                expected.pop_back();
            }
            EXPECT_EQ(rig.host.TimedStatusTexts(), expected);
            // Hiding a chart must not shorten or lengthen the run. The comparison of the closing
            // switches depends on this too, as it selects them by the last tick.
            EXPECT_EQ(rig.state.Tick, shownRig.state.Tick);
            EXPECT_EQ(EndOfRunSwitches(rig), EndOfRunSwitches(shownRig));
        }
    }
}

} // namespace
