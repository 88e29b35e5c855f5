// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a bus over time, whatever they come from: a sequence played by the program,
// or a logic analyser's recording. Each line is its level at the start and its edges in time
// order; a level may be unknown (a recording's x or z). Looking a level up takes
// logarithmic time, so that walking a long trace, drawing it or decoding it stays linear.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace bus {

// Nanoseconds from the start of the trace.
using Time = std::int64_t;

enum class Level : std::uint8_t { Low, High, Unknown };

// From At on (At included), the line holds To.
struct Edge {
    Time At = 0;
    Level To = Level::High;
};

// Which wire of the bus a line shows, if any.
enum class Signal : std::uint8_t { Scl, Sda, Other };

// A line as it is on the wires, rather than one device's side of it.
constexpr int OnTheWires = -1;

class Line {
public:
    Line() = default;
    // A released line is high, held there by its pull-up.
    explicit Line(std::string name, Signal signal = Signal::Other, int driver = OnTheWires,
                  Level initial = Level::High);

    std::string Name;
    Signal Of = Signal::Other;
    // OnTheWires, or the index of the device whose side of the line this is: low where the
    // device pulls the line low, high where it lets it go.
    int Driver = OnTheWires;

    Level Initial() const { return initial_; }
    void SetInitial(Level level);

    // Edges in strictly increasing time, never two to the same level in a row, none to the
    // level the line already holds.
    const std::vector<Edge>& Edges() const { return edges_; }
    std::size_t EdgeCount() const { return edges_.size(); }

    // The line takes level to from t on. Times come in order: t is at or after the last
    // edge. A change at the time of the last edge replaces it; a change to the level held
    // is no edge at all.
    void Set(Time t, Level to);
    void Reserve(std::size_t edges) { edges_.reserve(edges); }
    // Forgets the edges at or after t: the line holds its level from there on.
    void DropFrom(Time t);

    // The level at t (an edge at t already counts).
    Level At(Time t) const;
    // The level after the last edge.
    Level Final() const;
    // The index of the first edge after t (strictly), or EdgeCount() when none is.
    std::size_t EdgeAfter(Time t) const;

private:
    Level initial_ = Level::High;
    std::vector<Edge> edges_;
};

// The edges of several lines visited in time order, all the edges at one time together: a
// merge of the lines' own orders, linear in their edges.
class EdgesInTime {
public:
    // The edges strictly after `after`.
    explicit EdgesInTime(std::vector<const Line*> lines,
                         Time after = std::numeric_limits<Time>::min());

    // Moves to the next time at which some line has an edge; false once none is left.
    bool Next();
    Time At() const { return at_; }
    // The edge of lines[i] at At(), or null when that line has none then.
    const Edge* EdgeOf(std::size_t i) const;

private:
    std::vector<const Line*> lines_;
    std::vector<std::size_t> next_;
    Time at_ = 0;
};

// The bus's line from its drivers' sides (open drain): low while any driver pulls it low;
// unknown where none pulls it low and some driver's level is unknown; high otherwise. In time
// linear in the drivers' edges.
Line WiredAnd(std::string name, Signal signal, const std::vector<const Line*>& drivers);

struct Trace {
    std::vector<Line> Lines;
    // The span the trace covers (ns): a recording's first and last sample, a sequence's
    // start and end.
    Time Begin = 0;
    Time End = 0;
    // A recording's time between two samples (ns), which bounds what can be measured on it;
    // 0 where times are exact.
    double SamplePeriod = 0;

    // The line for the signal on the wires, or one driver's side of it; null if there is none.
    const Line* Find(Signal signal, int driver = OnTheWires) const;
    const Line* Named(const std::string& name) const;
};

} // namespace bus
