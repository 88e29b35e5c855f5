// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a trace: edges kept in order and without repeats, levels looked up at any
// time, and the wired AND of several drivers with unknown levels.
#include "bus/Trace.h"

#include <gtest/gtest.h>
#include <random>

using namespace bus;

namespace {

Line LineOf(Level initial, std::initializer_list<Edge> edges) {
    Line line("x", Signal::Other, OnTheWires, initial);
    for (const Edge& e : edges) {
        line.Set(e.At, e.To);
    }
    return line;
}

// The level at t by walking every edge from the start, as a reference.
Level Walked(const Line& line, Time t) {
    Level level = line.Initial();
    for (const Edge& e : line.Edges()) {
        if (e.At > t) {
            break;
        }
        level = e.To;
    }
    return level;
}

} // namespace

TEST(Trace, SetKeepsOnlyRealChangesAndTheLastChangeAtATime) {
    const Line line = LineOf(Level::High, {{0, Level::High},     // no change
                                           {10, Level::Low},     // kept
                                           {20, Level::High},    // replaced at the same time
                                           {20, Level::Low},     // ... so 10's low goes on
                                           {30, Level::Unknown}, // kept
                                           {40, Level::High},    // replaced, then cancelled
                                           {40, Level::Unknown}});
    ASSERT_EQ(line.EdgeCount(), 2u);
    EXPECT_EQ(line.Edges()[0].At, 10);
    EXPECT_EQ(line.Edges()[1].At, 30);
    EXPECT_EQ(line.Final(), Level::Unknown);
    Line backwards("y");
    backwards.Set(10, Level::Low);
    EXPECT_THROW(backwards.Set(9, Level::High), std::logic_error);
}

TEST(Trace, TheLevelLookedUpIsTheLevelWalkedTo) {
    std::mt19937 rng(7);
    Line line("x");
    Time t = 0;
    for (int i = 0; i < 2000; ++i) {
        t += 1 + static_cast<Time>(rng() % 50);
        line.Set(t, static_cast<Level>(rng() % 3));
    }
    for (Time probe = -5; probe <= t + 5; probe += 7) {
        ASSERT_EQ(line.At(probe), Walked(line, probe)) << probe;
    }
    EXPECT_EQ(line.At(line.Edges()[3].At), line.Edges()[3].To);
    EXPECT_EQ(line.At(line.Edges()[3].At - 1), line.Edges()[2].To);
    EXPECT_EQ(line.EdgeAfter(line.Edges()[3].At), 4u);
    EXPECT_EQ(line.EdgeAfter(-1), 0u);
}

TEST(Trace, TheWiredAndIsLowWhenAnyDriverPullsAndUnknownOnlyWithoutOne) {
    const Line master = LineOf(Level::High, {{10, Level::Low}, {30, Level::High}});
    const Line slave =
        LineOf(Level::High, {{20, Level::Low}, {40, Level::High}, {50, Level::Unknown}});
    const Line third = LineOf(Level::High, {{60, Level::Low}, {70, Level::High}});
    const Line bus = WiredAnd("SDA", Signal::Sda, {&master, &slave, &third});
    EXPECT_EQ(bus.Name, "SDA");
    EXPECT_EQ(bus.Of, Signal::Sda);
    EXPECT_EQ(bus.Driver, OnTheWires);
    const struct {
        Time At;
        Level Expected;
    } cases[] = {{0, Level::High},  {10, Level::Low},     {25, Level::Low}, {39, Level::Low},
                 {40, Level::High}, {50, Level::Unknown}, {60, Level::Low}, {70, Level::Unknown}};
    for (const auto& c : cases) {
        EXPECT_EQ(bus.At(c.At), c.Expected) << c.At;
    }
    // One edge for each change of the result, none where a second driver joins a low line.
    EXPECT_EQ(bus.EdgeCount(), 5u);
    EXPECT_EQ(WiredAnd("none", Signal::Other, {}).Final(), Level::High);
}

TEST(Trace, LinesAreFoundBySignalAndDriverOrByName) {
    Trace trace;
    trace.Lines.emplace_back("SCL", Signal::Scl);
    trace.Lines.emplace_back("SDA_maitre", Signal::Sda, 0);
    trace.Lines.emplace_back("SDA", Signal::Sda);
    EXPECT_EQ(trace.Find(Signal::Sda)->Name, "SDA");
    EXPECT_EQ(trace.Find(Signal::Sda, 0)->Name, "SDA_maitre");
    EXPECT_EQ(trace.Find(Signal::Scl, 1), nullptr);
    EXPECT_EQ(trace.Named("SCL")->Of, Signal::Scl);
    EXPECT_EQ(trace.Named("scl"), nullptr);
}
