// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the readers write what they say: French quotes, numbers with French separators, and a
// message that starts with the file it is about.

#include "capture/Result.h"

#include <cstdint>
#include <string>

namespace capture {

// « text »
std::string Quoted(const std::string& text);
// 4 000 000
std::string Count(std::uint64_t n);
// 500 kHz, 12 MHz, 1,5 MHz, 1 Hz
std::string Frequency(double hertz);
// 250 ns, 1,5 µs, 2 ms, 3,6 s
std::string Duration(double nanoseconds);
// « file » : reason
Failure InFile(const std::string& file, const std::string& reason, Remedy fix = Remedy::None);

} // namespace capture
