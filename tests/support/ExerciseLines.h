// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines an exercise draws, read by the tests' own decoder.

#include "bus/Trace.h"
#include "support/I2cDecoder.h"

#include <vector>

namespace exercise_lines {

inline decoder::Line LineOf(const bus::Line& line) {
    decoder::Line out;
    for (const bus::Edge& e : line.Edges()) {
        out.push_back({static_cast<long>(e.At), e.To == bus::Level::Low});
    }
    return out;
}

inline decoder::Line Scl(const bus::Trace& lines) {
    return LineOf(*lines.Find(bus::Signal::Scl));
}

inline decoder::Line Sda(const bus::Trace& lines) {
    return LineOf(*lines.Find(bus::Signal::Sda));
}

inline std::string Decode(const bus::Trace& lines) {
    return decoder::Decode(Scl(lines), Sda(lines));
}

// The bits on the lines: SDA as it stays while SCL is high (a clock pulse in which SDA
// changes is a condition, no bit).
inline std::vector<int> BitsRead(const bus::Trace& lines) {
    const bus::Line& scl = *lines.Find(bus::Signal::Scl);
    const bus::Line& sda = *lines.Find(bus::Signal::Sda);
    std::vector<int> bits;
    const auto& edges = scl.Edges();
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i].To == bus::Level::High &&
            sda.EdgeAfter(edges[i].At) == sda.EdgeAfter(edges[i + 1].At - 1)) {
            bits.push_back(sda.At(edges[i].At) == bus::Level::Low ? 0 : 1);
        }
    }
    return bits;
}

} // namespace exercise_lines
