// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws from a seed that give the same results on every machine: std::mt19937's sequence is
// fixed by the standard, but the standard distributions' results differ between libraries,
// so the numbers are drawn here.

#include <random>
#include <vector>

namespace exercises {

// The generator of one stream of draws for an exercise: the transaction's (stream 0) or a
// kind's own, so that every kind built on the same seed and level has the same transaction.
std::mt19937 Generator(int seed, int level, int stream);

// A whole number from low to high (both included), each as likely as the others; throws
// std::invalid_argument when high is below low (an empty list to pick from, say).
int Draw(std::mt19937& rng, int low, int high);

template <typename T> const T& Pick(std::mt19937& rng, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Draw(rng, 0, static_cast<int>(items.size()) - 1))];
}

// The items in an order drawn from rng (Fisher and Yates).
template <typename T> void Shuffle(std::mt19937& rng, std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        std::swap(items[static_cast<std::size_t>(i)],
                  items[static_cast<std::size_t>(Draw(rng, 0, i))]);
    }
}

} // namespace exercises
