// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Draw.h"

#include <cstdint>
#include <stdexcept>

namespace exercises {

std::mt19937 Generator(int seed, int level, int stream) {
    const auto mixed =
        (static_cast<std::uint32_t>(seed) * 8u + static_cast<std::uint32_t>(level)) * 8u +
        static_cast<std::uint32_t>(stream);
    return std::mt19937(mixed);
}

int Draw(std::mt19937& rng, int low, int high) {
    if (high < low) {
        throw std::invalid_argument("Draw: an empty range");
    }
    // Rejection: of the generator's 2^32 values, keep a whole number of copies of the range,
    // so that no value of the range comes up more often than another.
    const std::uint64_t range = static_cast<std::uint64_t>(high - low) + 1;
    const std::uint64_t values = std::uint64_t{1} << 32;
    const std::uint64_t kept = values - values % range;
    for (;;) {
        const std::uint64_t r = static_cast<std::uint32_t>(rng());
        if (r < kept) {
            return low + static_cast<int>(r % range);
        }
    }
}

} // namespace exercises
