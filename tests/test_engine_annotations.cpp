// SPDX-License-Identifier: GPL-3.0-or-later
// The "ACK" and "RW" labels: where and how the tick writes them, what the one-shot redraw
// writes again, and that a redraw never writes labels the current run has not placed.
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// (chart, x, word) of every label written, in order.
using Label = std::tuple<Chart, int, std::string>;

std::vector<Label> LabelsWritten(const FakeEngineHost& host, std::size_t fromCall = 0) {
    std::vector<Label> out;
    for (std::size_t i = fromCall; i < host.Calls().size(); ++i) {
        const RecordedCall& c = host.Calls()[i];
        if (c.Kind == CallKind::WriteText) {
            out.emplace_back(c.OnChart, c.TextX, c.Text);
        }
    }
    return out;
}

// Redraws and returns what the redraw wrote.
std::vector<Label> Redraw(EngineRig& rig) {
    const std::size_t before = rig.host.Calls().size();
    rig.engine.RedrawAnnotations();
    return LabelsWritten(rig.host, before);
}

constexpr Chart M = Chart::SdaMaster;
constexpr Chart E = Chart::SdaSlave;

const std::vector<int> Bits16 = {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0};

struct TickLabelsCase {
    TMode mode;
    int sizePt;
    std::vector<std::pair<int, Label>> expected; // with the tick that writes each
};

TEST(Annotations, TheTickWritesEachLabelAtTheEndOfItsSlot) {
    const TickLabelsCase cases[] = {
        {ModeByte, 12, {{389, {M, 490, "ACK"}}, {389, {E, 490, "ACK"}}}},
        {ModeAddress,
         12,
         {{349, {M, 436, "RW"}},
          {349, {E, 436, "RW"}},
          {389, {M, 490, "ACK"}},
          {389, {E, 490, "ACK"}}}},
        {ModeWrite,
         10,
         {{349, {M, 240, "RW"}},
          {349, {E, 240, "RW"}},
          {389, {M, 268, "ACK"}},
          {389, {E, 268, "ACK"}},
          {749, {M, 268, "ACK"}},
          {749, {M, 538, "ACK"}},
          {749, {E, 268, "ACK"}},
          {749, {E, 538, "ACK"}}}},
        {ModeRead,
         10,
         {{349, {M, 240, "RW"}},
          {349, {E, 240, "RW"}},
          {389, {M, 268, "ACK"}},
          {389, {E, 268, "ACK"}},
          {749, {M, 268, "ACK"}},
          {749, {M, 526, "NACK"}},
          {749, {E, 268, "ACK"}}}},
    };
    for (const TickLabelsCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EngineRig rig;
        rig.Run(c.mode, Bits16);
        std::vector<std::pair<int, Label>> written;
        for (const RecordedCall& call : rig.host.Calls()) {
            if (call.Kind == CallKind::WriteText) {
                written.push_back({call.Tick, {call.OnChart, call.TextX, call.Text}});
                EXPECT_EQ(call.TextY, 48); // Round(97 / 2): ties go to even
                EXPECT_EQ(call.Style, (TextStyle{"Arial", c.sizePt, 0xFF0000, true}));
            }
        }
        EXPECT_EQ(written, c.expected);
    }
}

TEST(Annotations, NoLabelInShortRuns) {
    for (TMode mode : {ModeIdle, ModeStart}) {
        EngineRig rig;
        rig.Run(mode);
        rig.engine.RedrawAnnotations();
        EXPECT_EQ(rig.host.Count(CallKind::WriteText), 0);
    }
}

struct RedrawCase {
    TMode mode;
    std::vector<Label> expected;
};

TEST(AnnotationRedraw, AfterARunWritesAllItsLabelsThenStops) {
    const RedrawCase cases[] = {
        {ModeByte, {{E, 490, "ACK"}, {M, 490, "ACK"}}},
        {ModeAddress, {{E, 490, "ACK"}, {M, 490, "ACK"}, {M, 436, "RW"}, {E, 436, "RW"}}},
        {ModeWrite,
         {{E, 268, "ACK"},
          {E, 538, "ACK"},
          {M, 268, "ACK"},
          {M, 538, "ACK"},
          {M, 240, "RW"},
          {E, 240, "RW"}}},
        // The master's NACK: nobody acknowledges, the slave's chart has no second label.
        {ModeRead,
         {{E, 268, "ACK"}, {M, 268, "ACK"}, {M, 526, "NACK"}, {M, 240, "RW"}, {E, 240, "RW"}}},
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EngineRig rig;
        rig.Run(c.mode, Bits16);
        rig.host.SetTimerEnabled(Timer::Annotations, true);
        EXPECT_EQ(Redraw(rig), c.expected);
        EXPECT_FALSE(rig.host.IsTimerEnabled(Timer::Annotations));
    }
}

TEST(AnnotationRedraw, EachDisplayOptionHidesOnlyItsOwnChartsLabels) {
    for (Chart hidden : {M, E}) {
        SCOPED_TRACE(int(hidden));
        EngineRig rig;
        rig.host.SetShown(hidden, false);
        rig.Run(ModeWrite, Bits16);
        const Chart shown = hidden == M ? E : M;
        for (const Label& label : Redraw(rig)) {
            EXPECT_EQ(std::get<0>(label), shown);
        }
        EXPECT_EQ(rig.host.Texts(shown).size(), 7u); // 4 by the tick, 3 by the redraw
        EXPECT_TRUE(rig.host.Texts(hidden).empty());
    }
}

TEST(AnnotationRedraw, BeforeTheFirstRunWritesNothing) {
    EngineRig rig;
    rig.state.Mode = ModeAddress;
    rig.state.BitCount = 9;
    rig.state.BitIndex = 16;
    EXPECT_TRUE(Redraw(rig).empty());
}

struct DuringRunCase {
    int completedTicks; // the redraw comes before the tick of this sample
    std::vector<Label> expected;
};

TEST(AnnotationRedraw, DuringARunWritesOnlyTheLabelsItHasPlaced) {
    // A one-frame run first leaves RwX 448, AckX 502 behind; in the two-frame run that
    // follows, those would stand at 442/494 over the new waveform.
    const DuringRunCase cases[] = {
        {0, {}},
        {349, {}}, // slot 8 not finished yet
        {350, {{M, 240, "RW"}, {E, 240, "RW"}}},
        {390, {{E, 268, "ACK"}, {M, 268, "ACK"}, {M, 240, "RW"}, {E, 240, "RW"}}},
        // BitIndex is past 15 but the second acknowledge has not been drawn.
        {700, {{E, 268, "ACK"}, {M, 268, "ACK"}, {M, 240, "RW"}, {E, 240, "RW"}}},
        {750,
         {{E, 268, "ACK"},
          {E, 538, "ACK"},
          {M, 268, "ACK"},
          {M, 538, "ACK"},
          {M, 240, "RW"},
          {E, 240, "RW"}}},
    };
    for (const DuringRunCase& c : cases) {
        SCOPED_TRACE(c.completedTicks);
        EngineRig rig;
        rig.Run(ModeAddress, Bits16);
        rig.Start(ModeWrite, Bits16);
        rig.RunUntil(c.completedTicks);
        EXPECT_EQ(Redraw(rig), c.expected);
    }
}

TEST(AnnotationOperations, SecondAcknowledgeOnlyPastSlot15AndYFromTheChartHeight) {
    EngineRig rig;
    rig.state.BitCount = 18;
    rig.state.AckX = 100;
    rig.state.Ack2X = 300;
    rig.state.RwX = 50;
    ChartGeometry g = DesignedGeometry(20);
    g.Height = 3; // Round(1.5) = 2
    rig.host.SetGeometry(M, g);

    rig.state.BitIndex = 15;
    rig.engine.ShowMasterAck();
    rig.state.BitIndex = 16;
    rig.engine.ShowMasterAck();
    rig.engine.ShowSlaveRw();
    rig.engine.ShowMasterRw();
    EXPECT_EQ(LabelsWritten(rig.host),
              (std::vector<Label>{
                  {M, 92, "ACK"}, {M, 92, "ACK"}, {M, 292, "ACK"}, {E, 44, "RW"}, {M, 44, "RW"}}));
    const std::vector<WrittenText> master = rig.host.Texts(M);
    EXPECT_EQ(master.front().Y, 2);
    EXPECT_EQ(rig.host.Texts(E).front().Y, 48);
}

} // namespace
