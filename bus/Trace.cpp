// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Trace.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bus {

// Stores each line as an initial level and its changes, and builds the bus's line from its
// drivers' sides. Level lookups are binary searches, which rely on Set keeping the edges sorted
// and free of repeats. EdgesInTime merges several lines by advancing one index per line, and
// WiredAnd drives it to recount the drivers at each time where something changes.
Line::Line(std::string name, Signal signal, int driver, Level initial)
    : Name(std::move(name)), Of(signal), Driver(driver), initial_(initial) {}

void Line::SetInitial(Level level) {
    initial_ = level;
    // A first edge to the new initial level would no longer change anything, so it goes. High with
    // edges Low at 5 and High at 9, set to Low, keeps only High at 9.
    if (!edges_.empty() && edges_.front().To == level) {
        edges_.erase(edges_.begin());
    }
}

void Line::Set(Time t, Level to) {
    if (!edges_.empty()) {
        if (t < edges_.back().At) {
            throw std::logic_error("Line::Set: edges must come in time order");
        }
        // The last edge is removed before the comparison below, so that Final() gives the level
        // held before t. On a high line with Low at 10, Set(10, High) leaves no edge at all.
        if (t == edges_.back().At) {
            edges_.pop_back();
        }
    }
    if (to != Final()) {
        edges_.push_back({t, to});
    }
}

void Line::DropFrom(Time t) {
    const auto from = std::lower_bound(edges_.begin(), edges_.end(), t,
                                       [](const Edge& e, Time time) { return e.At < time; });
    edges_.erase(from, edges_.end());
}

Level Line::Final() const {
    return edges_.empty() ? initial_ : edges_.back().To;
}

std::size_t Line::EdgeAfter(Time t) const {
    const auto after = std::upper_bound(edges_.begin(), edges_.end(), t,
                                        [](Time time, const Edge& e) { return time < e.At; });
    return static_cast<std::size_t>(after - edges_.begin());
}

Level Line::At(Time t) const {
    const std::size_t after = EdgeAfter(t);
    return after == 0 ? initial_ : edges_[after - 1].To;
}

namespace {

// One low driver decides the level whatever the others do, so unknown drivers matter only when
// none pulls low. With no driver at all the line is high.
Level Combined(int low, int unknown) {
    if (low > 0) {
        return Level::Low;
    }
    return unknown > 0 ? Level::Unknown : Level::High;
}

} // namespace

// Holds pointers to the lines, which must outlive this object and keep their edges unchanged
// during the walk. Every index starts past `after`, so EdgeOf gives null until Next is called.
EdgesInTime::EdgesInTime(std::vector<const Line*> lines, Time after)
    : lines_(std::move(lines)), at_(after) {
    for (const Line* line : lines_) {
        next_.push_back(line->EdgeAfter(after));
    }
}

bool EdgesInTime::Next() {
    // Passes the edges at the current time first, on every line that has one; otherwise the search
    // below would find the same time again.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (EdgeOf(i) != nullptr) {
            ++next_[i];
        }
    }
    Time t = std::numeric_limits<Time>::max();
    bool any = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (next_[i] < lines_[i]->EdgeCount()) {
            t = std::min(t, lines_[i]->Edges()[next_[i]].At);
            any = true;
        }
    }
    // Once no edge is left, at_ is the largest Time. The flag, not the time, tells the end.
    at_ = t;
    return any;
}

const Edge* EdgesInTime::EdgeOf(std::size_t i) const {
    const auto& edges = lines_[i]->Edges();
    return next_[i] < edges.size() && edges[next_[i]].At == at_ ? &edges[next_[i]] : nullptr;
}

Line WiredAnd(std::string name, Signal signal, const std::vector<const Line*>& drivers) {
    // Counts of drivers pulling low and of drivers unknown, kept up to date edge by edge as
    // the drivers' edges are merged in time order.
    int low = 0;
    int unknown = 0;
    const auto count = [&](Level level, int sign) {
        low += level == Level::Low ? sign : 0;
        unknown += level == Level::Unknown ? sign : 0;
    };
    // An edge carries only its new level, so each driver's current one is remembered here to be
    // taken out of the counts when it changes.
    std::vector<Level> levels;
    std::size_t total = 0;
    for (const Line* d : drivers) {
        levels.push_back(d->Initial());
        count(d->Initial(), 1);
        total += d->EdgeCount();
    }
    Line out(std::move(name), signal, OnTheWires, Combined(low, unknown));
    out.Reserve(total);
    EdgesInTime edges(drivers);
    while (edges.Next()) {
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            if (const Edge* e = edges.EdgeOf(i)) {
                count(levels[i], -1);
                count(e->To, 1);
                levels[i] = e->To;
            }
        }
        // Set only after all the edges at this time are counted: if one driver lets go at 100 just
        // as another pulls low, the line stays low and gets no edge.
        out.Set(edges.At(), Combined(low, unknown));
    }
    return out;
}

const Line* Trace::Find(Signal signal, int driver) const {
    for (const Line& line : Lines) {
        if (line.Of == signal && line.Driver == driver) {
            return &line;
        }
    }
    return nullptr;
}

const Line* Trace::Named(const std::string& name) const {
    for (const Line& line : Lines) {
        if (line.Name == name) {
            return &line;
        }
    }
    return nullptr;
}

} // namespace bus
