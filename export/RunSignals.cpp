// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RunSignals.h"

#include "common/Round.h"
#include "common/Texts.h"
#include "engine/Chronogram.h"
#include "engine/EngineHost.h"
#include "engine/Schedule.h"

#include <algorithm>

namespace {

// The engine's window for a run that nobody watches: every chart is shown, no step point
// holds the clock, and only the points of the signal charts are kept.
class CaptureHost : public EngineHost {
public:
    explicit CaptureHost(RunSignals& out) : out_(out) {}

    void PlotPoint(Chart chart, double x, double y) override { Add(chart, x, y); }
    void AddPoint(Chart chart, double x, double y) override { Add(chart, x, y); }
    void ClearTrace(Chart chart) override {
        if (std::vector<SignalPoint>* trace = TraceOf(chart)) {
            trace->clear();
        }
    }
    void RepaintChart(Chart) override {}
    // No geometry: the label positions that depend on it are not part of the signals.
    ChartGeometry Geometry(Chart) const override { return {}; }
    void WriteText(Chart, int, int, const std::string&, const TextStyle&) override {}
    bool IsShown(Chart) const override { return true; }
    bool IsStepByStep() const override { return false; }
    void ShowLineState(const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void SetTimerEnabled(Timer timer, bool enabled) override {
        if (timer == Timer::Clock) {
            clockOn_ = enabled;
        }
    }
    bool IsTimerEnabled(Timer timer) const override { return timer == Timer::Clock && clockOn_; }
    void UnlockCommands() override {}
    void ProcessPendingEvents() override {}

private:
    std::vector<SignalPoint>* TraceOf(Chart chart) {
        switch (chart) {
        case Chart::Scl:
            return &out_.Scl;
        case Chart::SdaMaster:
            return &out_.SdaMaster;
        case Chart::SdaSlave:
            return &out_.SdaSlave;
        case Chart::SdaResult:
            return &out_.SdaResult;
        case Chart::DataLane:
            return nullptr;
        }
        return nullptr;
    }
    void Add(Chart chart, double x, double y) {
        if (std::vector<SignalPoint>* trace = TraceOf(chart)) {
            trace->push_back({x, y});
        }
    }

    RunSignals& out_;
    bool clockOn_ = false;
};

// The named cells of the sequence, where the lane and the SDA edges stand: cell k from
// FirstSlot - 1 + (k - 1) P to P samples further.
std::vector<LaneCell> LaneCells(const BusState& s) {
    std::vector<LaneCell> cells;
    const auto add = [&](int k, std::string name, int value) {
        const int begin = schedule::FirstSlot(s.BitPeriod) - 1 + (k - 1) * s.BitPeriod;
        cells.push_back({begin, begin + s.BitPeriod, std::move(name), value});
    };
    const auto addBits = [&](int first, int last, char kind, int topNumber) {
        for (int k = first; k <= last; ++k) {
            add(k, kind + std::to_string(topNumber - k), s.Bits[k - 1]);
        }
    };
    switch (s.Mode) {
    case ModeByte:
        addBits(1, 8, 'D', 8);
        add(9, "ACK", -1);
        break;
    case ModeAddress:
        addBits(1, 7, 'A', 7);
        add(8, "RW", s.Bits[7]);
        add(9, "ACK", -1);
        break;
    case ModeWrite:
    case ModeRead:
        addBits(1, 7, 'A', 7);
        add(8, "RW", s.Bits[7]);
        add(9, "ACK", -1);
        addBits(10, 17, 'D', 17);
        add(18, "ACK", -1);
        break;
    case ModeIdle:
    case ModeStart:
        break;
    }
    return cells;
}

std::string LaneName(TMode mode) {
    switch (mode) {
    case ModeByte:
        return Texts::LaneByte;
    case ModeAddress:
        return Texts::LaneAddress;
    case ModeWrite:
    case ModeRead:
        return Texts::LaneAddressAndData;
    case ModeIdle:
    case ModeStart:
        break;
    }
    return {};
}

} // namespace

double RunSignals::LastSample() const {
    double last = 0;
    for (const std::vector<SignalPoint>* trace : {&Scl, &SdaMaster, &SdaSlave, &SdaResult}) {
        for (const SignalPoint& p : *trace) {
            last = std::max(last, p.X);
        }
    }
    return last;
}

RunSignals CaptureRun(const BusState& state) {
    BusState sequence;
    sequence.Mode = state.Mode;
    sequence.BitCount = state.BitCount;
    sequence.Bits = state.Bits;
    sequence.BitPeriod = state.BitPeriod;
    sequence.HighLevel = state.HighLevel;

    RunSignals out;
    out.Mode = sequence.Mode;
    out.BitPeriod = sequence.BitPeriod;
    if (sequence.BitPeriod <= 0) {
        return out;
    }
    CaptureHost host(out);
    Chronogram engine(sequence, host);
    engine.StartAnimation();
    // Every run ends by itself, two frames in 781 ticks; the bound only guards the loop.
    for (int ticks = 0; host.IsTimerEnabled(Timer::Clock) && ticks < 100000; ++ticks) {
        engine.ClockTick();
    }
    out.Lane = LaneCells(sequence);
    return out;
}

BusSignals BusSignalsOf(const RunSignals& run) {
    BusSignals out;
    if (run.BitPeriod <= 0) {
        return out;
    }
    const auto time = [&](double sample) {
        return static_cast<long long>(Round(sample * out.BitTime / run.BitPeriod));
    };
    // A chart's points as a line: a change of level is two points at one sample, and only
    // the last level at a sample stands; before its first point the side is released.
    const auto line = [&](const std::vector<SignalPoint>& points) {
        SignalLine traced;
        for (const SignalPoint& p : points) {
            const LevelChange change{time(p.X), p.Y > 0 ? Level::High : Level::Low};
            if (!traced.Changes.empty() && traced.Changes.back().Time == change.Time) {
                traced.Changes.pop_back();
            }
            if (traced.Changes.empty() ? change.Time == 0 || change.To == Level::Low
                                       : traced.Changes.back().To != change.To) {
                traced.Changes.push_back(change);
            }
        }
        return traced;
    };
    out.Duration = time(run.LastSample());
    out.SdaMaster = line(run.SdaMaster);
    out.SdaSlave = line(run.SdaSlave);
    // The slave never holds SCL low: the line is the master's clock.
    out.Scl = line(run.Scl);
    out.Sda = WiredAnd(out.SdaMaster, out.SdaSlave);
    out.LaneName = LaneName(run.Mode);
    for (const LaneCell& cell : run.Lane) {
        out.Lane.push_back({time(cell.Begin), time(cell.End), cell.Name, cell.Value});
    }
    return out;
}

BusSignals RunBusSignals(const BusState& state) {
    return BusSignalsOf(CaptureRun(state));
}
