// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/TracePoints.h"

#include <algorithm>

namespace {

// Walks the steps of a lane (the i-th at TimeOf(i), after which the lane stands on row
// RowAfter(i); RowBefore before the first; FirstAfter(t) the first step after t, found by
// halves) and builds the polyline.
template <typename Steps>
std::vector<QPoint> PointsOf(const Steps& steps, const TimeScale& scale, bus::Time from,
                             bus::Time to, const LevelRows& rows) {
    std::vector<QPoint> points;
    const auto point = [&points](long long x, int y) {
        const QPoint p(static_cast<int>(std::clamp<long long>(x, -(1 << 24), 1 << 24)), y);
        if (points.empty() || points.back() != p) {
            points.push_back(p);
        }
    };
    // The first step after `to`, where the walk stops.
    const std::size_t stop = steps.FirstAfter(to);
    std::size_t i = steps.FirstAfter(from);
    int row = i == 0 ? steps.RowBefore() : steps.RowAfter(i - 1);
    point(scale.XOf(from), row);
    while (i < stop) {
        const long long column = scale.XOf(steps.TimeOf(i));
        point(column, row);
        // The steps in the same column: the next one only, or all of them found by halves.
        const bus::Time next = scale.TimeAt(static_cast<double>(column) + 1);
        std::size_t j = i + 1;
        if (j < stop && steps.TimeOf(j) < next) {
            j = std::min(stop, std::max(j, steps.FirstAfter(next - 1)));
            point(column, rows.High);
            point(column, rows.Low);
        }
        row = steps.RowAfter(j - 1);
        point(column, row);
        i = j;
    }
    point(scale.XOf(to), row);
    return points;
}

int RowOf(bus::Level level, const LevelRows& rows) {
    return level == bus::Level::Low    ? rows.Low
           : level == bus::Level::High ? rows.High
                                       : rows.Middle;
}

int RowOf(int value, const LevelRows& rows) {
    return value == 1 ? rows.High : value == 0 ? rows.Low : rows.Middle;
}

struct LineSteps {
    const bus::Line& Line;
    const LevelRows& Rows;
    std::size_t FirstAfter(bus::Time t) const { return Line.EdgeAfter(t); }
    bus::Time TimeOf(std::size_t i) const { return Line.Edges()[i].At; }
    int RowBefore() const { return RowOf(Line.Initial(), Rows); }
    int RowAfter(std::size_t i) const { return RowOf(Line.Edges()[i].To, Rows); }
};

struct SlotSteps {
    const std::vector<LaneSlot>& Slots;
    const LevelRows& Rows;
    std::size_t FirstAfter(bus::Time t) const {
        return static_cast<std::size_t>(
            std::upper_bound(Slots.begin(), Slots.end(), t,
                             [](bus::Time time, const LaneSlot& s) { return time < s.Begin; }) -
            Slots.begin());
    }
    bus::Time TimeOf(std::size_t i) const { return Slots[i].Begin; }
    int RowBefore() const { return Slots.empty() ? Rows.Middle : RowOf(Slots[0].Value, Rows); }
    int RowAfter(std::size_t i) const { return RowOf(Slots[i].Value, Rows); }
};

} // namespace

std::vector<QPoint> LinePoints(const bus::Line& line, const TimeScale& scale, bus::Time from,
                               bus::Time to, const LevelRows& rows) {
    return PointsOf(LineSteps{line, rows}, scale, from, to, rows);
}

std::vector<QPoint> SlotPoints(const std::vector<LaneSlot>& cells, const TimeScale& scale,
                               bus::Time from, bus::Time to, const LevelRows& rows) {
    return PointsOf(SlotSteps{cells, rows}, scale, from, to, rows);
}
