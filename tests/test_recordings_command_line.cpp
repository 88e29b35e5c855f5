// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings from the command line, as a teacher runs it: --analyse explains a recording on
// standard output, --export --capture saves one of its transactions, and a file that cannot
// be explained is refused with its name and the reason, status 1, leaving nothing behind.
#include "app/CommandLineParser.h"
#include "support/OutsideTools.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Defined before Ds3231, which is built from it: namespace-scope objects of one source file that
// need code to run at start-up are initialised in the order they are written.
const QString Captures = QStringLiteral(TRAMELINE_CAPTURES);
const QString Ds3231 = Captures + "/rtc_dallas_ds3231/ds3231_ex1.sr";

// Each test gets a fresh object of this class, hence a folder of its own, removed with its
// contents when the test ends. Inputs are written there and outputs sent there, so a listing of
// the folder shows what a run of the program left behind.
class RecordingsCommandLine : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works with a folder that
    // was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString File(const QString& name) const { return dir.filePath(name); }
    // Returns the full path, so that a table of cases can create its file in place. The bytes
    // reach the disk when the local QFile is destroyed on return, before the program is started on
    // them. EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return File(name);
    }
    // Hidden entries count too, so a leftover whose name starts with a dot is seen. QDir sorts by
    // name by default, which lets two listings be compared as they are.
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir dir;
};

} // namespace

TEST(RecordingsCommandLineParser, TheRecordingAndWhatIsSaidBesideItAreRead) {
    // The words are deliberately uneven: a decimal comma and a space in "1,5 MHz" (1.5e6),
    // capitals in "JSON", a space inside a channel name. "5" stays text at this stage, since --scl
    // takes a name or a number.
    ParsedCommandLine parsed =
        ParseCommandLine({"trameline", "--analyse", "x.sr", "--scl", "5", "--sda", "SDA 2",
                          "--rate", "1,5 MHz", "--speed", "fast", "--format", "JSON"});
    // Fatal, because the next lines dereference Recording, which matters only if the command line
    // was read as an analysis.
    ASSERT_EQ(parsed.What, ParsedCommandLine::Analyse) << parsed.Text.toStdString();
    EXPECT_EQ(parsed.Recording->File, "x.sr");
    EXPECT_EQ(parsed.Recording->Words.Scl, "5");
    EXPECT_EQ(parsed.Recording->Words.Sda, "SDA 2");
    EXPECT_EQ(parsed.Recording->Words.Rate, 1.5e6);
    EXPECT_EQ(parsed.Recording->Words.Speed, bus::Speed::Fast);
    EXPECT_TRUE(parsed.Json);
    // Without them, the file and its clock say.
    parsed = ParseCommandLine({"trameline", "--analyse", "x.sr"});
    ASSERT_EQ(parsed.What, ParsedCommandLine::Analyse);
    EXPECT_FALSE(parsed.Recording->Words.Scl || parsed.Recording->Words.Rate ||
                 parsed.Recording->Words.Speed || parsed.Json);

    // The same "--format json" lands elsewhere here: for an export it selects the WaveJson diagram
    // format, where --analyse sets the Json flag. The rate is also accepted with no space before
    // its unit.
    parsed = ParseCommandLine({"trameline", "--export", "-", "--format", "json", "--capture",
                               "x.vcd", "--index", "12", "--rate", "200kHz"});
    ASSERT_EQ(parsed.What, ParsedCommandLine::Export) << parsed.Text.toStdString();
    EXPECT_EQ(parsed.Request.Capture->File, "x.vcd");
    EXPECT_EQ(parsed.Request.Capture->Words.Rate, 200e3);
    EXPECT_EQ(parsed.Request.Index, 12);
    EXPECT_EQ(parsed.Request.Format, DiagramFormat::WaveJson);

    const QString help = ParseCommandLine({"trameline", "--help"}).Text;
    for (const char* option : {"--analyse", "--capture", "--index", "--scl", "--sda", "--rate"}) {
        EXPECT_TRUE(help.contains(option)) << option;
    }
}

// Each file that cannot be explained: status 1, one line on standard error that names the
// program, the file and the reason (with the option that helps, where one does), nothing on
// standard output, nothing left in the folder; the same refusal whether it was to be
// analysed or one of its transactions saved.
TEST_F(RecordingsCommandLine, EachRecordingThatCannotBeExplainedIsRefusedWithItsReason) {
    // The intact recording, opened to make "coupe.sr" from its first half. A ZIP archive keeps its
    // directory at the end, so the cut loses it.
    QFile damaged(Ds3231);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    const QByteArray vcdHeader = "$timescale 1 us $end\n$var wire 1 ! SCL $end\n"
                                 "$var wire 1 \" SDA $end\n$enddefinitions $end\n";
    // Reason is compared as a beginning, so it may stop in mid-sentence where the rest of the
    // message does not matter.
    struct Case {
        QString File;
        QStringList Words; // beside the file
        QString Reason;    // after "trameline : « FILE » : "
    };
    const Case cases[] = {
        {Write("notes.txt", "Bonjour, voici mes notes.\n"), {}, "ce n'est pas un enregistrement"},
        {Write("vide.sr", ""), {}, "le fichier est vide."},
        {Write("coupe.sr", damaged.read(damaged.size() / 2)), {}, "archive ZIP endommagée"},
        {File("absent.sr"), {}, "fichier introuvable."},
        {dir.path(), {}, "c'est un dossier, pas un enregistrement."},
        {Captures + "/rtc_dallas_ds1307/rtc_ds1307_200khz_no_samplerate.sr",
         {},
         "aucune fréquence d'échantillonnage dans ses métadonnées ; donnez la fréquence réelle "
         "de l'enregistrement (--rate, par exemple --rate 200kHz)."},
        {Captures + "/ltc2607/ltc2607_write_dac.sr",
         {},
         "la fréquence d'échantillonnage de 1 Hz (selon ses métadonnées) ne peut pas être juste"},
        {Ds3231, {"--rate", "1"}, "la fréquence d'échantillonnage donnée, 1 Hz, ne peut pas"},
        {Ds3231,
         {"--scl", "HORLOGE"},
         "aucun canal « HORLOGE » (demandé pour SCL) ; ses canaux : 0 « SCL », 1 « SDA » (--scl et "
         "--sda, par leur nom ou leur numéro)."},
        {Write("muets.vcd", "$timescale 1 us $end\n$var wire 1 ! a $end\n$var wire 1 \" b $end\n"
                            "$enddefinitions $end\n#0 1! 0\"\n#10 0!\n#20 1\"\n#30\n"),
         {},
         "aucun canal ne se comporte comme SCL et SDA"},
        {Write("vecteurs.vcd", "$timescale 1 ns $end\n$var wire 8 ! bus $end\n"
                               "$enddefinitions $end\n#0\nb0 !\n#10\n"),
         {},
         "aucun signal d'un bit"},
        {Write("lignes.csv", "Time [s],SCL,SDA\n0.0,1,1\n0.1,0,1\n0.2,2,1\n"),
         {},
         "ligne 4 : « 2 » n'est ni 0 ni 1 (voie « SCL »)."},
        {Write("calme.vcd", vcdHeader + "#0 1! 1\"\n#1000\n"), {}, "aucune trame I2C trouvée"},
    };
    // A gigabyte of nothing, refused after its first bytes (a sparse file takes no room).
    QFile huge(File("enorme.sr"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();
    // Taken once all the inputs exist, "enorme.sr" included, so that a name added later can only
    // come from a run, such as a half-written "t.vcd". Create further inputs above this line.
    const QStringList before = Files();
    for (const Case& c : cases) {
        // Both ways into a recording, with the extra words of the case added to each: 13 cases
        // make 26 runs.
        for (const QStringList& use :
             {QStringList{"--analyse", c.File},
              QStringList{"--export", File("t.vcd"), "--index", "1", "--capture", c.File}}) {
            SCOPED_TRACE((use + c.Words).join(' ').toStdString());
            const Outcome outcome = Trameline(use + c.Words);
            EXPECT_EQ(outcome.Status, 1);
            EXPECT_EQ(outcome.Out, "");
            EXPECT_TRUE(outcome.Err.startsWith("trameline : « " + c.File + " » : " + c.Reason))
                << outcome.Err.toStdString();
            // With the beginning checked above, a single newline rules out a second message or a
            // library warning after the refusal.
            EXPECT_EQ(outcome.Err.count('\n'), 1);
            EXPECT_EQ(Files().join(' ').toStdString(), before.join(' ').toStdString());
        }
    }
    // Kept out of the table and run once. The file is not empty, so the expected reason is that of
    // "notes.txt", not that of "vide.sr".
    const Outcome junk = Trameline({"--analyse", File("enorme.sr")});
    EXPECT_EQ(junk.Status, 1);
    EXPECT_TRUE(junk.Err.contains("ce n'est pas un enregistrement")) << junk.Err.toStdString();
}

// The analysis needs no display and opens no window: it runs where a window system would
// fail to start.
TEST_F(RecordingsCommandLine, AnAnalysisNeedsNoDisplay) {
    // Qt's xcb platform needs an X server, and a program that creates its GUI application without
    // one aborts; status 0 below therefore shows that none was created.
    QProcessEnvironment noDisplay = Headless();
    noDisplay.insert("QT_QPA_PLATFORM", "xcb");
    const Outcome text = Trameline({"--analyse", Ds3231}, {}, noDisplay);
    EXPECT_EQ(text.Status, 0);
    EXPECT_EQ(text.Err, "");
    const QStringList lines = text.Out.split('\n');
    // value() gives an empty string past the end, so a short output fails the comparison instead
    // of crashing the test. The duration follows from the rest: 10 000 samples at 4 MHz last 2.5
    // ms.
    EXPECT_EQ(lines.value(0), "« " + Ds3231 +
                                  " » : session sigrok, 4 MHz, 2 canaux, 10 000 "
                                  "échantillons (2,5 ms).");
    EXPECT_EQ(lines.value(1),
              "SCL est le canal « SCL » et SDA le canal « SDA », d'après leurs noms.");
    EXPECT_EQ(lines.value(3), " 1   37,000 µs  S 0x68 W A 0x0E A Sr 0x68 R A 0x1F N P — non "
                              "conforme (tVD;DAT)");
    // This transaction starts at 2.425 ms in a recording of 2.5 ms, and has no STOP when the
    // samples run out.
    EXPECT_TRUE(text.Out.contains("\n12    2,425 ms  S 0x50 W A 0x00 … — incomplète ; "));
    // The counts hold together: 12 START and 7 Sr give 19 address bytes, and 40 data bytes make
    // 59. There are 51 + 7 = 58 acknowledge bits, one fewer, because the last transaction breaks
    // off after its 0x00. It also lacks the twelfth STOP.
    EXPECT_TRUE(text.Out.contains("\nConditions : START 12, START répété (Sr) 7, STOP 11, ACK "
                                  "51, NACK 7 ; 40 octets de données.\n"));

    const Outcome json = Trameline({"--analyse", Ds3231, "--format", "json"}, {}, noDisplay);
    EXPECT_EQ(json.Status, 0);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.Out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(object.value("transactions").toArray().size(), 12);
}

// One transaction of a recording saved as signals: sigrok reads back what the analysis
// lists, and an index beyond the recording's is a wrong argument.
TEST_F(RecordingsCommandLine, ARecordedTransactionIsSavedAsItsSignals) {
    // Indexes count from 1, as in the numbered lines of the analysis.
    const QStringList capture = {"--capture", Ds3231, "--index", "7"};
    const Outcome vcd = Trameline(QStringList{"--export", File("t7.vcd")} + capture);
    ASSERT_EQ(vcd.Status, 0) << vcd.Err.toStdString();
    EXPECT_EQ(vcd.Out + vcd.Err, "");
    // "-" sends the diagram to standard output, so this export adds no file to the folder.
    const Outcome json = Trameline(QStringList{"--export", "-", "--format", "json"} + capture);
    ASSERT_EQ(json.Status, 0);
    // A missing key yields an empty object or string along this chain, so a wrong structure fails
    // the check without a crash.
    EXPECT_TRUE(QJsonDocument::fromJson(json.Out.toUtf8())
                    .object()
                    .value("head")
                    .toObject()
                    .value("text")
                    .toString()
                    .startsWith("Transaction 7 de « ds3231_ex1.sr », à 1,083 ms du début : S "
                                "0x68 W A 0x00 A Sr 0x68 R A 0x53 A 0x05 A 0x14 A 0x01 A 0x07 "
                                "A 0x09 A 0x20 N P ;"));
    // Without sigrok-cli only this cross-check is left out; the rest of the test still runs.
    if (HaveTool("sigrok-cli")) {
        const QString frames =
            ToolOutput("sigrok-cli", {"-i", File("t7.vcd"), "-P", "i2c:scl=SCL:sda=SDA", "-A",
                                      "i2c=address-read:address-write:data-"
                                      "read:data-write"});
        // simplified() turns the line breaks into single spaces, so the frames compare as one
        // string. They are those of the title above: 00 written to 68, then seven bytes read, 53
        // to 20.
        EXPECT_EQ(frames.simplified().toStdString(),
                  "i2c-1: Write i2c-1: Address write: 68 i2c-1: Data write: 00 i2c-1: Read "
                  "i2c-1: Address read: 68 i2c-1: Data read: 53 i2c-1: Data read: 05 i2c-1: Data "
                  "read: 14 i2c-1: Data "
                  "read: 01 i2c-1: Data read: 07 i2c-1: Data read: 09 i2c-1: Data read: 20");
    }
    const Outcome beyond =
        Trameline({"--export", File("t13.vcd"), "--capture", Ds3231, "--index", "13"});
    // Status 2 sets a wrong argument apart from a recording that cannot be explained, which gives
    // 1.
    EXPECT_EQ(beyond.Status, 2);
    EXPECT_EQ(beyond.Err, "trameline : « " + Ds3231 +
                              " » : --index 13, mais l'enregistrement ne compte que 12 "
                              "transactions (trameline --analyse les numérote).\n");
    // "t13.vcd" must be absent: the index is refused without leaving an output file.
    EXPECT_EQ(Files(), QStringList{"t7.vcd"});
}
