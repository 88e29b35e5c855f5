// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Trace.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bus {

Line::Line(std::string name, Signal signal, int driver, Level initial)
    : Name(std::move(name)), Of(signal), Driver(driver), initial_(initial) {}

void Line::SetInitial(Level level) {
    initial_ = level;
    if (!edges_.empty() && edges_.front().To == level) {
        edges_.erase(edges_.begin());
    }
}

void Line::Set(Time t, Level to) {
    if (!edges_.empty()) {
        if (t < edges_.back().At) {
            throw std::logic_error("Line::Set: edges must come in time order");
        }
        if (t == edges_.back().At) {
            edges_.pop_back();
        }
    }
    if (to != Final()) {
        edges_.push_back({t, to});
    }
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

Level Combined(int low, int unknown) {
    if (low > 0) {
        return Level::Low;
    }
    return unknown > 0 ? Level::Unknown : Level::High;
}

} // namespace

Line WiredAnd(std::string name, Signal signal, const std::vector<const Line*>& drivers) {
    // Counts of drivers pulling low and of drivers unknown, kept up to date edge by edge as
    // the drivers' edges are merged in time order.
    int low = 0;
    int unknown = 0;
    const auto count = [&](Level level, int sign) {
        low += level == Level::Low ? sign : 0;
        unknown += level == Level::Unknown ? sign : 0;
    };
    std::vector<std::size_t> next(drivers.size(), 0);
    std::size_t total = 0;
    for (const Line* d : drivers) {
        count(d->Initial(), 1);
        total += d->EdgeCount();
    }
    Line out(std::move(name), signal, OnTheWires, Combined(low, unknown));
    out.Reserve(total);
    for (;;) {
        Time t = std::numeric_limits<Time>::max();
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            if (next[i] < drivers[i]->EdgeCount()) {
                t = std::min(t, drivers[i]->Edges()[next[i]].At);
            }
        }
        if (t == std::numeric_limits<Time>::max()) {
            break;
        }
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            const auto& edges = drivers[i]->Edges();
            if (next[i] < edges.size() && edges[next[i]].At == t) {
                count(next[i] == 0 ? drivers[i]->Initial() : edges[next[i] - 1].To, -1);
                count(edges[next[i]].To, 1);
                ++next[i];
            }
        }
        out.Set(t, Combined(low, unknown));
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
