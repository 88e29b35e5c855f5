// SPDX-License-Identifier: GPL-3.0-or-later
// What each reader makes of its format: sigrok sessions of one to eight bytes a sample, in
// chunks taken in numeric order, samples scanned for changes as a sample-by-sample walk
// finds them; the channels kept within the edge budget; VCDs of any timescale, scopes,
// identifiers and values; Saleae's CSV as its versions write it.
#include "capture/ChannelChoice.h"
#include "capture/Recording.h"
#include "capture/SampleScanner.h"
#include "test_capture_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace capture;
using bus::Level;

namespace {

// A failed read is recorded without stopping the test, because gtest's ASSERT macros return
// without a value and so need a void function. The caller then goes on with an empty Recording,
// which is why the tests assert the number of lines before they index them where the count
// matters.
Recording Read(const std::string& path, const ReadOptions& options = {}) {
    Result<Recording> read = ReadRecording(path, options);
    EXPECT_TRUE(read) << read.Error();
    return read ? std::move(*read) : Recording{};
}

// Metadata counts probes from 1 while the names count from 0, as bits do: Probes(2) gives
// "probe1=D0" and "probe2=D1".
std::string Probes(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) {
        lines += "probe" + std::to_string(i) + "=D" + std::to_string(i - 1) + "\n";
    }
    return lines;
}

} // namespace

// The expected lines come from fixtures::LineOfBit on the very bytes that were zipped, so the scan
// is held against a separate computation and not against stored results. The seed is fixed, so a
// failure comes back with the same samples at the next run.
TEST(CaptureFormats, SamplesOfAnyWidthAreScannedAsAWalkOverEverySampleFindsThem) {
    // Runs of random lengths, many shorter than the scan's 64-byte blocks, at random values;
    // only some of the bits are channels. The runs are cut in chunks of a size that splits
    // samples.
    std::mt19937 random(24);
    fixtures::Scratch scratch;
    for (int unit : {1, 2, 3, 4, 8}) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        std::string samples;
        // Whole runs are appended, so the size stays a multiple of the unit and may pass 200000
        // samples by up to 299.
        while (samples.size() < 200000 * static_cast<std::size_t>(unit)) {
            // One run in three lasts 1 to 4 samples, the others 1 to 300. At one byte a sample
            // this puts several changes in some 64-byte blocks and none at all in others.
            const std::size_t run = random() % 3 == 0 ? random() % 4 + 1 : random() % 300 + 1;
            std::string value(static_cast<std::size_t>(unit), '\0');
            for (char& byte : value) {
                // With this mask, even bits 0 and 2 of a byte move, even bits 4 and 6 stay low,
                // and odd bits 5 and 7 move without being channels. A change confined to bits 5
                // and 7 must therefore give no edge on any line.
                byte = static_cast<char>(random() & 0xA5);
            }
            for (std::size_t i = 0; i < run; ++i) {
                samples += value;
            }
        }
        // Every other bit a channel (bits 0, 2, 5, 7 of each byte are the ones that change).
        std::string device = "samplerate=4 MHz\nunitsize=" + std::to_string(unit) + "\n";
        // Bit 0 becomes probe1, bit 2 probe3, and so on, which leaves gaps in the probe numbers.
        // That makes 4 channels for each byte of the unit.
        for (int bit = 0; bit < 8 * unit; bit += 2) {
            device += "probe" + std::to_string(bit + 1) + "=B" + std::to_string(bit) + "\n";
        }
        // 4093 is a multiple of none of the units but 1: it leaves 1 byte over for units 2, 3 and
        // 4, and 5 bytes for 8. Samples therefore begin in one chunk and end in the next.
        const Recording recording =
            Read(scratch.Write("random.sr", fixtures::SigrokSession(device, samples, 4093)));
        EXPECT_EQ(recording.Samples, samples.size() / static_cast<std::size_t>(unit));
        ASSERT_EQ(recording.Channels.Lines.size(), static_cast<std::size_t>(4 * unit));
        for (int bit = 0; bit < 8 * unit; bit += 2) {
            const bus::Line& line = *recording.Channels.Named("B" + std::to_string(bit));
            // Sources holds the declared channels without gaps, while Number is the bit counted
            // from 0: bit 6 is found at Sources[3]. The last argument of LineOfBit below is the
            // sample period, 250 ns at 4 MHz.
            EXPECT_EQ(recording.Sources[static_cast<std::size_t>(bit / 2)].Number, bit);
            fixtures::ExpectSameLine(line, fixtures::LineOfBit(samples, unit, bit, 250));
        }
    }
}

TEST(CaptureFormats, SampleTimesAreRoundedToTheNanosecondAndStopBeforeTheyOverflow) {
    // Three samples at 12 MHz make exactly 250 ns, while one makes 83.33 and is rounded to 83.
    // Rounding each sample's own time keeps the error from adding up, as it would if a rounded
    // period were multiplied: 3 × 83 is 249.
    EXPECT_EQ(SampleClock(12e6).At(3), 250);
    EXPECT_EQ(SampleClock(12e6).At(1), 83);
    // A large index must lose nothing: 724000767 × 250 ns is 181000191750 ns to the unit.
    EXPECT_EQ(SampleClock(4e6).At(724000767), 181000191750);
    // The bound is held in floating point because the sum compared with it below goes past the
    // greatest bus::Time, which integer arithmetic could not hold.
    const long double greatest = std::numeric_limits<bus::Time>::max();
    // At 1 THz, the count of samples runs out first.
    EXPECT_EQ(SampleClock(1e12).LastSample(), std::numeric_limits<std::uint64_t>::max());
    // The last possible sample is at about 1.8e16 ns here; a time that had overflowed could show
    // up as negative.
    EXPECT_GT(SampleClock(1e12).At(std::numeric_limits<std::uint64_t>::max()), 0);
    for (double rate : {1e3, 3e6, 12e6, 16e6, 1e9}) {
        SCOPED_TRACE(rate);
        const SampleClock clock(rate);
        const bus::Time last = clock.At(clock.LastSample());
        EXPECT_GT(last, 0);
        // The last sample must also not stop too early: one more period and a margin of 4097 ns
        // have to pass the greatest time. At 1 kHz, where a period is 1000000 ns, it lies less
        // than 1004097 ns from the limit.
        EXPECT_GT(last + 1e9L / rate + 4096 + 1, greatest);
    }
}

// Two things are checked at once, the order of the chunks and the place of a bit in a sample of
// two bytes. An error in either moves edges away from those of LineOfBit, which works on the bytes
// before they are cut.
TEST(CaptureFormats, ChunksAreTakenInNumericOrderAndChannelNineIsBitOneOfByteOne) {
    fixtures::I2cSamples bus(9, 0, 2);
    bus.Idle(4).Start().Byte(0xA0).Byte(0x3C).Stop().Idle(4);
    // Chunks of 15 bytes: samples of 2 bytes straddle them; 12 chunks, listed backwards.
    std::vector<fixtures::ZipEntry> entries = fixtures::SigrokEntries(
        "total probes=16\nsamplerate=1 MHz\nunitsize=2\nprobe1=SDA\nprobe10=SCL\n", bus.Bytes(),
        15);
    // The first two entries are not chunks, so 12 entries mean at least ten chunks. From ten on,
    // the order of the names as text differs from that of their numbers, since "10" sorts before
    // "2".
    ASSERT_GE(entries.size(), 12u);
    // The first two entries keep their places and the chunks go backwards, so reading them as the
    // archive lists them would fail too.
    std::reverse(entries.begin() + 2, entries.end());
    fixtures::Scratch scratch;
    const Recording recording = Read(scratch.Write("order.sr", fixtures::Zip(entries)));
    fixtures::ExpectSameLine(*recording.Channels.Named("SCL"),
                             fixtures::LineOfBit(bus.Bytes(), 2, 9, 1000));
    fixtures::ExpectSameLine(*recording.Channels.Named("SDA"),
                             fixtures::LineOfBit(bus.Bytes(), 2, 0, 1000));
    // Sources follows the probes declared, SDA then SCL, so SCL is second although its bit is 9,
    // one less than its probe number.
    EXPECT_EQ(recording.Sources[1].Number, 9);
    // No channel is named "9", so the text is taken as a channel number. The choice holds an index
    // into Lines, here 1, and not that number.
    const Result<ChannelChoice> choice = ChooseChannels(recording, std::string("9"), std::nullopt);
    ASSERT_TRUE(choice) << choice.Error();
    EXPECT_EQ(recording.Channels.Lines[static_cast<std::size_t>(choice->Scl)].Name, "SCL");
}

TEST(CaptureFormats, FirstVersionSessionsAndTheirSpacedMetadataAreRead) {
    fixtures::I2cSamples bus(5, 7);
    bus.Idle(3).Start().Byte(0x5A).Stop();
    // The samples are in a single entry, the one that capturefile names, without chunk numbers.
    // Keys and values are set apart by " = ", where the other sessions of these tests write "="
    // alone.
    const std::string metadata = "[global]\nsigrok version = 0.2.0\n[device 1]\n"
                                 "driver = saleae-logic\ncapturefile = logic-1\nunitsize = 1\n"
                                 "total probes = 8\nsamplerate = 1 MHz\n" +
                                 Probes(8);
    fixtures::Scratch scratch;
    const Recording recording = Read(scratch.Write(
        "v1.sr",
        fixtures::Zip({{"version", "1"}, {"metadata", metadata}, {"logic-1", bus.Bytes()}})));
    EXPECT_EQ(recording.Format, "session sigrok");
    ASSERT_EQ(recording.Channels.Lines.size(), 8u);
    // D5 is probe6, hence bit 5, the bit given to SCL when the samples were built.
    fixtures::ExpectSameLine(recording.Channels.Lines[5],
                             fixtures::LineOfBit(bus.Bytes(), 1, 5, 1000));
}

// The same samples are read three times under a budget of 300 edges, and the third channel is
// given up each time for another reason or by another way. The notes are compared whole, since
// they are what the user reads.
TEST(CaptureFormats, ABusyChannelIsGivenUpPastTheBudgetAndSclAndSdaKeepEveryEdge) {
    fixtures::I2cSamples bus(0, 1);
    // The mask sets bit 2, the third channel, toggling beside the bus on bits 0 and 1.
    bus.Toggling(1u << 2);
    // SCL alone goes past the budget: 20 frames of two bytes clock at least 20 × 2 × 8 = 320 bits.
    // If it is kept whole below, it is because the budget does not count it.
    for (int i = 0; i < 20; ++i) {
        bus.Idle(3).Start().Byte(0xA0).Byte(0x10 + i).Stop();
    }
    const std::string samples = bus.Bytes();
    fixtures::Scratch scratch;
    const struct {
        const char* Names;
        bool BusOnly;
        std::string Note;
    } cases[] = {
        // Named: SCL and SDA are known before reading, the third channel is over budget.
        {"probe1=SCL\nprobe2=SDA\nprobe3=CLKOUT\n", false,
         "le canal « CLKOUT » change trop souvent pour garder ses fronts (300 fronts au plus sur "
         "les canaux autres que SCL et SDA) : il est laissé inconnu ; s'il s'agit de SCL ou de "
         "SDA, désignez-le."},
        // Nameless: over budget, SCL and SDA are found by behaviour and kept; the other goes.
        {"probe1=0\nprobe2=1\nprobe3=2\n", false,
         "le canal « 2 » change trop souvent pour garder ses fronts (300 fronts au plus sur les "
         "canaux autres que SCL et SDA) : il est laissé inconnu ; s'il s'agit de SCL ou de SDA, "
         "désignez-le."},
        // Only SCL and SDA wanted: the other is not even looked at.
        {"probe1=SCL\nprobe2=SDA\nprobe3=CLKOUT\n", true,
         "seuls SCL et SDA sont lus : les autres canaux sont laissés inconnus."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Names);
        ReadOptions options;
        options.EdgeBudget = 300;
        options.BusOnly = c.BusOnly;
        const Recording recording = Read(
            scratch.Write("busy.sr", fixtures::SigrokSession(
                                         std::string("samplerate=1 MHz\n") + c.Names, samples)),
            options);
        // A channel given up keeps its line and its source, so the indices of the others do not
        // shift; only its level and edges are missing.
        ASSERT_EQ(recording.Channels.Lines.size(), 3u);
        // Comparing the whole vector also proves that no second note was added.
        EXPECT_EQ(recording.Notes, std::vector<std::string>{c.Note});
        EXPECT_FALSE(recording.Sources[2].Kept);
        EXPECT_EQ(recording.Channels.Lines[2].Initial(), Level::Unknown);
        EXPECT_EQ(recording.Channels.Lines[2].EdgeCount(), 0u);
        for (int bit : {0, 1}) {
            EXPECT_TRUE(recording.Sources[static_cast<std::size_t>(bit)].Kept);
            fixtures::ExpectSameLine(recording.Channels.Lines[static_cast<std::size_t>(bit)],
                                     fixtures::LineOfBit(samples, 1, bit, 1000));
        }
        // The names decide in the first and third cases, and behaviour in the second, where the
        // names are mere numbers.
        const Result<ChannelChoice> choice = ChooseChannels(recording, std::nullopt, std::nullopt);
        ASSERT_TRUE(choice) << choice.Error();
        EXPECT_EQ(choice->Scl, 0);
        EXPECT_EQ(choice->Sda, 1);
        // Given up, it cannot be chosen after the reading: it must be named before.
        const Result<ChannelChoice> late =
            ChooseChannels(recording, std::string("2"), std::nullopt);
        ASSERT_FALSE(late);
        // The error carries a Remedy beside its text, so a caller can tell what to propose without
        // searching the message.
        EXPECT_EQ(late.Fix(), Remedy::GiveChannels);
        EXPECT_NE(late.Error().find("a été laissé de côté à la lecture"), std::string::npos);
    }
}

// The times in the table are those of #100000: at 10 ps a unit, 100000 units are 1000000 ps, or
// 1000 ns. The scales finer than a nanosecond are tried at times that fall on whole nanoseconds,
// so rounding plays no part here. "1ns" also checks a scale written without a space.
TEST(CaptureFormats, AVcdTimescaleOfAnyUnitGivesNanoseconds) {
    const struct {
        const char* Scale;
        bus::Time At; // of #100000
    } cases[] = {
        {"1 s", 100000'000000000}, {"10 ms", 1000'000000000}, {"100 us", 10'000000000},
        {"1ns", 100000},           {"10 ps", 1000},           {"100 fs", 10},
    };
    fixtures::Scratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scale);
        const Recording recording =
            Read(scratch.Write("scale.vcd", std::string("$timescale ") + c.Scale +
                                                " $end\n$var wire 1 ! SCL $end\n$enddefinitions "
                                                "$end\n#0 1!\n#100000 0!\n#300000 1!\n"));
        const bus::Line& line = recording.Channels.Lines.at(0);
        // The value at #0 is the initial level and not an edge, so three changes leave two edges.
        ASSERT_EQ(line.EdgeCount(), 2u);
        EXPECT_EQ(line.Edges()[0].At, c.At);
        EXPECT_EQ(line.Edges()[1].At, 3 * c.At);
        EXPECT_EQ(recording.Channels.End, 3 * c.At);
    }
}

TEST(CaptureFormats, AVcdsScopesIdentifiersAndValuesAreReadAsToolsWriteThem) {
    // The text gathers what could mislead a reader: a keyword inside a comment, identifiers made
    // of "$" or holding "#", a vector and a real among the wires, one identifier declared twice,
    // several changes on a line after their time, and x and z in either case.
    const std::string vcd = "$date today $end\n$version a simulator $end\n"
                            "$comment two buses, $scope inside a comment $end\n"
                            "$timescale 1 ns $end\n"
                            "$scope module top $end\n"
                            " $scope module a $end\n"
                            "  $var wire 1 !# scl $end\n"
                            "  $var wire 1 $ sda $end\n"
                            "  $var wire 8 % data [7:0] $end\n"
                            "  $var real 1 & voltage $end\n"
                            " $upscope $end\n"
                            " $scope module b $end\n"
                            "  $var reg 1 ab scl $end\n"
                            "  $var wire 1 cd d [3] $end\n"
                            "  $var wire 1 $ sda_copy $end\n"
                            " $upscope $end\n"
                            "$upscope $end\n"
                            "$enddefinitions $end\n"
                            "$comment the start $end\n"
                            "#0\n$dumpvars\n1!#\n1$\nb00000000 %\nr3.3 &\nxab\nzcd\n$end\n"
                            "#10 0!# 0$ 1ab\n#20 1!# b10101010 % r0.1 & Xcd\n#25 0cd\n#30 1$\n";
    fixtures::Scratch scratch;
    const Recording recording = Read(scratch.Write("tools.vcd", vcd));
    std::vector<std::string> paths;
    for (const ChannelSource& source : recording.Sources) {
        paths.push_back(source.Path);
    }
    // Channels come in the order of their declarations. The 8-bit vector and the real have none,
    // and the index [3] is joined to its name without the space.
    EXPECT_EQ(paths, (std::vector<std::string>{"top.a.scl", "top.a.sda", "top.b.scl", "top.b.d[3]",
                                               "top.b.sda_copy"}));
    const auto line = [&](std::size_t i) -> const bus::Line& {
        return recording.Channels.Lines[i];
    };
    EXPECT_EQ(line(0).Name, "scl");
    EXPECT_EQ(fixtures::EdgesOf(line(0)), (fixtures::Edges{{10, Level::Low}, {20, Level::High}}));
    // x at #0 leaves the level unknown, and the first known value, at #10, then counts as an edge.
    EXPECT_EQ(line(2).Initial(), Level::Unknown);
    EXPECT_EQ(fixtures::EdgesOf(line(2)), (fixtures::Edges{{10, Level::High}}));
    // z and then X both mean unknown, so #20 brings no edge; the first comes with the 0 at #25.
    EXPECT_EQ(line(3).Initial(), Level::Unknown);
    EXPECT_EQ(fixtures::EdgesOf(line(3)), (fixtures::Edges{{25, Level::Low}}));
    // One identifier, two wires.
    fixtures::ExpectSameLine(line(4), line(1));
    EXPECT_EQ(fixtures::EdgesOf(line(1)), (fixtures::Edges{{10, Level::Low}, {30, Level::High}}));
    EXPECT_EQ(recording.Channels.End, 30);

    // Two wires named scl: the user tells them apart by their paths.
    const Result<ChannelChoice> same = ChooseChannels(recording, std::string("scl"), std::nullopt);
    ASSERT_FALSE(same);
    EXPECT_EQ(same.Error(), "« " + recording.File +
                                " » : plusieurs canaux répondent à « scl » (SCL) : « top.a.scl », "
                                "« top.b.scl » ; désignez-en un par son chemin.");
    // Full paths settle what the bare name could not: index 2 is the scl of module b, after the
    // two wires of module a.
    const Result<ChannelChoice> path =
        ChooseChannels(recording, std::string("top.b.scl"), std::string("top.a.sda"));
    ASSERT_TRUE(path) << path.Error();
    EXPECT_EQ(path->Scl, 2);
    EXPECT_EQ(path->Sda, 1);
}

TEST(CaptureFormats, AVcdWithoutTimescaleOrStartingLateSaysWhatItAssumed) {
    fixtures::Scratch scratch;
    const Recording recording = Read(scratch.Write(
        "late.vcd", "$var wire 1 ! SCL $end\n$enddefinitions $end\n#500 1!\n#700 0!\n"));
    EXPECT_EQ(recording.Notes,
              (std::vector<std::string>{"sans $timescale, son unité de temps est prise égale à "
                                        "1 ns.",
                                        "ses temps commencent à #500 : ils sont comptés depuis ce "
                                        "début."}));
    // The change at #500 falls on the start, so it sets the initial level; the one at #700 becomes
    // an edge at 700 - 500 = 200 ns.
    EXPECT_EQ(recording.Channels.Lines[0].Initial(), Level::High);
    EXPECT_EQ(fixtures::EdgesOf(recording.Channels.Lines[0]), (fixtures::Edges{{200, Level::Low}}));
}

TEST(CaptureFormats, SaleaeCsvOfEitherVersionIsRead) {
    fixtures::Scratch scratch;
    // Logic 2, with times before the trigger; Logic 1, spaced, with a byte-order mark and
    // Windows line ends.
    const std::string csvs[] = {
        "Time [s],SCL,SDA\n-0.000010000,1,1\n-0.000009000,1,0\n-0.000008500,0,0\n0.000000000,1,1\n",
        "\xEF\xBB\xBFTime[s], SCL, SDA\r\n0.000000000, 1, 1\r\n0.000001000, 1, 0\r\n"
        "0.000001500, 0, 0\r\n0.000010000, 1, 1\r\n",
    };
    // Both texts describe the same trace once times are counted from the first row, so one set of
    // expectations serves for both: in the first, -8.5 µs less -10 µs gives the 1500 ns of the
    // second.
    for (const std::string& csv : csvs) {
        const Recording recording = Read(scratch.Write("saleae.csv", csv));
        EXPECT_EQ(recording.Format, "CSV de Saleae Logic");
        ASSERT_EQ(recording.Channels.Lines.size(), 2u);
        EXPECT_EQ(recording.Channels.Lines[0].Name, "SCL");
        EXPECT_EQ(fixtures::EdgesOf(recording.Channels.Lines[0]),
                  (fixtures::Edges{{1500, Level::Low}, {10000, Level::High}}));
        EXPECT_EQ(fixtures::EdgesOf(recording.Channels.Lines[1]),
                  (fixtures::Edges{{1000, Level::Low}, {10000, Level::High}}));
        EXPECT_EQ(recording.Channels.End, 10000);
        // Without a rate, the closest two rows bound the resolution.
        EXPECT_EQ(recording.Channels.SamplePeriod, 500);
        // The note on the rate is the last one in both cases; the first text has another before
        // it, about its negative start.
        EXPECT_EQ(recording.Notes.back(),
                  "sa fréquence d'échantillonnage n'est pas dans le fichier : la précision de ses "
                  "temps est prise égale au plus petit écart entre deux lignes, 500 ns ; donnez "
                  "la fréquence pour mieux faire.");
    }
    EXPECT_EQ(Read(scratch.Write("saleae.csv", csvs[0])).Notes.front(),
              "ses temps commencent à -10 µs : ils sont comptés depuis sa première ligne.");
    ReadOptions options;
    // With the rate given, the period is 1e9 / 25e6 = 40 ns instead of the 500 ns between the
    // closest rows. The second text starts at 0, so no note is left at all.
    options.Rate = 25e6;
    const Recording rated = Read(scratch.Write("saleae.csv", csvs[1]), options);
    EXPECT_EQ(rated.Channels.SamplePeriod, 40);
    EXPECT_TRUE(rated.Notes.empty());
}
