// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/InputFilter.h"

#include "bus/Timing.h"

namespace bus {

// Steps through a line's edges and yields, one per Advance, those whose level holds long enough,
// the constructor fetching the first; it refers to the edges without copying them, so they must
// outlive the filter.
InputFilter::InputFilter(const Line& line) : edges_(line.Edges()), passed_(line.Initial()) {
    Advance();
}

void InputFilter::Advance() {
    next_.reset();
    Spike burst;
    const auto close = [&] {
        if (burst.Edges > 0) {
            suppressed_.push_back(burst);
            burst = Spike();
        }
    };
    while (index_ < edges_.size()) {
        const Edge& edge = edges_[index_++];
        const bool brief = index_ < edges_.size() && edges_[index_].At - edge.At < SpikeWidth;
        if (brief) {
            if (burst.Edges == 0) {
                burst.At = edge.At;
            }
            ++burst.Edges;
            burst.Length = edges_[index_].At - burst.At;
            continue;
        }
        close();
        // A burst can end on the level already passed; the edge then changes nothing and the
        // search goes on.
        if (edge.To != passed_) {
            passed_ = edge.To;
            next_ = edge;
            return;
        }
    }
    close();
}

} // namespace bus
