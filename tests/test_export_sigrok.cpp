// SPDX-License-Identifier: GPL-3.0-or-later
// The exported Value Change Dump read back by an independent I2C decoder, sigrok-cli's own:
// for every kind of run and many random bit strings it must find exactly the START, the
// address and R/W bit, the acknowledges, the data and the STOP of the run, one bit every
// 10 us (100 kHz); for random transactions at the three speeds, exactly what was written.
// The times read back from the dump meet the bus's published minimums.
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "export/SequenceDescription.h"
#include "export/SequenceSignals.h"
#include "export/VcdWriter.h"
#include "support/ExportSequences.h"
#include "support/I2cDecoder.h"
#include "support/RandomTransaction.h"
#include "ui/windows/MainWindowSignals.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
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
// to it, seven bits and R/W; the data byte of a two-frame run follows, acknowledged by the
// slave when written, not by the master when read.
std::vector<std::string> ExpectedFrames(TMode mode, const std::string& first,
                                        const std::string& data) {
    const bool read = first[7] == '1';
    const std::string address = Hex("0" + first.substr(0, 7));
    std::vector<std::string> out = {
        "Start", read ? "Read" : "Write",
        std::string(read ? "Address read: " : "Address write: ") + address, "ACK"};
    if (mode == ModeWrite || mode == ModeRead) {
        out.push_back(std::string(read ? "Data read: " : "Data write: ") + Hex(data));
        out.push_back(read ? "NACK" : "ACK");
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

// The wires of a dump by name, each as its changes in time, and the time the dump ends.
struct Dump {
    std::map<std::string, decoder::Line> Wires;
    long End = 0;
};

Dump ReadVcd(const std::string& vcd) {
    Dump dump;
    std::map<std::string, std::string> names; // identifier -> wire
    std::istringstream lines(vcd);
    long now = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "$var") {
            std::string type, width, id, name;
            words >> type >> width >> id >> name;
            names[id] = name;
            dump.Wires[name];
        } else if (!first.empty() && first[0] == '#') {
            now = std::stol(first.substr(1));
            dump.End = now;
        } else if (first.size() >= 2 && (first[0] == '0' || first[0] == '1') &&
                   names.count(first.substr(1))) {
            decoder::Line& wire = dump.Wires[names[first.substr(1)]];
            const bool low = first[0] == '0';
            const bool before = wire.empty() ? false : wire.back().second;
            if (low != before) {
                wire.push_back({now, low});
            }
        }
    }
    return dump;
}

// The bus's published minimums (ns) and the shortest clock period, speed by speed.
struct Bounds {
    bus::Speed Speed;
    long HoldStart, Low, High, SetupStart, SetupData, SetupStop, BusFree, Period;
};

const Bounds Table[] = {
    {bus::Speed::Standard, 4000, 4700, 4000, 4700, 250, 4000, 4700, 10000},
    {bus::Speed::Fast, 600, 1300, 600, 600, 100, 600, 1300, 2500},
    {bus::Speed::FastPlus, 260, 500, 260, 260, 50, 260, 500, 1000},
};

// Every time measured on the dump's bus lines is at least its minimum; a STOP leaves the
// bus free at least tBUF to the end of the dump, and the first START comes after as long.
void ExpectWithinTheTable(const Dump& dump, const Bounds& b) {
    const decoder::Line& scl = dump.Wires.at("SCL");
    const decoder::Line& sda = dump.Wires.at("SDA");
    const decoder::Measured m = decoder::Measure(scl, sda);
    const std::pair<const char*, std::pair<long, long>> times[] = {
        {"tHD;STA", {m.HoldStart, b.HoldStart}},
        {"tLOW", {m.Low, b.Low}},
        {"tHIGH", {m.High, b.High}},
        {"tSU;STA", {m.SetupStart, b.SetupStart}},
        {"tSU;DAT", {m.SetupData, b.SetupData}},
        {"tSU;STO", {m.SetupStop, b.SetupStop}},
        {"tBUF", {m.BusFree, b.BusFree}},
        {"period", {m.Period, b.Period}},
    };
    for (const auto& [name, measured] : times) {
        if (measured.first >= 0) {
            EXPECT_GE(measured.first, measured.second) << name;
        }
    }
    if (!sda.empty()) {
        EXPECT_GE(sda.front().first, b.BusFree) << "bus free before the first START";
        if (!sda.back().second) {
            EXPECT_GE(dump.End - sda.back().first, b.BusFree) << "bus free after the STOP";
        }
    }
}

std::string VcdOf(const std::string& text, bus::Speed speed) {
    const bus::ParsedTransaction parsed = bus::ParseTransaction(text);
    EXPECT_TRUE(parsed.Valid) << text << ": " << parsed.Error.Message();
    return WriteVcd(SignalsOf(bus::Play(parsed.Transaction, speed), "Adresse et données"),
                    DescribeTransaction(parsed.Transaction, speed));
}

// The transaction as the notation writes it, the stretches left out: what a decoder of the
// two lines can tell.
std::string Unstretched(const std::string& text) {
    std::istringstream tokens(bus::TransactionText(bus::ParseTransaction(text).Transaction));
    std::string out;
    for (std::string token; tokens >> token;) {
        if (token[0] != '~') {
            out += (out.empty() ? "" : " ") + token;
        }
    }
    return out;
}

// sigrok-cli's annotations back in the notation.
std::string SigrokText(const fs::path& vcd) {
    std::istringstream lines(
        Run("sigrok-cli -i '" + vcd.string() + "' -P i2c:scl=SCL:sda=SDA -A i2c 2>&1"));
    const std::map<std::string, std::string> words = {
        {"Start", "S"}, {"Start repeat", "Sr"}, {"Stop", "P"}, {"ACK", "A"}, {"NACK", "N"}};
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "i2c-1: ";
        if (line.rfind(prefix, 0) != 0) {
            ADD_FAILURE() << "unexpected output: " << line;
            continue;
        }
        const std::string a = line.substr(prefix.size());
        std::string token;
        if (words.count(a)) {
            token = words.at(a);
        } else if (a.rfind("Address ", 0) == 0) {
            token = "0x" + a.substr(a.size() - 2) + (a.rfind("Address read", 0) == 0 ? " R" : " W");
        } else if (a.rfind("Data ", 0) == 0) {
            token = "0x" + a.substr(a.size() - 2);
        } else {
            continue; // a bit, or Write and Read beside the address
        }
        out += (out.empty() ? "" : " ") + token;
    }
    return out;
}

TEST_F(SigrokDecoder, ReadsRandomTransactionsAtEverySpeedAsTheyWereWritten) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int n = 0;
    for (const Bounds& bounds : Table) {
        // Fixed cases first: a register read, a refused address, stretches, two transactions
        // one after the other on the bus.
        std::vector<std::string> texts = {
            "S 1010000 W A 00010000 A Sr 1010000 R A 0xCA N P",
            "S 0x3C R N P",
            "S 0x50 W A ~16 0x01 A ~1 0x02 N P",
            "S 0x00 W 0xFF P S 0x7F R 0x80 0x01 P",
        };
        for (int i = 0; i < 12; ++i) {
            std::string text = random_transaction::Make(random);
            if (i % 4 == 0) {
                text += " " + random_transaction::Make(random);
            }
            texts.push_back(text);
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(bus::SpeedName(bounds.Speed) + ": " + text);
            const std::string vcd = VcdOf(text, bounds.Speed);
            const fs::path path = dir_ / ("t" + std::to_string(++n) + ".vcd");
            std::ofstream(path) << vcd;
            EXPECT_EQ(SigrokText(path), Unstretched(text));

            const Dump dump = ReadVcd(vcd);
            ExpectWithinTheTable(dump, bounds);
            // Each stretch: the slave alone holds SCL low, k periods beyond the low time.
            std::vector<int> stretches;
            for (const bus::Element& e : bus::ParseTransaction(text).Transaction.Elements) {
                if (e.Kind == bus::ElementKind::Stretch) {
                    stretches.push_back(e.Periods);
                }
            }
            const decoder::Line& slave = dump.Wires.at("SCL_esclave");
            ASSERT_EQ(slave.size(), 2 * stretches.size());
            for (std::size_t k = 0; k < stretches.size(); ++k) {
                const long from = slave[2 * k].first;
                const long to = slave[2 * k + 1].first;
                EXPECT_GE(to - from, bounds.Low + stretches[k] * bounds.Period);
                EXPECT_FALSE(decoder::LowAt(dump.Wires.at("SCL_maitre"), to - 1));
                EXPECT_TRUE(decoder::LowAt(dump.Wires.at("SCL"), to - 1));
            }
        }
    }
}

// The six commands' dumps keep the standard mode's times too.
TEST(ExportedTiming, TheCommandsMeetTheStandardModesMinimums) {
    for (const BusState& s :
         {Sequence(ModeStart), Sequence(ModeByte, "10110001"), Sequence(ModeAddress, "10100001"),
          Sequence(ModeWrite, "10100000", "11001010"),
          Sequence(ModeRead, "11010011", "00111100")}) {
        SCOPED_TRACE(s.Mode);
        const Dump dump = ReadVcd(WriteVcd(RunBusSignals(s), DescribeRun(s)));
        EXPECT_EQ(dump.Wires.size(), 6u);
        ExpectWithinTheTable(dump, Table[0]);
        const decoder::Measured m = decoder::Measure(dump.Wires.at("SCL"), dump.Wires.at("SDA"));
        if (s.Mode != ModeStart) {
            EXPECT_GE(m.HoldStart, 0);
            EXPECT_GE(m.SetupStop, 0);
        }
    }
}

} // namespace
