// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A logic analyser's recording read into a trace: every digital channel of the file as a
// line, its edges in nanoseconds from the first sample. Reading streams the file once, so
// memory follows the number of edges and never the number of samples.
//
// Formats: sigrok sessions (.sr, versions 1 and 2), Value Change Dumps from any tool, and
// Saleae Logic's digital CSV export. The format is told by the file's first bytes.

#include "bus/Trace.h"
#include "capture/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace capture {

// Where a channel of the recording comes from.
struct ChannelSource {
    // The channel's number in the file, from 0: a sigrok session's bit, a VCD wire's or a CSV
    // column's rank.
    int Number = 0;
    // A VCD wire's scopes and name ("top.i2c.scl"), which tell apart wires of the same name;
    // the name elsewhere.
    std::string Path;
    // False when the channel changed too often to keep its edges (a note says so): its line
    // is then unknown throughout.
    bool Kept = true;
};

struct Recording {
    std::string File;
    std::string Format; // in French: "session sigrok", "VCD", "CSV de Saleae Logic"
    // Samples per second; with a VCD or a CSV, one over the resolution of its times.
    double SampleRate = 0;
    std::uint64_t Samples = 0;
    // Every digital channel, named as in the file, in the file's order. Channels.Begin is 0,
    // the first sample; SamplePeriod is the resolution of the times.
    bus::Trace Channels;
    std::vector<ChannelSource> Sources; // one per line of Channels
    std::vector<std::string> Notes;     // what was skipped or assumed, in French
};

struct ReadOptions {
    // The sample rate (Hz), where the file has none or a wrong one; it replaces the file's.
    std::optional<double> Rate;
    // SCL and SDA as the user gives them (a name or a number), if known before reading: a
    // channel chosen so keeps all its edges, whatever the budget below.
    std::optional<std::string> Scl;
    std::optional<std::string> Sda;
    // Keep the edges of SCL and SDA alone, when the options above or the channels' names
    // settle them before the data is read; the other channels are then listed, unknown.
    bool BusOnly = false;
    // Edges kept at most, all together, on the channels that are not SCL or SDA; beyond it,
    // the busiest of them is given up (a note says so). 4 million edges take 64 MB.
    std::size_t EdgeBudget = 4'000'000;
};

// The recording in the file, or why it cannot be read (the message names the file).
Result<Recording> ReadRecording(const std::string& path, const ReadOptions& options = {});

} // namespace capture
