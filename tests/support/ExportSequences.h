// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the suites that check exported signals without any window (plain C++): sequences as
// the bus commands load them, and outside tools run through the shell.
#include "engine/BusState.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>

// A sequence as the bus commands load it: the first frame's eight bits in entries 0..7,
// the master's released acknowledges in entries 8 and 17, the data byte in 9..16.
inline BusState Sequence(TMode mode, const std::string& first = "", const std::string& data = "") {
    BusState s;
    s.Mode = mode;
    s.BitCount = mode == ModeIdle ? -1 : mode == ModeStart ? 0 : mode <= ModeAddress ? 9 : 18;
    for (std::size_t i = 0; i < first.size(); ++i) {
        s.Bits[i] = first[i] - '0';
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        s.Bits[9 + i] = data[i] - '0';
    }
    if (s.BitCount > 0) {
        s.Bits[8] = 1;
    }
    if (s.BitCount > 10) {
        s.Bits[17] = 1;
    }
    return s;
}

inline std::string RandomBits(std::mt19937& random, int count) {
    std::bernoulli_distribution coin;
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += coin(random) ? '1' : '0';
    }
    return out;
}

struct ShellOutcome {
    int Status = -1;
    std::string Out;
};

// Runs a shell command; its exit status and what it printed on standard output.
inline ShellOutcome Shell(const std::string& command) {
    ShellOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.Out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}
