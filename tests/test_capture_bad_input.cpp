// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are not recordings, or damaged ones, refused with a French message that names
// the file and the reason (and, where the user can help, what to give); channels that cannot
// be chosen; and junk of a gigabyte refused after its first megabyte at most.
#include "capture/ChannelChoice.h"
#include "capture/Recording.h"
#include "test_capture_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace capture;
using fixtures::ZipEntry;

namespace {

// Lines for the session's [device 1] section. Probe order has to match the bits that Traffic()
// drives: probe1 is bit 0 (SCL) and probe2 is bit 1 (SDA), in samples of one byte.
const std::string Device = "total probes=2\nsamplerate=1 MHz\nprobe1=SCL\nprobe2=SDA\nunitsize=1\n";

// One write of two acknowledged bytes, 88 samples in all: 4 idle, 3 for the START, 36 for each
// byte (nine bits of four samples), 5 for the STOP and 4 idle.
std::string Traffic() {
    fixtures::I2cSamples bus(0, 1);
    // Other tests lean on this exact sequence. The four idle samples put the first fall of SDA at
    // sample 4, and the count of 5 bytes expected for cut-chunk.sr depends on how the second 16
    // samples compress.
    bus.Idle(4).Start().Byte(0xA0).Byte(0x10).Stop().Idle(4);
    return bus.Bytes();
}

// A session of Traffic() in chunks of 16 samples, changed by damage.
template <typename Damage> std::string Session(const std::string& device, Damage damage) {
    // The entries come in a fixed order: "version", "metadata", then "logic-1-1" to "logic-1-6".
    // The 88 bytes make five full chunks and one of 8. The no-logic.sr case needs this order,
    // since it keeps the first two entries and drops the rest.
    std::vector<ZipEntry> entries = fixtures::SigrokEntries(device, Traffic(), 16);
    // Damage is done before the archive is written. Changed Data still gets a matching checksum
    // and size, so the archive stays well formed and only its content is wrong; CutCompressed and
    // DeclaredSize make the headers disagree with the data instead.
    damage(entries);
    return fixtures::Zip(entries);
}

// The undamaged session, by way of a damage that does nothing, so that intact and damaged files
// are built by the same path.
std::string Session(const std::string& device) {
    return Session(device, [](std::vector<ZipEntry>&) {});
}

// The name must be one of the entries: callers dereference or erase the result without comparing
// it with end(). The iterator holds only until entries is resized or erased from.
std::vector<ZipEntry>::iterator Member(std::vector<ZipEntry>& entries, const std::string& name) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const ZipEntry& e) { return e.Name == name; });
}

const std::string VcdHeader =
    "$timescale 1 ns $end\n$scope module m $end\n$var wire 1 ! SCL "
    "$end\n$var wire 1 \" SDA $end\n$upscope $end\n$enddefinitions $end\n";

} // namespace

// Each row of the table is written to disk, read back, and must fail with exactly the message and
// remedy it lists. A new kind of refusal needs only a new row.
TEST(CaptureBadInput, EachIsRefusedWithItsFileAndItsReason) {
    // Used whole for given-one-hertz.sr and without its last 10 bytes for cut.sr. The ZIP end
    // record is the last 22 bytes, so the cut leaves its signature and counts but takes away the
    // directory's size and offset.
    const std::string chunked = Session(Device);
    // The short-chunk.sr case announces 100 bytes more than this in the ZIP headers while leaving
    // the data alone, hence "16 octets au lieu de 116". It must equal the chunk size that
    // Session() passes.
    const std::uint32_t chunk2 = 16; // bytes in logic-1-2
    ReadOptions oneHertz;
    // Below the 1 kHz floor that the message quotes. It is given with a file that states a
    // plausible 1 MHz, so the refusal shows that a given rate takes precedence over the file's
    // own.
    oneHertz.Rate = 1;
    ReadOptions fastest;
    // 5000 GHz, above the 1000 GHz ceiling in the message. The file it goes with says 50 GHz,
    // which is under that ceiling, so the refusal can only come from the given rate.
    fastest.Rate = 5e12;
    const struct {
        const char* Name;
        // A std::string rather than a C string, because ZIP archives contain zero bytes that would
        // end a C string early.
        std::string Bytes;
        ReadOptions Options;
        // Kept without its prefix because the scratch folder's name differs from run to run; the
        // full path is put in front when comparing.
        std::string Reason; // what follows "« file » : "
        // Rows that leave this out still check something: that no remedy is offered where the user
        // could not help by giving a rate.
        Remedy Fix = Remedy::None;
    } cases[] = {
        {"notes.txt",
         "Bonjour, voici mes notes.\n",
         {},
         "ce n'est pas un enregistrement d'analyseur logique (ni session sigrok .sr, ni VCD, ni "
         "CSV de Saleae Logic)."},
        {"empty.sr", "", {}, "le fichier est vide."},
        {"cut.sr",
         chunked.substr(0, chunked.size() - 10),
         {},
         "archive ZIP endommagée : son répertoire central est introuvable (fichier tronqué ?)."},
        {"other.zip",
         fixtures::Zip({{"readme.txt", "x"}}),
         {},
         "c'est une archive ZIP, mais pas une session sigrok (pas de membre « version »)."},
        {"v3.sr",
         Session(Device, [](auto& e) { Member(e, "version")->Data = "3"; }),
         {},
         "session sigrok de version « 3 », que ce programme ne sait pas lire (versions 1 et 2)."},
        {"cut-chunk.sr",
         Session(Device, [](auto& e) { Member(e, "logic-1-2")->CutCompressed = 4; }),
         {},
         "le morceau « logic-1-2 » de ses échantillons est tronqué : 5 octets au lieu de 16."},
        {"short-chunk.sr",
         Session(Device, [&](auto& e) { Member(e, "logic-1-2")->DeclaredSize = chunk2 + 100; }),
         {},
         "le morceau « logic-1-2 » de ses échantillons est tronqué : 16 octets au lieu de 116."},
        {"missing-chunk.sr",
         Session(Device, [](auto& e) { e.erase(Member(e, "logic-1-2")); }),
         {},
         "le morceau « logic-1-2 » de ses échantillons manque."},
        {"no-metadata.sr",
         Session(Device, [](auto& e) { e.erase(Member(e, "metadata")); }),
         {},
         "ses métadonnées manquent (pas de membre « metadata »)."},
        {"no-device.sr",
         Session(Device, [](auto& e) { Member(e, "metadata")->Data = "[global]\n"; }),
         {},
         "ses métadonnées ne décrivent aucun appareil (pas de section [device 1])."},
        {"no-probe.sr",
         Session("samplerate=1 MHz\nunitsize=1\n"),
         {},
         "ses métadonnées ne nomment aucune voie logique."},
        {"no-rate.sr",
         Session("probe1=SCL\nprobe2=SDA\nunitsize=1\n"),
         {},
         "aucune fréquence d'échantillonnage dans ses métadonnées ; donnez la fréquence réelle "
         "de l'enregistrement.",
         Remedy::GiveRate},
        {"one-hertz.sr",
         Session("samplerate=1 Hz\nprobe1=SCL\nprobe2=SDA\nunitsize=1\n"),
         {},
         "la fréquence d'échantillonnage de 1 Hz (selon ses métadonnées) ne peut pas être "
         "juste : un bus I2C ne s'enregistre pas à moins de 1 kHz ; donnez la fréquence réelle "
         "de l'enregistrement.",
         Remedy::GiveRate},
        {"fast.sr",
         Session("samplerate=fast\nprobe1=SCL\nprobe2=SDA\nunitsize=1\n"),
         {},
         "fréquence d'échantillonnage illisible dans ses métadonnées (« fast ») ; donnez la "
         "fréquence réelle de l'enregistrement.",
         Remedy::GiveRate},
        {"given-one-hertz.sr", chunked, oneHertz,
         "la fréquence d'échantillonnage donnée, 1 Hz, ne peut pas être juste : un bus I2C ne "
         "s'enregistre pas à moins de 1 kHz ; donnez la fréquence réelle de l'enregistrement.",
         Remedy::GiveRate},
        {"terahertz.sr", Session("samplerate=50 GHz\nprobe1=SCL\nprobe2=SDA\n"), fastest,
         "la fréquence d'échantillonnage donnée, 5000 GHz, ne peut pas être juste : aucun "
         "analyseur logique n'échantillonne au-delà de 1000 GHz ; donnez la fréquence réelle de "
         "l'enregistrement.",
         Remedy::GiveRate},
        {"nine-bytes.sr",
         Session("samplerate=1 MHz\nprobe1=SCL\nunitsize=9\n"),
         {},
         "ses métadonnées sont illisibles (« total probes » ou « unitsize » : 1 à 8 octets par "
         "échantillon)."},
        {"no-samples.sr",
         fixtures::SigrokSession(Device, ""),
         {},
         "l'enregistrement est vide : aucun échantillon logique."},
        {"no-logic.sr",
         Session(Device, [](auto& e) { e.resize(2); }),
         {},
         "l'enregistrement est vide : aucun échantillon logique (pas de membre « logic-1 »)."},
        {"vectors.vcd",
         "$timescale 1 ns $end\n$var wire 8 ! bus $end\n$var real 1 \" r $end\n"
         "$enddefinitions $end\n#0\nb0 !\nr1.5 \"\n#10\n",
         {},
         "aucun signal d'un bit (seulement des vecteurs ou des réels) : rien qui puisse être "
         "SCL ou SDA."},
        {"backwards.vcd",
         VcdHeader + "#10\n1!\n#5\n0!\n",
         {},
         "ligne 9 : le temps recule (#5 après #10)."},
        {"word.vcd",
         VcdHeader + "#0 1! 1\"\nbonjour\n",
         {},
         "ligne 8 : « bonjour » n'est pas une valeur VCD."},
        {"lonely.vcd",
         VcdHeader + "#0 1! 1\"\n#5 b101\n",
         {},
         "ligne 8 : la valeur finale n'a pas d'identifiant."},
        {"endless.vcd",
         "$timescale 1 ns $end\n$var wire 1 ! SCL $end\n",
         {},
         "ligne 2 : son en-tête ne se termine pas ($enddefinitions manque)."},
        {"timeless.vcd",
         VcdHeader,
         {},
         "l'enregistrement est vide : aucun temps après son en-tête."},
        {"late.vcd",
         "$timescale 1 s $end\n$var wire 1 ! SCL $end\n$enddefinitions $end\n#0 1!\n"
         "#10000000000 0!\n",
         {},
         "ligne 5 : le temps #10000000000 dépasse ce que le programme compte (292 ans)."},
        {"scale.vcd", "$timescale 3 ns $end\n", {}, "ligne 1 : $timescale illisible (« 3 ns »)."},
        {"levels.csv",
         "Time [s],SCL,SDA\n0.0,1,1\n0.1,0,1\n0.2,2,1\n",
         {},
         "ligne 4 : « 2 » n'est ni 0 ni 1 (voie « SCL »)."},
        {"columns.csv",
         "Time [s],SCL,SDA\n0.0,1,1\n0.1,0\n",
         {},
         "ligne 3 : 2 colonnes au lieu de 3."},
        {"time.csv", "Time [s],SCL,SDA\nabc,1,1\n", {}, "ligne 2 : temps illisible « abc »."},
        {"backwards.csv",
         "Time [s],SCL,SDA\n0.5,1,1\n0.25,0,1\n",
         {},
         "ligne 3 : le temps recule (0.25 s)."},
        {"late.csv",
         "Time [s],SCL,SDA\n0,1,1\n1e10,0,1\n",
         {},
         "ligne 3 : le temps 1e10 s dépasse ce que le programme compte (292 ans)."},
        {"header.csv",
         "Time [s],SCL,SDA\n",
         {},
         "l'enregistrement est vide : aucune ligne après l'en-tête."},
        {"alone.csv", "Time [s]\n0,\n", {}, "aucune voie après la colonne « Time [s] »."},
        {"units.csv",
         "Timestamp [us],SCL\n",
         {},
         "ce n'est pas un CSV de Saleae Logic : sa première colonne est « Timestamp [us] », et "
         "non « Time [s] »."},
    };
    fixtures::Scratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file keeps the row's name, extension included, and the path returned is the one the
        // message must quote.
        const std::string path = scratch.Write(c.Name, c.Bytes);
        const Result<Recording> read = ReadRecording(path, c.Options);
        // A file wrongly accepted ends the whole test here, whereas a wrong message or remedy
        // below is reported and the remaining rows still run.
        ASSERT_FALSE(read);
        // The whole text is compared, so any rewording, change of punctuation or different count
        // in a message has to be made in the table too.
        EXPECT_EQ(read.Error(), "« " + path + " » : " + c.Reason);
        EXPECT_EQ(read.Fix(), c.Fix);
    }
    // Neither a folder nor a file that is not there.
    EXPECT_EQ(ReadRecording(scratch.Path("")).Error(),
              "« " + scratch.Path("") + " » : c'est un dossier, pas un enregistrement.");
    EXPECT_EQ(ReadRecording(scratch.Path("absent.sr")).Error(),
              "« " + scratch.Path("absent.sr") + " » : fichier introuvable.");
}

// The counterpart of the GiveRate refusals: the same two defects, no rate and a rate of 1 Hz, must
// be readable once the user gives a plausible rate.
TEST(CaptureBadInput, ARateGivenReplacesAMissingOrWrongOne) {
    fixtures::Scratch scratch;
    for (const std::string& device : {std::string("probe1=SCL\nprobe2=SDA\nunitsize=1\n"),
                                      std::string("samplerate=1 Hz\nprobe1=SCL\nprobe2=SDA\n")}) {
        ReadOptions options;
        // 2 MHz gives a sample period of 1e9 / 2e6 = 500 ns, which the checks below use.
        options.Rate = 2e6;
        const Result<Recording> read =
            ReadRecording(scratch.Write("rate.sr", Session(device)), options);
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(read->SampleRate, 2e6);
        EXPECT_EQ(read->Channels.SamplePeriod, 500);
        // The first START: SDA falls at the fifth sample.
        EXPECT_EQ(read->Channels.Named("SDA")->Edges().front().At, 4 * 500);
    }
}

// Covers the two ways a choice can fail: nothing in the signals or names to go by, and a request
// that names no channel or the same one twice.
TEST(CaptureBadInput, ChannelsThatCannotBeChosenAreSaidWhy) {
    fixtures::Scratch scratch;
    const std::string two = scratch.Write("two.sr", Session(Device));
    const Result<Recording> named = ReadRecording(two);
    ASSERT_TRUE(named) << named.Error();
    // Two lines that behave like no bus: one still, one that toggles slowly.
    std::string slow;
    for (int i = 0; i < 400; ++i) {
        // Only bit 1, channel B, ever changes: it flips every 50 samples, seven times in all,
        // while A stays low throughout.
        slow += static_cast<char>((i / 50) % 2 ? 0x2 : 0x0);
    }
    const Result<Recording> quiet = ReadRecording(scratch.Write(
        "quiet.sr", fixtures::SigrokSession("samplerate=1 MHz\nprobe1=A\nprobe2=B\n", slow)));
    ASSERT_TRUE(quiet) << quiet.Error();

    const struct {
        // A reference, so the Results the recordings come from must outlive the table.
        const Recording& In;
        // Each may be a channel's name or its number, and nullopt leaves it to be worked out. The
        // last row mixes the two forms: "0" and "SCL" are the same channel, so the clash has to be
        // found after both are resolved.
        std::optional<std::string> Scl, Sda;
        std::string Reason;
    } cases[] = {
        {*quiet, std::nullopt, std::nullopt,
         "aucun canal ne se comporte comme SCL et SDA, et aucun ne s'appelle ainsi ; désignez "
         "SCL et SDA parmi ses canaux : 0 « A », 1 « B »."},
        {*named, std::string("SCLK"), std::nullopt,
         "aucun canal « SCLK » (demandé pour SCL) ; ses canaux : 0 « SCL », 1 « SDA »."},
        {*named, std::nullopt, std::string("9"),
         "aucun canal « 9 » (demandé pour SDA) ; ses canaux : 0 « SCL », 1 « SDA »."},
        {*named, std::string("0"), std::string("SCL"),
         "SCL et SDA ne peuvent pas être le même canal (« SCL »)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        const Result<ChannelChoice> choice = ChooseChannels(c.In, c.Scl, c.Sda);
        ASSERT_FALSE(choice);
        EXPECT_EQ(choice.Error(), "« " + c.In.File + " » : " + c.Reason);
        // Expected for every row, unlike the reading errors: here the user can always help by
        // naming channels.
        EXPECT_EQ(choice.Fix(), Remedy::GiveChannels);
    }
}

// Checks that a doubtful automatic choice still succeeds but is flagged, and that naming one line
// is enough to remove the doubt.
TEST(CaptureBadInput, TwoBusesInOneRecordingLeaveTheChoiceToTheUser) {
    // Channels 0/1 and 2/3 both carry I2C traffic, and their names say nothing.
    // The second half a bit behind the first.
    fixtures::I2cSamples first(0, 1);
    fixtures::I2cSamples second(2, 3);
    // Shifts the second bus by two samples so that the two clocks do not coincide.
    second.Idle(2);
    for (int i = 0; i < 4; ++i) {
        first.Idle(3).Start().Byte(0xA0).Byte(0x55).Stop();
        second.Idle(3).Start().Byte(0x42).Byte(0x0F, false).Stop();
    }
    // Makes up for the two samples the second bus idled at its start. Both are then 2 + 4 * 83 =
    // 334 bytes long, which the merge below needs, as it indexes both by the same i.
    first.Idle(2);
    std::string samples = first.Bytes();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // OR is enough to merge them because each generator leaves the other's bits at zero: the
        // first drives bits 0 and 1, the second bits 2 and 3.
        samples[i] = static_cast<char>(samples[i] | second.Bytes()[i]);
    }
    fixtures::Scratch scratch;
    const Result<Recording> read = ReadRecording(
        scratch.Write("two-buses.sr",
                      fixtures::SigrokSession(
                          "samplerate=1 MHz\nprobe1=0\nprobe2=1\nprobe3=2\nprobe4=3\n", samples)));
    ASSERT_TRUE(read) << read.Error();
    const Result<ChannelChoice> choice = ChooseChannels(*read, std::nullopt, std::nullopt);
    ASSERT_TRUE(choice) << choice.Error();
    EXPECT_TRUE(choice->Ambiguous);
    EXPECT_NE(choice->How.find("mais ce choix est incertain"), std::string::npos) << choice->How;
    // Given one, the other follows from its behaviour.
    const Result<ChannelChoice> given = ChooseChannels(*read, std::string("2"), std::nullopt);
    ASSERT_TRUE(given) << given.Error();
    EXPECT_EQ(given->Sda, 3);
    EXPECT_FALSE(given->Ambiguous) << given->How;
}

TEST(CaptureBadInput, AGigabyteOfJunkIsRefusedFromItsFirstMegabyte) {
    fixtures::Scratch scratch;
    const struct {
        const char* Name;
        // What the file holds before its zeros. It makes the junk resemble a VCD, a CSV or a ZIP
        // archive, so that each reader's own refusal is reached; with nothing there, the file
        // resembles no known format.
        const char* Start;
        std::string Reason;
    } cases[] = {
        {"zeros.bin", "",
         "ce n'est pas un enregistrement d'analyseur logique (ni session sigrok "
         ".sr, ni VCD, ni CSV de Saleae Logic)."},
        {"zeros.vcd", "$",
         "ligne 1 : plus de 1 048 576 octets sans fin de ligne, ce n'est pas un fichier VCD "
         "lisible."},
        {"zeros.csv", "Time [s],SCL,SDA",
         "ligne 1 de plus de 65 536 octets : ce n'est pas un CSV de Saleae Logic."},
        {"zeros.sr", "PK\x03\x04",
         "archive ZIP endommagée : son répertoire central est introuvable (fichier tronqué ?)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A sparse file: a gigabyte that takes no room on the disk.
        const std::string path = scratch.Write(c.Name, c.Start);
        // Extending a file with truncate fills it with zero bytes, so no line end ever follows
        // Start. That is what runs into the line limits quoted in the VCD and CSV messages.
        ASSERT_EQ(truncate(path.c_str(), 1 << 30), 0);
        const Result<Recording> read = ReadRecording(path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Error(), "« " + path + " » : " + c.Reason);
    }
}
