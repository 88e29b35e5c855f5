// SPDX-License-Identifier: GPL-3.0-or-later
// The real recordings of tests/captures/ read: SCL and SDA chosen as each one's note says,
// by name or by behaviour; the edges on the samples where sigrok-cli puts them; the same
// recordings converted by sigrok-cli to VCD, and laid out as Saleae Logic's CSV, read back
// to the same trace; and the program's own signal files read back.
#include "capture/ChannelChoice.h"
#include "capture/Recording.h"
#include "test_capture_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace capture;

namespace {

// One row of the table that drives most of the tests below. File is relative to the captures
// directory, and a Rate of 0 leaves the file's own rate in force. Rows are aggregates whose last
// members may be left out, so a row that clears SigrokVcd has to write its Rate too, even when it
// is 0.
struct Capture {
    const char* File;
    const char* Scl; // the channels' names
    const char* Sda;
    const char* How; // how they are found
    double Rate = 0; // given to the reader where the file's is missing or wrong
    // sigrok-cli writes a VCD of it that holds its samples (see the tests below).
    bool SigrokVcd = true;
};

// These are pieces of the sentence that explains a choice to the user. The tests look for them
// inside ChannelChoice::How, so a new wording there has to be carried over here.
const char* const ByName = "d'après leurs noms";
const char* const ByBehaviour = "d'après leur comportement";

// A row added here joins the tests that loop over the table. If its SigrokVcd stays true, it is
// also converted by sigrok-cli, and the count of 14 conversions expected further down has to
// follow.
const Capture Captures[] = {
    {"rtc_dallas_ds3231/ds3231_ex1.sr", "SCL", "SDA", ByName},
    {"sensirion_sht2x/i2c-sht21-100khz-read-serial-hold.sr", "SCL", "SDA", ByName, 0, false},
    {"wii_nunchuk/wii_nunchuk_init.sr", "SCL", "SDA", ByName},
    {"eeprom_24xx/microchip_24aa025uid/24aa025uid_bytewrite5_6ms_delay.sr", "SCL", "SDA", ByName},
    {"eeprom_24xx/microchip_24aa025uid/24aa025uid_seqrndread8_pagewrite8_seqrndread8.sr", "SCL",
     "SDA", ByName},
    {"potentiometer/analog_devices_ad5258/ad5258_write_eeprom_63_readback_nack.sr", "SCL", "SDA",
     ByName},
    {"edid/samsung_syncmaster203b.sr", "scl", "sda", ByName},
    {"rtc_dallas_ds1307/rtc_ds1307_500khz_sqw32khz_mode12h_pm.sr", "CLK", "DATA", ByName},
    {"eeprom_24xx/attiny13_i2c/braintechnology_usb_lps_powerup.sr", "PB2/SCL", "PB1/SDA", ByName},
    {"microchip_mcp23017/mcp23017_counter_init_ab_write_read.sr", "SCL", "SDA", ByName},
    {"nxp_pca9571/pca9571_warning.sr", "SCL", "SDA", ByName},
    {"rtc_epson_8564je/8564je_nacks.sr", "SCL", "SDA", ByName},
    {"melexis_mlx90614/melexis_mlx90614_5s_24deg.sr", "5", "7", ByBehaviour},
    {"eeprom_24xx/microchip_24aa16/microsoft-wireless-optical-mouse-init.sr", "0", "1",
     ByBehaviour},
    // sigrok-cli writes its analog samples into the VCD, as lines of text, whatever channels
    // it is told to convert.
    {"eeprom_24xx/microchip_24lc64/sainsmart_dds120_powerup_scl_analog.sr", "SCL", "SDA", ByName, 0,
     false},
    // sigrok-cli writes no VCD of a session without a sample rate.
    {"rtc_dallas_ds1307/rtc_ds1307_200khz_no_samplerate.sr", "SCL", "SDA", ByName, 200e3, false},
    {"ltc2607/ltc2607_write_dac.sr", "0", "1", ByBehaviour, 500e3},
};

// TRAMELINE_CAPTURES is a macro holding a string literal, which the compiler joins to the "/"
// after it.
std::string PathOf(const Capture& capture) {
    return std::string(TRAMELINE_CAPTURES "/") + capture.File;
}

// Rate is set only when the table gives one; otherwise the options stay at their defaults and the
// recording is read at the rate its file states.
ReadOptions OptionsOf(const Capture& capture) {
    ReadOptions options;
    if (capture.Rate > 0) {
        options.Rate = capture.Rate;
    }
    return options;
}

// A failure is recorded and an empty Recording returned, so the calling test goes on to its next
// checks.
Recording Read(const std::string& path, const ReadOptions& options = {}) {
    Result<Recording> recording = ReadRecording(path, options);
    EXPECT_TRUE(recording) << recording.Error();
    return recording ? std::move(*recording) : Recording{};
}

// The channel is an index as ChannelChoice holds it. at() throws when it is out of range, and a
// negative one becomes a huge index and throws as well, which gtest reports as a failure. The
// reference points into the recording, which must outlive it.
const std::string& NameOf(const Recording& recording, int channel) {
    return recording.Channels.Lines.at(static_cast<std::size_t>(channel)).Name;
}

} // namespace

// Each row goes the whole way: the file is read, its channels are chosen without help from the
// user, and the bus trace is built from that choice. What the trace holds must still be what was
// read.
TEST(CaptureRecordings, EachIsReadAndItsSclAndSdaChosenAsItsNoteSays) {
    for (const Capture& capture : Captures) {
        SCOPED_TRACE(capture.File);
        const Recording recording = Read(PathOf(capture), OptionsOf(capture));
        EXPECT_GT(recording.Samples, 0u);
        EXPECT_GT(recording.SampleRate, 0);
        // The period is in nanoseconds: a recording taken at 500 kHz has one of 2000.
        EXPECT_EQ(recording.Channels.SamplePeriod, 1e9 / recording.SampleRate);
        // Lines and Sources run in parallel: the same index gives a channel's levels in one and
        // its origin in the other.
        EXPECT_EQ(recording.Channels.Lines.size(), recording.Sources.size());
        const Result<ChannelChoice> choice = ChooseChannels(recording, std::nullopt, std::nullopt);
        ASSERT_TRUE(choice) << choice.Error();
        EXPECT_EQ(NameOf(recording, choice->Scl), capture.Scl);
        EXPECT_EQ(NameOf(recording, choice->Sda), capture.Sda);
        EXPECT_FALSE(choice->Ambiguous) << choice->How;
        EXPECT_NE(choice->How.find(capture.How), std::string::npos) << choice->How;
        // rfind with a position of 0 can match at the very start only, so this checks that the
        // sentence begins with these words.
        EXPECT_EQ(choice->How.rfind("SCL est le canal « " + std::string(capture.Scl) + " »", 0), 0u)
            << choice->How;

        // The trace keeps the two chosen lines out of all those recorded and names them SCL and
        // SDA whatever the file called them, as with "CLK" and "DATA". Code that uses the trace
        // can therefore find them by signal.
        const bus::Trace trace = BusTraceOf(recording, *choice);
        ASSERT_EQ(trace.Lines.size(), 2u);
        EXPECT_EQ(trace.Find(bus::Signal::Scl)->Name, "SCL");
        EXPECT_EQ(trace.Find(bus::Signal::Sda)->Name, "SDA");
        fixtures::ExpectSameLine(*trace.Find(bus::Signal::Scl),
                                 recording.Channels.Lines[static_cast<std::size_t>(choice->Scl)]);
        EXPECT_EQ(trace.SamplePeriod, recording.Channels.SamplePeriod);
        EXPECT_EQ(trace.End, recording.Channels.End);
    }
}

TEST(CaptureRecordings, WhatTheReaderLeavesOutOrAssumesIsSaid) {
    // The notes are joined with a line end after each, so one comparison checks their texts, their
    // order and their number; no note at all gives an empty string.
    const auto notes = [](const char* file, const ReadOptions& options = {}) {
        std::string all;
        // The loop runs over a member of a temporary Recording. Binding the range to that member
        // keeps the whole object alive until the loop ends.
        for (const std::string& note :
             Read(TRAMELINE_CAPTURES "/" + std::string(file), options).Notes) {
            all += note + '\n';
        }
        return all;
    };
    EXPECT_EQ(notes("eeprom_24xx/microchip_24lc64/sainsmart_dds120_powerup_scl_analog.sr"),
              "la voie analogique « SCL analog » n'est pas lue : seules les voies logiques le "
              "sont.\n");
    ReadOptions rate;
    // The rate given wins over the one in the file, and the note quotes both so that the user sees
    // which was set aside.
    rate.Rate = 500e3;
    EXPECT_EQ(
        notes("ltc2607/ltc2607_write_dac.sr", rate),
        "fréquence d'échantillonnage : 500 kHz, donnée à la lecture (le fichier dit « 1 Hz »).\n");
    EXPECT_EQ(notes("rtc_dallas_ds3231/ds3231_ex1.sr"), "");
}

// The pair found from the names serves as the answer expected from behaviour alone. Rows already
// chosen by behaviour go through the same steps, which checks that the new names change nothing
// for them.
TEST(CaptureRecordings, WhereNamesSayNothingTheirBehaviourFindsTheSamePair) {
    for (const Capture& capture : Captures) {
        SCOPED_TRACE(capture.File);
        Recording recording = Read(PathOf(capture), OptionsOf(capture));
        const Result<ChannelChoice> named = ChooseChannels(recording, std::nullopt, std::nullopt);
        ASSERT_TRUE(named) << named.Error();
        for (std::size_t c = 0; c < recording.Channels.Lines.size(); ++c) {
            // Names and paths are both replaced, as a channel can be designated by either and an
            // old path would still carry the old name. The new ones are built from the channel's
            // number, so they stay distinct and tell nothing of its role.
            recording.Channels.Lines[c].Name = "D" + std::to_string(recording.Sources[c].Number);
            recording.Sources[c].Path = recording.Channels.Lines[c].Name;
        }
        const Result<ChannelChoice> found = ChooseChannels(recording, std::nullopt, std::nullopt);
        ASSERT_TRUE(found) << found.Error();
        // Indices are compared, since the names that identified the channels are gone and renaming
        // does not move the lines.
        EXPECT_EQ(found->Scl, named->Scl);
        EXPECT_EQ(found->Sda, named->Sda);
        EXPECT_FALSE(found->Ambiguous) << found->How;
        EXPECT_NE(found->How.find(ByBehaviour), std::string::npos) << found->How;
    }
}

TEST(CaptureRecordings, ChannelsGivenByNameNumberOrAnyCaseAreTaken) {
    const Recording mcp =
        Read(TRAMELINE_CAPTURES "/microchip_mcp23017/mcp23017_counter_init_ab_write_read.sr");
    const Recording melexis =
        Read(TRAMELINE_CAPTURES "/melexis_mlx90614/melexis_mlx90614_5s_24deg.sr");
    // The rows refer to the two recordings above instead of copying their edges, so those must
    // outlive the table.
    const struct {
        const Recording& In;
        const char* Scl;
        const char* Sda;
        const char* ExpectedScl;
        const char* ExpectedSda;
    } cases[] = {
        {mcp, "7", "6", "SCL", "SDA"}, // numbers from 0, as sigrok counts its channels
        {mcp, "scl", "Sda", "SCL", "SDA"},
        {mcp, "A0", "SDA", "A0", "SDA"}, // the user's word over the names
        {melexis, "5", "7", "5", "7"},   // a name that is a number is a name first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Scl) + " / " + c.Sda);
        const Result<ChannelChoice> choice = ChooseChannels(c.In, c.Scl, c.Sda);
        ASSERT_TRUE(choice) << choice.Error();
        EXPECT_EQ(NameOf(c.In, choice->Scl), c.ExpectedScl);
        EXPECT_EQ(NameOf(c.In, choice->Sda), c.ExpectedSda);
        // The sentence gives the channel's own name and not what was typed: "7" and "scl" are both
        // reported as SCL.
        EXPECT_EQ(choice->How, "SCL est le canal « " + std::string(c.ExpectedScl) +
                                   " » et SDA le canal « " + c.ExpectedSda + " », comme demandé.");
    }
    // One given, the other by its name.
    const Result<ChannelChoice> half = ChooseChannels(mcp, std::string("SCL"), std::nullopt);
    ASSERT_TRUE(half);
    // When one channel is asked for and the other deduced, each gets its own reason in brackets
    // instead of a single one for the pair.
    EXPECT_EQ(half->How, "SCL est le canal « SCL » (comme demandé) et SDA le canal « SDA » "
                         "(d'après son nom).");
}

// Each recording that sigrok-cli converts, converted once for the suite.
class CaptureConversions : public ::testing::Test {
protected:
    // gtest calls this once, before the first test of the class, so sigrok-cli runs once for a
    // recording although three tests use the result. A failed conversion ends the preparation
    // there, and the recordings after it are not converted.
    static void SetUpTestSuite() {
        scratch_ = new fixtures::Scratch;
        // Counts the conversions and not the rows, so the files are named 0.vcd, 1.vcd and so on
        // without gaps for the rows skipped.
        int n = 0;
        for (const Capture& capture : Captures) {
            if (!capture.SigrokVcd) {
                continue;
            }
            const std::string vcd = scratch_->Path(std::to_string(n++) + ".vcd");
            // Starting from -1 keeps a status that was never filled in from passing for success.
            int status = -1;
            fixtures::Output("sigrok-cli -i '" + PathOf(capture) + "' -O vcd -o '" + vcd + "'",
                             &status);
            ASSERT_EQ(status, 0) << capture.File;
            // The pointer stays valid because Captures is a constant array that lives as long as
            // the program.
            vcds_.emplace_back(&capture, vcd);
        }
    }
    // The scratch directory is kept until here because the tests read the VCDs from it and one of
    // them writes its CSV files there.
    static void TearDownTestSuite() {
        delete scratch_;
        vcds_.clear();
    }
    // The file is read in binary, so its line ends reach the parser as they were written. One that
    // cannot be opened gives an empty string.
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // gtest builds a new fixture object for each test, so what the tests share has to be static.
    // The pointer lets the directory be made in SetUpTestSuite and not when the program starts.
    static fixtures::Scratch* scratch_;
    // Pairs a row of the table with the path of its VCD, in the order of the table.
    static std::vector<std::pair<const Capture*, std::string>> vcds_;
};

fixtures::Scratch* CaptureConversions::scratch_ = nullptr;
std::vector<std::pair<const Capture*, std::string>> CaptureConversions::vcds_;

// The session goes through ReadRecording and sigrok-cli's VCD through the fixtures' own parser, so
// the reader is not compared with itself. Edges are matched by sample number and not by time.
TEST_F(CaptureConversions, TheEdgesFallOnTheSamplesWhereSigrokCliPutsThem) {
    // The table has 17 rows, of which three are not converted. Without this check, a conversion
    // that had gone missing would leave the loop shorter and the test would still pass.
    ASSERT_EQ(vcds_.size(), 14u);
    for (const auto& [capture, vcd] : vcds_) {
        SCOPED_TRACE(capture->File);
        const Recording recording = Read(PathOf(*capture), OptionsOf(*capture));
        const fixtures::VcdChanges sigrok = fixtures::ReadVcdChanges(Text(vcd));
        // The rate is optional in what the parser returns, and it is dereferenced below.
        ASSERT_TRUE(sigrok.RateHz);
        for (const char* name : {capture->Scl, capture->Sda}) {
            const bus::Line* line = recording.Channels.Named(name);
            ASSERT_NE(line, nullptr) << name;
            const auto& changes = sigrok.Changes.at(name);
            // sigrok's first value is the level at the first sample; each later one an edge.
            EXPECT_EQ(line->Initial(),
                      changes.front().second == '1' ? bus::Level::High : bus::Level::Low);
            // This has to stop the test, since the loop below reads changes[i + 1] for each edge.
            // It also covers the whole recording, while positions are compared for the first 40
            // edges at most.
            ASSERT_EQ(line->EdgeCount(), changes.size() - 1) << name;
            for (std::size_t i = 0; i < std::min<std::size_t>(line->EdgeCount(), 40); ++i) {
                // Times become sample numbers again, and llround takes up what rounding to the
                // nanosecond removed: at 12 MHz, sample 1 is at 83 ns, and 83 × 12e6 / 1e9 = 0.996
                // gives 1.
                const long long ours =
                    std::llround(line->Edges()[i].At * recording.SampleRate / 1e9);
                // The rate used here is the one sigrok-cli wrote, which may differ from ours: the
                // LTC2607 session says 1 Hz and is read at 500 kHz. The times then disagree, but
                // the sample numbers do not.
                const long long theirs =
                    std::llround(changes[i + 1].first * sigrok.UnitNs * *sigrok.RateHz / 1e9);
                EXPECT_EQ(ours, theirs) << name << ", edge " << i;
            }
        }
    }
}

// Here both sides go through ReadRecording, once from the session and once from its VCD, with the
// same options, so a rate given for one is given for the other.
TEST_F(CaptureConversions, SigrokCliVcdReadsBackToTheSameTrace) {
    for (const auto& [capture, vcd] : vcds_) {
        SCOPED_TRACE(capture->File);
        const Recording session = Read(PathOf(*capture), OptionsOf(*capture));
        const Recording dump = Read(vcd, OptionsOf(*capture));
        EXPECT_EQ(dump.Format, "VCD");
        EXPECT_EQ(dump.SampleRate, session.SampleRate);
        ASSERT_EQ(dump.Channels.Lines.size(), session.Channels.Lines.size());
        for (std::size_t c = 0; c < dump.Channels.Lines.size(); ++c) {
            EXPECT_EQ(dump.Channels.Lines[c].Name, session.Channels.Lines[c].Name);
            // sigrok-cli declares its wires in a scope named libsigrok, which the reader puts
            // before the name in the path and leaves out of the name itself.
            EXPECT_EQ(dump.Sources[c].Path, "libsigrok." + session.Channels.Lines[c].Name);
            fixtures::ExpectSameLine(dump.Channels.Lines[c], session.Channels.Lines[c]);
        }
        // sigrok's last time is the end of the last sample.
        EXPECT_NEAR(dump.Channels.End, session.Channels.End, session.Channels.SamplePeriod + 1);
    }
}

TEST_F(CaptureConversions, TheSameRecordingsAsSaleaeCsvReadBackToTheSameTrace) {
    for (const auto& [capture, vcd] : vcds_) {
        SCOPED_TRACE(capture->File);
        const Recording session = Read(PathOf(*capture), OptionsOf(*capture));
        // The changes are first brought to the rate the session was read at, by scaling their
        // unit. For the LTC2607 recording the factor is 1 / 500000, which turns a sample of one
        // second into one of 2000 ns; where both rates agree it is 1.
        fixtures::VcdChanges changes = fixtures::ReadVcdChanges(Text(vcd));
        // As Saleae would have written it at the real rate.
        changes.UnitNs *= *changes.RateHz / session.SampleRate;
        const std::string csv = scratch_->Write("saleae.csv", fixtures::SaleaeCsv(changes));
        ReadOptions options;
        // The CSV does not carry the rate, and without this the period would be taken from the
        // closest two rows.
        options.Rate = session.SampleRate;
        const Recording saleae = Read(csv, options);
        EXPECT_EQ(saleae.Format, "CSV de Saleae Logic");
        ASSERT_EQ(saleae.Channels.Lines.size(), session.Channels.Lines.size());
        for (std::size_t c = 0; c < saleae.Channels.Lines.size(); ++c) {
            EXPECT_EQ(saleae.Channels.Lines[c].Name, session.Channels.Lines[c].Name);
            // Times written to the nanosecond.
            fixtures::ExpectSameLine(saleae.Channels.Lines[c], session.Channels.Lines[c], 1);
        }
        const Result<ChannelChoice> choice = ChooseChannels(saleae, std::nullopt, std::nullopt);
        ASSERT_TRUE(choice) << choice.Error();
        // The names went through the CSV too, so the choice must fall on the same SCL as in the
        // session.
        EXPECT_EQ(NameOf(saleae, choice->Scl), capture->Scl);
    }
}

TEST(CaptureRecordings, SigrokCliMisplacesTheSht21ChannelsButItsDecoderAgreesWithUs) {
    // Its session names channels 5, 6 and 7 only; sigrok-cli's VCD and bits outputs then
    // show them constant, while its I2C decoder finds the STARTs where SDA falls here.
    const std::string path =
        TRAMELINE_CAPTURES "/sensirion_sht2x/i2c-sht21-100khz-read-serial-hold.sr";
    const Recording recording = Read(path);
    // The decoder is asked for its START and repeated START annotations only, with the sample
    // number in front, so that each line of the output is one condition to check.
    std::istringstream starts(fixtures::Output(
        "sigrok-cli -i '" + path +
        "' -P i2c:scl=SCL:sda=SDA -A i2c=start:repeat-start --protocol-decoder-samplenum"));
    const bus::Line& scl = *recording.Channels.Named("SCL");
    const bus::Line& sda = *recording.Channels.Named("SDA");
    int checked = 0;
    for (std::string line; std::getline(starts, line); ++checked) {
        // stoll reads the sample number at the head of the line and stops at the first character
        // that is not a digit. At 8 MHz a sample lasts 125 ns, so sample 8000 is at 1000000 ns.
        const bus::Time t = std::stoll(line) * 125; // 8 MHz
        // A START is a fall of SDA while SCL is high: SDA must be low at this sample and high one
        // sample earlier, with SCL high.
        EXPECT_EQ(sda.At(t), bus::Level::Low) << line;
        EXPECT_EQ(sda.At(t - 125), bus::Level::High) << line;
        EXPECT_EQ(scl.At(t), bus::Level::High) << line;
    }
    // Without this count, a decoder that printed nothing would let the test pass with no START
    // looked at.
    EXPECT_EQ(checked, 12); // 6 STARTs, 6 repeated STARTs
}

// The program is run as a user would run it from a shell, and the VCD it exports is read twice: by
// ReadRecording and by the fixtures' parser, whose changes are the reference.
TEST(CaptureRecordings, TheProgramsOwnSignalFileReadsBack) {
    fixtures::Scratch scratch;
    const std::string vcd = scratch.Path("own.vcd");
    int status = -1;
    // The offscreen platform lets Qt start on a machine without a display. Errors are merged into
    // the output, and the two macros are literals joined to the command.
    fixtures::Output("QT_QPA_PLATFORM=offscreen '" TRAMELINE_BINARY "' --export '" + vcd +
                         "' --transaction 'S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P' 2>&1",
                     &status);
    ASSERT_EQ(status, 0);
    const Recording recording = Read(vcd);
    std::vector<std::string> names;
    for (const bus::Line& line : recording.Channels.Lines) {
        names.push_back(line.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SCL", "SDA", "SCL_maitre", "SCL_esclave",
                                               "SDA_maitre", "SDA_esclave"}));
    EXPECT_EQ(recording.Channels.SamplePeriod, 1); // $timescale 1 ns
    const Result<ChannelChoice> choice = ChooseChannels(recording, std::nullopt, std::nullopt);
    ASSERT_TRUE(choice) << choice.Error();
    // Four other channels have names that begin with SCL or SDA, yet the exact names win without
    // ambiguity.
    EXPECT_EQ(choice->How, "SCL est le canal « SCL » et SDA le canal « SDA », d'après leurs noms.");
    std::ifstream in(vcd);
    const fixtures::VcdChanges written =
        fixtures::ReadVcdChanges(std::string(std::istreambuf_iterator<char>(in), {}));
    for (const std::string& name : written.Names) {
        const auto& changes = written.Changes.at(name);
        const bus::Line& line = *recording.Channels.Named(name);
        // The first change written is the initial level, hence one change more than there are
        // edges; the loop relies on it to read changes[i + 1].
        ASSERT_EQ(line.EdgeCount() + 1, changes.size()) << name;
        for (std::size_t i = 0; i < line.EdgeCount(); ++i) {
            // The file counts in units of 1 ns, so its times are compared as they stand, without
            // scaling.
            EXPECT_EQ(line.Edges()[i].At, static_cast<bus::Time>(changes[i + 1].first)) << name;
        }
    }
    // Three bytes and an address with their acknowledges, and one more rise before Sr and P.
    const auto& sclEdges = recording.Channels.Lines[0].Edges();
    // Rises are counted, one to a clock pulse: 0x50 with W, 0x10, 0x50 with R and 0xCA take 9
    // each, which makes 36, and the two that prepare Sr and P bring the total to 38.
    EXPECT_EQ(std::count_if(sclEdges.begin(), sclEdges.end(),
                            [](const bus::Edge& e) { return e.To == bus::Level::High; }),
              4 * 9 + 2);
}

TEST(CaptureRecordings, TheHourLongRecordingIsReadWhole) {
    const Recording recording =
        Read(TRAMELINE_CAPTURES "/melexis_mlx90614/melexis_mlx90614_3600s_24deg.sr");
    EXPECT_EQ(recording.Samples, 724000768u);
    // The end is the time of the last sample and not the end of its period: samples are numbered
    // from 0, so the last is 724000767, at 1000 ns each.
    EXPECT_EQ(recording.Channels.End, 724000767000);
    const Result<ChannelChoice> choice = ChooseChannels(recording, std::nullopt, std::nullopt);
    ASSERT_TRUE(choice) << choice.Error();
    EXPECT_EQ(NameOf(recording, choice->Scl), "5");
    EXPECT_EQ(NameOf(recording, choice->Sda), "7");
    // The other channels never change.
    for (const bus::Line& line : recording.Channels.Lines) {
        // Comparing the two conditions checks both ways at once: channels 5 and 7 must have edges,
        // and the others must have none.
        EXPECT_EQ(line.EdgeCount() == 0, line.Name != "5" && line.Name != "7") << line.Name;
    }
}
