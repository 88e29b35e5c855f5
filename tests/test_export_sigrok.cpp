// SPDX-License-Identifier: GPL-3.0-or-later
// The exported Value Change Dump read back by an independent I2C decoder, sigrok-cli's own:
// for every kind of run and many random bit strings it must find exactly the START, the
// address and R/W bit, the acknowledges, the data and the STOP of the run, one bit every
// 10 us (100 kHz).
#include "export/RunDescription.h"
#include "export/RunSignals.h"
#include "export/VcdWriter.h"
#include "support/ExportSequences.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool HaveSigrok() {
    return std::system("command -v sigrok-cli >/dev/null 2>&1") == 0;
}

std::string Run(const std::string& command) {
    return Shell(command).Out;
}

struct Annotation {
    long long Begin = 0;
    long long End = 0;
    std::string Text;
};

struct Decoded {
    std::vector<std::string> Frames; // START, address, R/W, ACK, data, STOP in bus order
    std::vector<Annotation> Bits;    // the address and data bits, by time
    std::vector<long long> Bitrates; // the decoder's own figure for each START-STOP
    long long Samplerate = 0;
};

// Decodes the dump with sigrok-cli's I2C decoder on SCL and the chosen SDA wire.
Decoded Decode(const fs::path& vcd, const std::string& sda = "SDA") {
    const std::string input = "sigrok-cli -i '" + vcd.string() + "'";
    Decoded out;
    std::istringstream show(Run(input + " --show 2>&1"));
    for (std::string line; std::getline(show, line);) {
        if (line.rfind("Samplerate: ", 0) == 0) {
            out.Samplerate = std::stoll(line.substr(12));
        }
    }
    // The decoder prints either its annotations or its figures in one call.
    const std::string decoder = " -P i2c:scl=SCL:sda=" + sda + " --protocol-decoder-samplenum";
    std::istringstream figures(Run(input + decoder + " -M i2c 2>&1"));
    for (std::string line; std::getline(figures, line);) {
        const std::string bitrate = "i2c-1: Bitrate: ";
        const std::size_t at = line.find(bitrate);
        if (at != std::string::npos) {
            out.Bitrates.push_back(std::stoll(line.substr(at + bitrate.size())));
        }
    }
    std::istringstream lines(Run(input + decoder + " -A i2c 2>&1"));
    for (std::string line; std::getline(lines, line);) {
        Annotation a;
        char text[128] = {};
        if (std::sscanf(line.c_str(), "%lld-%lld i2c-1: %127[^\n]", &a.Begin, &a.End, text) != 3) {
            ADD_FAILURE() << "unexpected output: " << line;
            continue;
        }
        a.Text = text;
        if (a.Text == "0" || a.Text == "1") {
            out.Bits.push_back(a);
        } else {
            out.Frames.push_back(a.Text);
        }
    }
    std::stable_sort(out.Bits.begin(), out.Bits.end(),
                     [](const Annotation& a, const Annotation& b) { return a.Begin < b.Begin; });
    return out;
}

std::string Hex(const std::string& bits) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(std::stoul(bits, nullptr, 2)));
    return text;
}

// What the decoder reads on the resulting line: the first byte after START is an address
// to it, seven bits and R/W; the data byte of a two-frame run follows.
std::vector<std::string> ExpectedFrames(TMode mode, const std::string& first,
                                        const std::string& data) {
    const bool read = first[7] == '1';
    const std::string address = Hex("0" + first.substr(0, 7));
    std::vector<std::string> out = {
        "Start", read ? "Read" : "Write",
        std::string(read ? "Address read: " : "Address write: ") + address, "ACK"};
    if (mode == ModeWrite || mode == ModeRead) {
        out.push_back(std::string(read ? "Data read: " : "Data write: ") + Hex(data));
        out.push_back("ACK");
    }
    out.push_back("Stop");
    return out;
}

class SigrokDecoder : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveSigrok()) {
            GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup.sh installs it)";
        }
        char pattern[] = "/tmp/trameline-sigrok-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    fs::path Export(const BusState& sequence, const std::string& name = "run.vcd") {
        const fs::path path = dir_ / name;
        std::ofstream(path) << WriteVcd(RunBusSignals(sequence), DescribeRun(sequence));
        return path;
    }

    fs::path dir_;
};

TEST_F(SigrokDecoder, ReadsEveryRunOfEveryCommandAt100kHz) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    struct Case {
        TMode mode;
        std::string first;
        std::string data;
    };
    std::vector<Case> cases = {{ModeByte, "00000000", ""},
                               {ModeByte, "11111111", ""},
                               {ModeWrite, "00000000", "00000000"},
                               {ModeRead, "11111111", "11111111"}};
    for (int n = 0; n < 10; ++n) {
        cases.push_back({ModeByte, RandomBits(random, 8), ""});
        cases.push_back({ModeAddress, RandomBits(random, 8), ""});
        cases.push_back({ModeWrite, RandomBits(random, 7) + "0", RandomBits(random, 8)});
        cases.push_back({ModeRead, RandomBits(random, 7) + "1", RandomBits(random, 8)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " bits " + c.first + " " + c.data);
        const Decoded decoded = Decode(Export(Sequence(c.mode, c.first, c.data)));
        EXPECT_EQ(decoded.Frames, ExpectedFrames(c.mode, c.first, c.data));

        // Every address and data bit, in bus order, each lasting one clock period.
        std::string bits;
        for (const Annotation& bit : decoded.Bits) {
            bits += bit.Text;
        }
        EXPECT_EQ(bits, c.first + c.data);
        ASSERT_EQ(decoded.Samplerate % 100000, 0);
        const long long samplesPerBit = decoded.Samplerate / 100000;
        for (std::size_t i = 0; i + 1 < decoded.Bits.size(); ++i) {
            if (i % 8 != 7) {
                EXPECT_EQ(decoded.Bits[i + 1].Begin - decoded.Bits[i].Begin, samplesPerBit);
            }
            EXPECT_EQ(decoded.Bits[i].End - decoded.Bits[i].Begin, samplesPerBit);
        }
        // The decoder's bitrate spans START to STOP, which holds a little more than the
        // bits: a standard-mode figure, never above 100 kHz.
        ASSERT_EQ(decoded.Bitrates.size(), 1u);
        EXPECT_GT(decoded.Bitrates[0], 85000);
        EXPECT_LE(decoded.Bitrates[0], 100000);
    }
}

TEST_F(SigrokDecoder, TheMasterWireShowsTheAcknowledgesReleased) {
    const Decoded decoded =
        Decode(Export(Sequence(ModeWrite, "10100000", "11001010")), "SDA_maitre");
    EXPECT_EQ(decoded.Frames, (std::vector<std::string>{"Start", "Write", "Address write: 50",
                                                        "NACK", "Data write: CA", "NACK", "Stop"}));
}

// The levels that sigrok-cli reads on a wire, sample after sample.
std::string Levels(const fs::path& vcd, const std::string& wire) {
    std::istringstream lines(Run("sigrok-cli -i '" + vcd.string() + "' -O bits:width=0 2>&1"));
    std::string levels;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(wire + ':', 0) == 0) {
            for (const char c : line.substr(wire.size() + 1)) {
                if (c != ' ') {
                    levels += c;
                }
            }
        }
    }
    return levels;
}

TEST_F(SigrokDecoder, ShortRunsShowTheIdleBusHighAndTheStartOnTheBusLine) {
    // The bus's lines are the wired AND of both sides: released, they are high.
    const fs::path idle = Export(Sequence(ModeIdle), "idle.vcd");
    EXPECT_TRUE(Decode(idle).Frames.empty());
    for (const char* wire : {"SCL", "SDA"}) {
        const std::string levels = Levels(idle, wire);
        EXPECT_FALSE(levels.empty()) << wire;
        EXPECT_EQ(levels.find_first_not_of('1'), std::string::npos) << wire;
    }
    // START: SDA falls while SCL stays high, and the master holds it low to the end.
    const fs::path start = Export(Sequence(ModeStart), "start.vcd");
    EXPECT_EQ(Decode(start).Frames, std::vector<std::string>{"Start"});
    const std::string scl = Levels(start, "SCL");
    const std::string sda = Levels(start, "SDA");
    ASSERT_FALSE(sda.empty());
    EXPECT_EQ(scl.find_first_not_of('1'), std::string::npos);
    EXPECT_EQ(sda.front(), '1');
    EXPECT_EQ(sda.back(), '0');
}

} // namespace
