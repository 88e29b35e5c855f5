// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "metadata" member of a sigrok session: an INI text whose [device 1] section gives the
// sample rate, the number of bytes per sample, the names of the logic channels (probe1 is
// channel 0) and of the analog ones.

#include "capture/Result.h"

#include <map>
#include <optional>
#include <string>

namespace capture {

struct SigrokMetadata {
    std::optional<std::string> SampleRate; // as written: "4 MHz", "500 kHz"
    int TotalProbes = 0;
    int UnitSize = 0;                        // bytes per sample; 0 when not given
    std::map<int, std::string> Probes;       // channel (from 0) to name; enabled channels only
    std::map<int, std::string> AnalogProbes; // as numbered in the file
    std::string CaptureFile = "logic-1";     // the logic members' name, without chunk number
};

// The metadata, or what is wrong with it (in French, without the file's name).
Result<SigrokMetadata> ParseSigrokMetadata(const std::string& text);

// "4 MHz", "500 kHz", "1 Hz", "1.5 GHz", "200000": the rate in hertz.
std::optional<double> ParseSampleRate(const std::string& text);

} // namespace capture
