// SPDX-License-Identifier: GPL-3.0-or-later
// An independent reading of the drawn waveforms: a small I2C decoder, fed with the points
// recorded on SCL and SDA, must read back the bits that were loaded, for many random
// sequences of every kind; and the resulting line must be the wired AND of both sides.
#include "support/FakeEngineHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Reads the bus as a logic analyser would: START and STOP are SDA changes while SCL is
// high; a bit is SDA sampled at an SCL rise, kept once SCL falls again (the rise that
// precedes STOP carries no bit). Returns 'S', 'P', '0' and '1' in bus order; "!" marks
// a slanted edge or SCL and SDA changing at the same x, which leave the reading unsure.
std::string DecodeI2c(const std::vector<XY>& scl, const std::vector<XY>& sda) {
    if (scl.empty() || sda.empty()) {
        return "";
    }
    struct Change {
        double x;
        bool high;
        bool onScl;
    };
    std::vector<Change> changes;
    for (const auto* trace : {&scl, &sda}) {
        const std::vector<XY>& points = *trace;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i].Y == points[i - 1].Y) {
                continue;
            }
            if (points[i].X != points[i - 1].X) {
                return "!";
            }
            changes.push_back({points[i].X, points[i].Y > 0, trace == &scl});
        }
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.x < b.x; });
    for (std::size_t i = 1; i < changes.size(); ++i) {
        if (changes[i].x == changes[i - 1].x && changes[i].onScl != changes[i - 1].onScl) {
            return "!";
        }
    }
    std::string out;
    bool sclHigh = scl.front().Y > 0;
    bool sdaHigh = sda.front().Y > 0;
    char pending = 0;
    for (const Change& c : changes) {
        if (c.onScl) {
            if (c.high) {
                pending = sdaHigh ? '1' : '0';
            } else if (pending) {
                out += pending;
                pending = 0;
            }
            sclHigh = c.high;
        } else {
            if (sclHigh) {
                out += c.high ? 'P' : 'S';
                pending = 0;
            }
            sdaHigh = c.high;
        }
    }
    return out;
}

std::string Text(const std::vector<int>& bits) {
    std::string out;
    for (int b : bits) {
        out += char('0' + b);
    }
    return out;
}

TEST(Decoder, ReadsItsOwnFixtures) {
    // START, bits 1 and 0, STOP; then a slanted SDA edge.
    const std::vector<XY> scl = {{0, 90},  {20, 90}, {20, 0},  {30, 0},  {30, 90},
                                 {40, 90}, {40, 0},  {50, 0},  {50, 90}, {60, 90},
                                 {60, 0},  {70, 0},  {70, 90}, {90, 90}};
    const std::vector<XY> sda = {{0, 90},  {10, 90}, {10, 0}, {25, 0},  {25, 90},
                                 {45, 90}, {45, 0},  {80, 0}, {80, 90}, {90, 90}};
    EXPECT_EQ(DecodeI2c(scl, sda), "S10P");
    EXPECT_EQ(DecodeI2c(scl, {{0, 90}, {10, 0}}), "!");
}

struct Sequence {
    TMode mode;
    std::vector<int> bits;
};

// What the resulting line and the master's own line say for a sequence: the slave
// acknowledges the address and a written byte; the master leaves the byte it reads
// unacknowledged.
std::string ExpectedOnResult(const Sequence& s) {
    const std::string first = Text({s.bits.begin(), s.bits.begin() + 8});
    if (s.mode == ModeByte || s.mode == ModeAddress) {
        return "S" + first + "0P";
    }
    return "S" + first + "0" + Text({s.bits.begin() + 8, s.bits.end()}) +
           (s.mode == ModeRead ? "1P" : "0P");
}

std::string ExpectedOnMaster(const Sequence& s) {
    // The master releases SDA in the acknowledges and while the slave sends data.
    const std::string first = Text({s.bits.begin(), s.bits.begin() + 8});
    if (s.mode == ModeByte || s.mode == ModeAddress) {
        return "S" + first + "1P";
    }
    const std::string data =
        s.mode == ModeRead ? "11111111" : Text({s.bits.begin() + 8, s.bits.end()});
    return "S" + first + "1" + data + "1P";
}

std::vector<Sequence> RandomSequences() {
    std::mt19937 random(20240611);
    std::bernoulli_distribution coin;
    std::vector<Sequence> out;
    for (int n = 0; n < 40; ++n) {
        for (TMode mode : {ModeByte, ModeAddress, ModeWrite, ModeRead}) {
            const int count = mode == ModeWrite || mode == ModeRead ? 16 : 8;
            Sequence s{mode, {}};
            for (int i = 0; i < count; ++i) {
                s.bits.push_back(coin(random) ? 1 : 0);
            }
            // The read/write bit of the two-frame sequences is fixed by the command.
            if (mode == ModeWrite || mode == ModeRead) {
                s.bits[7] = mode == ModeRead ? 1 : 0;
            }
            out.push_back(s);
        }
    }
    return out;
}

TEST(DecodedBus, ReadsBackEveryLoadedSequence) {
    for (const Sequence& s : RandomSequences()) {
        SCOPED_TRACE(int(s.mode));
        SCOPED_TRACE(Text(s.bits));
        EngineRig rig;
        rig.Run(s.mode, s.bits);
        const std::vector<XY>& scl = rig.host.Points(Chart::Scl);
        EXPECT_EQ(DecodeI2c(scl, rig.host.Points(Chart::SdaResult)), ExpectedOnResult(s));
        EXPECT_EQ(DecodeI2c(scl, rig.host.Points(Chart::SdaMaster)), ExpectedOnMaster(s));
    }
}

TEST(DecodedBus, ResultingLineIsTheWiredAndOfBothSides) {
    for (const Sequence& s : RandomSequences()) {
        SCOPED_TRACE(int(s.mode));
        SCOPED_TRACE(Text(s.bits));
        EngineRig rig;
        rig.Run(s.mode, s.bits);
        const std::vector<XY>& master = rig.host.Points(Chart::SdaMaster);
        const std::vector<XY>& slave = rig.host.Points(Chart::SdaSlave);
        const std::vector<XY>& result = rig.host.Points(Chart::SdaResult);
        ASSERT_EQ(result.back().X, master.back().X);
        ASSERT_EQ(result.back().X, slave.back().X);
        for (double x = 0.5; x < result.back().X; x += 1) {
            const double wiredAnd = std::min(LevelAfter(master, x), LevelAfter(slave, x));
            if (LevelAfter(result, x) != wiredAnd) {
                ADD_FAILURE() << "x = " << x;
                break;
            }
        }
    }
}

TEST(DecodedBus, ShortSequencesShowOnlyTheStartCondition) {
    EngineRig idle;
    idle.Run(ModeIdle);
    EXPECT_EQ(DecodeI2c(idle.host.Points(Chart::Scl), idle.host.Points(Chart::SdaMaster)), "");
    EngineRig start;
    start.Run(ModeStart);
    EXPECT_EQ(DecodeI2c(start.host.Points(Chart::Scl), start.host.Points(Chart::SdaMaster)), "S");
}

} // namespace
