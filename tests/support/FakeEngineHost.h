// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A recording stand-in for the main window as the engine sees it: every call is logged in
// order, the charts keep their points, and the tests choose the display options, the
// step-by-step box and the chart geometry.
#include "engine/BusState.h"
#include "engine/Chronogram.h"
#include "engine/EngineHost.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

inline bool operator==(const TextStyle& a, const TextStyle& b) {
    return a.FontName == b.FontName && a.SizePt == b.SizePt && a.Color == b.Color &&
           a.Bold == b.Bold;
}

struct XY {
    double X = 0;
    double Y = 0;
    bool operator==(const XY& o) const { return X == o.X && Y == o.Y; }
};

struct WrittenText {
    int X = 0;
    int Y = 0;
    std::string Text;
    TextStyle Style;
    int Tick = -1; // BusState::Tick when written, -1 when no state is watched
};

enum class CallKind {
    PlotPoint,
    AddPoint,
    ClearTrace,
    RepaintChart,
    WriteText,
    ShowLineState,
    SetControlEnabled,
    SetTimerEnabled,
    UnlockCommands,
    ProcessPendingEvents,
};

struct RecordedCall {
    CallKind Kind = CallKind::PlotPoint;
    int Tick = -1; // BusState::Tick at the call, -1 when no state is watched
    Chart OnChart = Chart::Scl;
    XY Point;
    std::string Text;
    TextStyle Style;
    int TextX = 0;
    int TextY = 0;
    Control Switched = Control::Pause;
    Timer SwitchedTimer = Timer::Clock;
    bool Enabled = false;
};

// The chart geometry of the main window as designed (11 divisions, as at start-up).
inline ChartGeometry DesignedGeometry(int nbXDiv = 11) {
    ChartGeometry g;
    g.Width = 609;
    g.Height = 97;
    g.MargeGauche = 5;
    g.MargeDroite = 5;
    g.NbXDiv = nbXDiv;
    g.EchX = 40;
    return g;
}

class FakeEngineHost : public EngineHost {
public:
    // --- what the tests set ---
    void SetShown(Chart chart, bool shown) { shown_[chart] = shown; }
    void SetStepByStep(bool on) { stepByStep_ = on; }
    void SetGeometry(Chart chart, const ChartGeometry& g) { geometry_[chart] = g; }
    // Every chart at once, as the commands' SetDivisions does.
    void SetDivisions(int nbXDiv) {
        for (Chart c : AllCharts()) {
            ChartGeometry g = Geometry(c);
            g.NbXDiv = nbXDiv;
            geometry_[c] = g;
        }
    }
    // Stamps every recorded call with the state's Tick.
    void WatchState(const BusState* state) { state_ = state; }
    // Switches a timer without recording it, as the user's clicks would.
    void ForceTimer(Timer timer, bool enabled) { timers_[timer] = enabled; }
    void ForgetCalls() { calls_.clear(); }

    std::function<void(const std::string&)> OnShowLineState;
    std::function<void()> OnProcessPendingEvents;

    // --- what the tests read ---
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    // The chart's trace 0 as it now holds (ClearTrace empties it).
    const std::vector<XY>& Points(Chart chart) const { return traces_[chart]; }
    std::vector<WrittenText> Texts(Chart chart) const {
        std::vector<WrittenText> out;
        for (const RecordedCall& c : calls_) {
            if (c.Kind == CallKind::WriteText && c.OnChart == chart) {
                out.push_back({c.TextX, c.TextY, c.Text, c.Style, c.Tick});
            }
        }
        return out;
    }
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : calls_) {
            if (c.Kind == CallKind::ShowLineState) {
                out.push_back(c.Text);
            }
        }
        return out;
    }
    // Status texts with the Tick at which each was shown.
    std::vector<std::pair<int, std::string>> TimedStatusTexts() const {
        std::vector<std::pair<int, std::string>> out;
        for (const RecordedCall& c : calls_) {
            if (c.Kind == CallKind::ShowLineState) {
                out.emplace_back(c.Tick, c.Text);
            }
        }
        return out;
    }
    // Ticks of the calls of one kind, in order.
    std::vector<int> TicksOf(CallKind kind) const {
        std::vector<int> out;
        for (const RecordedCall& c : calls_) {
            if (c.Kind == kind) {
                out.push_back(c.Tick);
            }
        }
        return out;
    }
    int Count(CallKind kind, Chart chart) const {
        int n = 0;
        for (const RecordedCall& c : calls_) {
            n += c.Kind == kind && c.OnChart == chart;
        }
        return n;
    }
    int Count(CallKind kind) const {
        int n = 0;
        for (const RecordedCall& c : calls_) {
            n += c.Kind == kind;
        }
        return n;
    }

    // --- EngineHost ---
    void PlotPoint(Chart chart, double x, double y) override {
        traces_[chart].push_back({x, y});
        Record(CallKind::PlotPoint, chart).Point = {x, y};
    }
    void AddPoint(Chart chart, double x, double y) override {
        traces_[chart].push_back({x, y});
        Record(CallKind::AddPoint, chart).Point = {x, y};
    }
    void ClearTrace(Chart chart) override {
        traces_[chart].clear();
        Record(CallKind::ClearTrace, chart);
    }
    void RepaintChart(Chart chart) override { Record(CallKind::RepaintChart, chart); }
    ChartGeometry Geometry(Chart chart) const override {
        const auto it = geometry_.find(chart);
        return it == geometry_.end() ? DesignedGeometry() : it->second;
    }
    void WriteText(Chart chart, int x, int y, const std::string& text,
                   const TextStyle& style) override {
        RecordedCall& c = Record(CallKind::WriteText, chart);
        c.TextX = x;
        c.TextY = y;
        c.Text = text;
        c.Style = style;
    }
    bool IsShown(Chart chart) const override {
        const auto it = shown_.find(chart);
        return it == shown_.end() || it->second;
    }
    bool IsStepByStep() const override { return stepByStep_; }
    void ShowLineState(const std::string& text) override {
        Record(CallKind::ShowLineState, Chart::Scl).Text = text;
        if (OnShowLineState) {
            OnShowLineState(text);
        }
    }
    void SetControlEnabled(Control control, bool enabled) override {
        RecordedCall& c = Record(CallKind::SetControlEnabled, Chart::Scl);
        c.Switched = control;
        c.Enabled = enabled;
    }
    void SetTimerEnabled(Timer timer, bool enabled) override {
        timers_[timer] = enabled;
        RecordedCall& c = Record(CallKind::SetTimerEnabled, Chart::Scl);
        c.SwitchedTimer = timer;
        c.Enabled = enabled;
    }
    bool IsTimerEnabled(Timer timer) const override {
        const auto it = timers_.find(timer);
        return it != timers_.end() && it->second;
    }
    void UnlockCommands() override { Record(CallKind::UnlockCommands, Chart::Scl); }
    void ProcessPendingEvents() override {
        Record(CallKind::ProcessPendingEvents, Chart::Scl);
        if (OnProcessPendingEvents) {
            OnProcessPendingEvents();
        }
    }

    static std::vector<Chart> AllCharts() {
        return {Chart::DataLane, Chart::Scl, Chart::SdaMaster, Chart::SdaSlave, Chart::SdaResult};
    }

private:
    RecordedCall& Record(CallKind kind, Chart chart) {
        RecordedCall c;
        c.Kind = kind;
        c.Tick = state_ ? state_->Tick : -1;
        c.OnChart = chart;
        calls_.push_back(c);
        return calls_.back();
    }

    const BusState* state_ = nullptr;
    std::map<Chart, bool> shown_;
    bool stepByStep_ = false;
    std::map<Chart, ChartGeometry> geometry_;
    std::map<Timer, bool> timers_;
    mutable std::map<Chart, std::vector<XY>> traces_;
    std::vector<RecordedCall> calls_;
};

// --- driving whole runs ---

// Loads a sequence as the bus commands do: Mode, BitCount, the bits in slot order (the
// master's released acknowledges in entries 8 and 17) and the divisions of the charts.
// frameBits lists the first frame's eight bits, then the second frame's.
inline void LoadSequence(BusState& state, FakeEngineHost& host, TMode mode,
                         const std::vector<int>& frameBits = {}) {
    state.Mode = mode;
    state.Bits.fill(0);
    switch (mode) {
    case ModeIdle:
        state.BitCount = -1;
        break;
    case ModeStart:
        state.BitCount = 0;
        break;
    case ModeByte:
    case ModeAddress:
        state.BitCount = 9;
        break;
    case ModeWrite:
    case ModeRead:
        state.BitCount = 18;
        break;
    }
    // The first frame's eight bits go to entries 0..7, the second frame's to 9..16; bits
    // beyond the sequence's frames are ignored, as the commands load no more.
    const std::size_t frames = state.BitCount > 10 ? 2 : state.BitCount > 0 ? 1 : 0;
    for (std::size_t i = 0; i < frameBits.size() && i < 8 * frames; ++i) {
        state.Bits[i < 8 ? i : i + 1] = frameBits[i];
    }
    if (state.BitCount > 0) {
        state.Bits[8] = 1;
    }
    if (state.BitCount > 10) {
        state.Bits[17] = 1;
    }
    host.SetDivisions(state.BitCount > 10 ? 20 : 11);
}

// Delivers clock ticks while the clock timer is on, as Timer_SCL would; at a step point
// (clock off before the end of the run) it presses "Pas à pas" when resumeAtStops is set.
// A bus-idle run has no end-of-run steps: drive it without resumeAtStops. Returns the
// number of ticks delivered; stops after `limit` ticks in any case.
inline int RunClock(Chronogram& chronogram, FakeEngineHost& host, bool resumeAtStops = false,
                    int limit = 5000) {
    int ticks = 0;
    const int endsBefore = host.Count(CallKind::UnlockCommands);
    while (ticks < limit) {
        if (!host.IsTimerEnabled(Timer::Clock)) {
            const bool ended = host.Count(CallKind::UnlockCommands) > endsBefore;
            if (!resumeAtStops || ended) {
                break;
            }
            host.ForceTimer(Timer::Clock, true);
        }
        chronogram.ClockTick();
        ++ticks;
    }
    return ticks;
}

// The engine with its state and a recording host, Tick stamped on every call.
struct EngineRig {
    BusState state;
    FakeEngineHost host;
    Chronogram engine{state, host};

    EngineRig() { host.WatchState(&state); }
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    // Loads the sequence and starts its run, as a bus command does last.
    void Start(TMode mode, const std::vector<int>& frameBits = {}) {
        LoadSequence(state, host, mode, frameBits);
        engine.StartAnimation();
    }
    // Starts and runs to the end; in step-by-step every stop is resumed at once.
    void Run(TMode mode, const std::vector<int>& frameBits = {}) {
        Start(mode, frameBits);
        RunClock(engine, host, host.IsStepByStep() && mode != ModeIdle);
    }
    // Delivers ticks until the next one would draw sample `tick`.
    void RunUntil(int tick) {
        while (state.Tick < tick && host.IsTimerEnabled(Timer::Clock)) {
            engine.ClockTick();
        }
    }
};

// --- reading a trace as a waveform ---

struct Edge {
    double X = 0;
    double Level = 0; // the level after the change
    bool operator==(const Edge& o) const { return X == o.X && Level == o.Level; }
};

// Every change of level along a trace, at the x of the point that brings it.
inline std::vector<Edge> Edges(const std::vector<XY>& points) {
    std::vector<Edge> out;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].Y != points[i - 1].Y) {
            out.push_back({points[i].X, points[i].Y});
        }
    }
    return out;
}

// The level of a trace just after x: that of its last point at or before x.
inline double LevelAfter(const std::vector<XY>& points, double x) {
    double level = points.empty() ? -1 : points.front().Y;
    for (const XY& p : points) {
        if (p.X > x) {
            break;
        }
        level = p.Y;
    }
    return level;
}
