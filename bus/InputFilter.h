// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A line as the devices' inputs see it: the bus's input filter suppresses every pulse
// shorter than tSP (50 ns), so an edge passes only if the line then holds its level that
// long. What was suppressed is kept to be reported. One pass over the edges, in order.

#include "bus/Trace.h"

#include <optional>
#include <vector>

namespace bus {

// Pulses suppressed in a row: from the first suppressed edge to the edge after the last.
struct Spike {
    Time At = 0;
    Time Length = 0;
    int Edges = 0;
};

class InputFilter {
public:
    explicit InputFilter(const Line& line);

    // The next edge that passes, if any; before it, the spikes suppressed since the last one
    // are added to Suppressed().
    const std::optional<Edge>& Next() const { return next_; }
    void Advance();

    // Spikes not yet taken, in time order.
    std::vector<Spike>& Suppressed() { return suppressed_; }

private:
    const std::vector<Edge>& edges_;
    std::size_t index_ = 0;
    Level passed_;
    std::optional<Edge> next_;
    std::vector<Spike> suppressed_;
};

} // namespace bus
