// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, as a teacher runs it: the program started as a process without any
// display, its exit status, what it writes on its two streams and the file it leaves.
#include "app/CommandLineParser.h"
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "export/SequenceDescription.h"
#include "export/SequenceSignals.h"
#include "export/VcdWriter.h"
#include "support/CommandRig.h"
#include "support/OutsideTools.h"
#include "support/ProgramRun.h"
#include "support/RunDriver.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/DiagramSource.h"
#include "ui/windows/MainWindowSignals.h"
#include "ui/workshop/TransactionDiagram.h"

#include <QClipboard>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Checks the command line at two depths. Tables of arguments go straight to ParseCommandLine,
// which costs no process, while the tests on this fixture launch the program through Trameline()
// and compare its status and streams with the files found in a temporary folder. Expected signals
// are built in the test from the same sequence or transaction and written by the same library
// functions, so those comparisons show that the command line agrees with the library. Outside
// tools give a second reading of some outputs, and a test that lacks its tool is skipped from that
// point on. The last test compares an exported picture with the one the window copies.
class CommandLine : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test builds
    // paths on a folder that could not be created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Only builds the path: nothing is created or checked, so a test can also name a file whose
    // folder does not exist, such as absent/signaux.vcd.
    QString File(const QString& name) const { return dir.filePath(name); }
    // Hidden entries are listed too, so a temporary file left by a failed write shows even when
    // its name begins with a dot. The listing is sorted by name, which lets two of them be
    // compared directly. Named pipes and device nodes would need QDir::System and do not appear.
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Deleted with its contents when the fixture goes, and GoogleTest makes a new fixture for each
    // test, so file names can be reused from one test to the next.
    QTemporaryDir dir;
};

// Help and version must answer without a display, while requests for a window must end with a
// status and a message of the program's own.
TEST_F(CommandLine, HelpAndVersionNeedNoDisplay) {
    const Outcome help = Trameline({"--help"});
    EXPECT_EQ(help.Status, 0);
    // Looks for the names alone, so the help can be reworded freely but none of these options can
    // vanish from it.
    for (const char* option : {"--export", "--command", "--address", "--data", "--scale",
                               "--transaction", "--speed", "--atelier", "--exercices"}) {
        EXPECT_TRUE(help.Out.contains(option)) << option;
    }
    const Outcome version = Trameline({"--version"});
    EXPECT_EQ(version.Status, 0);
    // The macro is joined to the literals on either side at compile time, so the expected text
    // follows it. The newline belongs to the match: a version with something more after it would
    // not pass.
    EXPECT_TRUE(version.Out.startsWith("trameline " TRAMELINE_VERSION "\n"))
        << version.Out.toStdString();
    // With no argument the window starts, which needs a display (test_window_system).
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"--atelier"}, QStringList{"--exercices"},
          QStringList{"--atelier", "--transaction", "S 0x50 R 0xCA P", "--speed", "fast"},
          QStringList{"--atelier", "--capture", "x.sr", "--scl", "5", "--sda", "7"}}) {
        const Outcome window = Trameline(arguments);
        // Status 1 means that the arguments were read and the window could not be opened. A
        // refused argument gives 2, as the table of refusals run through the whole program
        // expects.
        EXPECT_EQ(window.Status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(window.Err.startsWith("trameline : ")) << window.Err.toStdString();
    }
}

// Arguments that cannot be read, each refused by the parser with what was expected, in
// order, before anything is written.
TEST(CommandLineParser, TheWorkshopOpensARecordingWithWhatIsSaidBesideIt) {
    // The test creates no bus.sr, so the parser has to accept a recording's name without needing
    // the file.
    const ParsedCommandLine parsed =
        ParseCommandLine({"trameline", "--atelier", "--capture", "bus.sr", "--scl", "5", "--sda",
                          "SDA", "--rate", "1,5MHz", "--speed", "fast"});
    ASSERT_EQ(parsed.What, ParsedCommandLine::OpenWorkshop) << parsed.Text.toStdString();
    // Fatal, because the next lines dereference the optional, which is undefined behaviour when it
    // holds no value.
    ASSERT_TRUE(parsed.Recording.has_value());
    EXPECT_EQ(parsed.Recording->File, "bus.sr");
    // The two lines are kept as the text that was typed: here one is given by a number and the
    // other by a name, and both must come through unchanged.
    EXPECT_EQ(parsed.Recording->Words.Scl, "5");
    EXPECT_EQ(parsed.Recording->Words.Sda, "SDA");
    // A decimal comma and a unit are understood: 1,5MHz is 1.5 times 1,000,000, that is 1.5e6. A
    // double holds this value exactly, so plain equality is enough.
    EXPECT_EQ(parsed.Recording->Words.Rate, 1.5e6);
    EXPECT_EQ(parsed.Recording->Words.Speed, bus::Speed::Fast);
    // Text carries the message when the parser refuses, so it has to stay empty when the arguments
    // are accepted.
    EXPECT_TRUE(parsed.Text.isEmpty());
    // Without --capture the workshop opens on no recording.
    EXPECT_FALSE(ParseCommandLine({"trameline", "--atelier"}).Recording.has_value());
}

// Calls the parser alone, yet a few rows do reach the file system. The row with @absent.txt relies
// on the working folder holding no such file. The one with @/dev/zero reads a device that never
// ends, so the limit of 16 Mio is also what lets the parser come back at all.
TEST(CommandLineParser, EachRefusalSaysWhatWasExpected) {
    struct Case {
        QStringList arguments;
        // Fragments of the refusal, in the order in which they must appear. Each needs to be only
        // a part of the text, so the words around it can change without touching the table.
        QStringList messages;
    };
    // A name that is acceptable by itself, so the rows that use it are refused for what stands
    // beside it or for what is lacking.
    const QString png = QStringLiteral("diagramme.png");
    // The notation's messages count tokens and columns from 1. In "S 0x50 R A 0x12 A P", S stands
    // at column 1, 0x50 at 3, R at 8, A at 10, 0x12 at 12, A at 17 and P at 19, hence "jeton 7
    // (colonne 19)" for the final P. In "S 0x80 W P" the address is token 2 at column 3.
    const Case cases[] = {
        // Arguments that cannot be read, each saying what was expected.
        {{"--frobnicate"}, {"option inconnue « --frobnicate »"}},
        {{"--export", png, "--command"}, {"il manque la valeur de --command (idle, start"}},
        {{"--export", png}, {"il manque --command (idle, start"}},
        {{"--command", "idle"}, {"il manque --export (un nom de fichier, ou - pour"}},
        {{"--export", png, "--command", "idle", "en-trop"}, {"argument inattendu « en-trop »"}},
        {{"--export", png, "--command", "jump"},
         {"--command attend idle, start, byte, address-write, address-read, write ou read, pas "
          "« jump »"}},
        {{"--export", png, "--command", "idle", "--data", "10101010"},
         {"la commande idle ne prend pas --data"}},
        {{"--export", png, "--command", "byte", "--address", "1010101", "--data", "10101010"},
         {"la commande byte ne prend pas --address"}},
        {{"--export", "diagramme.bmp", "--command", "idle"}, {"ne finit pas par .png"}},
        {{"--export", png, "--command", "idle", "--scale", "4"},
         {"--scale attend 1, 2 ou 3, pas « 4 »"}},
        {{"--export", png, "--command", "idle", "--scale", "deux"},
         {"--scale attend 1, 2 ou 3, pas « deux »"}},
        {{"--export", "signaux.vcd", "--command", "idle", "--scale", "2"},
         {"--scale ne s'applique qu'aux images"}},
        // Given twice, or beside --help and --version: refused rather than silently taken.
        {{"--export", png, "--command", "byte", "--data", "10101010", "--data", "11110000"},
         {"--data est donnée 2 fois"}},
        {{"--export", png, "--export", png, "--command", "idle"}, {"--export est donnée 2 fois"}},
        {{"--version", "en-trop"}, {"--version s'emploie seule"}},
        {{"--help", "--export", png}, {"--help s'emploie seule"}},
        {{"-v", "-v"}, {"--version est donnée 2 fois"}},
        // Formats and pages.
        {{"--export", "-", "--command", "idle"},
         {"--export - (la sortie standard) attend --format"}},
        {{"--export", "-", "--format", "png", "--command", "idle"},
         {"la sortie standard ne reçoit que du texte"}},
        {{"--export", png, "--format", "bmp", "--command", "idle"},
         {"--format attend png, svg, pdf, vcd ou json, pas « bmp »"}},
        {{"--export", png, "--format", "vcd", "--command", "idle"},
         {"ne convient pas à --format vcd"}},
        {{"--export", "x.pdf", "--page", "a5", "--command", "idle"},
         {"--page attend a4, a3 ou letter, pas « a5 »"}},
        {{"--export", png, "--page", "a4", "--command", "idle"},
         {"--page ne s'applique qu'aux documents PDF"}},
        {{"--export", "x.pdf", "--page", "a4", "--scale", "2", "--command", "idle"},
         {"--page et --scale ne vont pas ensemble"}},
        // Bits, checked before the window sees them: what is expected, and the option's name.
        {{"--export", png, "--command", "byte", "--data", "1010"},
         {"--data attend 8 chiffres binaires (0 ou 1), pas « 1010 »"}},
        {{"--export", png, "--command", "byte", "--data", "10102010"},
         {"--data attend 8 chiffres binaires (0 ou 1), pas « 10102010 »"}},
        {{"--export", png, "--command", "byte"},
         {"la commande byte attend --data, 8 chiffres binaires (0 ou 1)"}},
        {{"--export", png, "--command", "address-read", "--address", "10101010"},
         {"--address attend 7 chiffres binaires (0 ou 1), pas « 10101010 »"}},
        {{"--export", png, "--command", "write", "--address", "101", "--data", "1"},
         {"--address attend 7 chiffres binaires (0 ou 1), pas « 101 »"}},
        {{"--export", png, "--command", "read", "--data", "11110000"},
         {"la commande read attend --address, 7 chiffres binaires (0 ou 1)"}},
        // Transactions: the notation's own message, which names the token, its place and
        // what was expected; --transaction instead of --command; --speed for it alone.
        {{"--export", png, "--transaction", "S 0x80 W P"},
         {"jeton 2 (colonne 3) « 0x80 » : une adresse va de 0x00 à 0x7F"}},
        {{"--export", png, "--transaction", ""}, {"fin du texte : "}},
        {{"--export", png, "--transaction", "S 0x50 R A 0x12 A P"},
         {"jeton 7 (colonne 19) « P » : le maître a acquitté (A) l'octet lu"}},
        {{"--export", png, "--transaction", "S 0x50 W A ~17 0x01 P"},
         {"« ~17 » : l'étirement d'horloge va de ~1 à ~16"}},
        {{"--export", png, "--transaction", "S 0x50 W A 0x01"},
         {"fin du texte : la transaction doit finir par P"}},
        {{"--export", png}, {"ou --transaction (une transaction, de S à P)"}},
        {{"--export", png, "--transaction", "S 0x50 W P", "--command", "idle"},
         {"--transaction et --command ne vont pas ensemble"}},
        {{"--export", png, "--transaction", "S 0x50 W P", "--data", "10101010"},
         {"--data va avec --command"}},
        {{"--export", png, "--command", "idle", "--speed", "fast"},
         {"--speed ne s'applique qu'à --transaction"}},
        {{"--export", png, "--transaction", "S 0x50 W P", "--speed", "turbo"},
         {"--speed attend standard, fast ou fast-plus, pas « turbo »"}},
        {{"--export", "t.vcd", "--transaction", "S 0x50 W P", "--scale", "2"},
         {"--scale ne s'applique qu'aux images"}},
        {{"--atelier", "--export", png}, {"--atelier ne va qu'avec --transaction et --speed"}},
        {{"--atelier", "--transaction", "S 0x50 W"}, {"fin du texte : "}},
        {{"--atelier", "--speed", "lent"}, {"--speed attend standard, fast ou fast-plus"}},
        {{"--atelier", "--atelier"}, {"--atelier est donnée 2 fois"}},
        // The exercise window: what goes with --exercices, and its values.
        {{"--exercices", "--niveau", "5"}, {"--niveau attend un niveau de 1 à 4, pas « 5 »"}},
        {{"--exercices", "--graine", "10000"},
         {"--graine attend un numéro d'exercice de 0 à 9999, pas « 10000 »"}},
        {{"--exercices", "--graine", "abc"}, {"pas « abc »"}},
        {{"--exercices", "--type", "dessiner"},
         {"--type attend lire, predire, erreur ou completer, pas « dessiner »"}},
        {{"--exercices", "--export", png}, {"--exercices ne va qu'avec", "pas --export"}},
        {{"--exercices", "--atelier"}, {"--exercices et --atelier ne vont pas ensemble"}},
        {{"--niveau", "2"}, {"--niveau va avec --exercices"}},
        {{"--export", png, "--command", "idle", "--graine", "3"}, {"--graine va avec --exercices"}},
        // A transaction read from a file that cannot be read.
        {{"--export", png, "--transaction", "@absent.txt"},
         {"--transaction @absent.txt : le fichier « absent.txt » n'a pas pu être lu : il n'existe "
          "pas"}},
        {{"--export", png, "--transaction", "@/"},
         {"le fichier « / » n'a pas pu être lu : c'est le nom d'un dossier"}},
        {{"--export", png, "--transaction", "@/dev/zero"},
         {"le fichier « /dev/zero » dépasse 16 Mio"}},
        // Recordings: what goes with --analyse and with --capture, and their values.
        {{"--analyse"}, {"il manque la valeur de --analyse (un enregistrement"}},
        {{"--analyse", ""}, {"--analyse attend un enregistrement d'analyseur logique"}},
        {{"--analyse", "x.sr", "--export", png},
         {"--analyse ne va qu'avec --scl, --sda, --rate, --speed et --format, pas --export"}},
        {{"--analyse", "x.sr", "--index", "2"}, {"--analyse ne va qu'avec", "pas --index"}},
        {{"--analyse", "x.sr", "--atelier"}, {"--analyse ne va qu'avec", "pas --atelier"}},
        {{"--analyse", "x.sr", "--format", "png"}, {"--format attend text ou json, pas « png »"}},
        {{"--analyse", "x.sr", "--speed", "turbo"},
         {"--speed attend standard, fast ou fast-plus, pas « turbo »"}},
        {{"--analyse", "x.sr", "--rate", "vite"},
         {"--rate attend une fréquence d'échantillonnage (200000, 200kHz, 1,5MHz), pas « vite »"}},
        {{"--analyse", "x.sr", "--rate", "12 parsecs"}, {"pas « 12 parsecs »"}},
        {{"--analyse", "x.sr", "--scl", "0", "--scl", "1"}, {"--scl est donnée 2 fois"}},
        {{"--export", png, "--command", "idle", "--scl", "0"},
         {"--scl va avec --analyse ou --capture"}},
        {{"--export", "t.vcd", "--command", "idle", "--index", "1"}, {"--index va avec --capture"}},
        {{"--export", "t.vcd", "--capture", "x.sr"},
         {"il manque --index (un numéro de transaction"}},
        {{"--capture", "x.sr", "--index", "1"}, {"il manque --export"}},
        {{"--export", "t.vcd", "--capture", "x.sr", "--index", "0"},
         {"--index attend un numéro de transaction, à partir de 1, pas « 0 »"}},
        {{"--export", "t.vcd", "--capture", "x.sr", "--index", "un"}, {"pas « un »"}},
        {{"--export", "t.vcd", "--capture", "x.sr", "--index", "1", "--transaction", "S 0x50 W P"},
         {"--transaction ne va pas avec --capture"}},
        {{"--export", "t.vcd", "--capture", "x.sr", "--index", "1", "--speed", "fast"},
         {"--speed ne va pas avec --capture"}},
        {{"--export", "-", "--capture", "x.sr", "--index", "1"},
         {"--export - (la sortie standard) attend --format"}},
        {{"--export", png, "--capture", "x.sr", "--index", "1"},
         {"l'image d'une transaction enregistrée ne s'enregistre pas encore"}},
        {{"--atelier", "--capture", "x.sr", "--index", "1"},
         {"--atelier --capture ne va qu'avec --scl, --sda, --rate et --speed, pas --index"}},
        {{"--atelier", "--capture", "x.sr", "--transaction", "S 0x50 W P"},
         {"--atelier --capture ne va qu'avec", "pas --transaction"}},
        {{"--atelier", "--capture", ""}, {"--capture attend un enregistrement d'analyseur"}},
        {{"--atelier", "--capture", "x.sr", "--rate", "vite"}, {"--rate attend", "pas « vite »"}},
        {{"--atelier", "--capture", "x.sr", "--speed", "turbo"},
         {"--speed attend standard, fast ou fast-plus, pas « turbo »"}},
        // Worksheets and quizzes.
        {{"--fiche", "f.pdf", "--niveau", "5", "--graine", "1"},
         {"--niveau attend un niveau de 1 à 4, pas « 5 »"}},
        {{"--fiche", "f.pdf", "--niveau", "1", "--graine", "10000"},
         {"--graine attend un numéro d'exercice de 0 à 9999, pas « 10000 »"}},
        {{"--fiche", "f.pdf", "--niveau", "1", "--graine", "-1"}, {"pas « -1 »"}},
        {{"--moodle", "q.xml", "--niveau", "1", "--graine", "1", "--exercices", "0"},
         {"--exercices attend un nombre d'exercices de 1 à 100, pas « 0 »"}},
        {{"--moodle", "q.xml", "--niveau", "1", "--graine", "1", "--exercices", "101"},
         {"de 1 à 100, pas « 101 »"}},
        {{"--fiche", "f.pdf", "--graine", "1"}, {"il manque --niveau (un niveau de 1 à 4)"}},
        {{"--fiche", "f.pdf", "--niveau", "2"}, {"il manque --graine"}},
        {{"--corrige", "c.pdf", "--niveau", "1", "--graine", "1"}, {"--corrige va avec --fiche"}},
        {{"--niveau", "1", "--graine", "1"},
         {"--niveau va avec --exercices", "--fiche ou --moodle"}},
        {{"--fiche", "f.png", "--niveau", "1", "--graine", "1"},
         {"--fiche attend un nom de fichier .pdf, pas « f.png »"}},
        {{"--fiche", "f.pdf", "--corrige", "f.pdf", "--niveau", "1", "--graine", "1"},
         {"le corrigé effacerait la fiche"}},
        {{"--moodle", "q.xml", "--niveau", "1", "--graine", "1", "--portrait"},
         {"--portrait va avec --fiche"}},
        {{"--fiche", "f.pdf", "--niveau", "1", "--graine", "1", "--page", "a5"},
         {"--page attend a4, a3 ou letter, pas « a5 »"}},
        {{"--fiche", "f.pdf", "--niveau", "1", "--graine", "1", "--command", "idle"},
         {"--command ne va pas avec --fiche ni --moodle"}},
        {{"--export", png, "--command", "idle", "--portrait"}, {"--portrait va avec --fiche"}},
        // A transaction's picture in rows.
        {{"--export", png, "--command", "idle", "--lignes", "2"},
         {"--lignes ne s'applique qu'à l'image (.png, .svg, .pdf) d'une --transaction"}},
        {{"--export", png, "--transaction", "S 0x50 W P", "--lignes", "0"},
         {"--lignes attend un nombre de lignes, de 1 à 100, pas « 0 »"}},
        {{"--export", "t.pdf", "--transaction", "S 0x50 W P", "--lignes", "2", "--page", "a4"},
         {"--lignes et --page ne vont pas ensemble"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The parser takes the whole argument list with the program's name first, as argv has it,
        // so each row gets that name put in front.
        const ParsedCommandLine parsed = ParseCommandLine(QStringList{"trameline"} + c.arguments);
        EXPECT_EQ(parsed.What, ParsedCommandLine::Refuse);
        int at = 0;
        for (const QString& message : c.messages) {
            // The search starts where the fragment before was found, which is what checks their
            // order: "pas --index" must come after "--analyse ne va qu'avec", not merely somewhere
            // in the text.
            const int found = parsed.Text.indexOf(message, at);
            EXPECT_GE(found, 0) << message.toStdString() << " in " << parsed.Text.toStdString();
            // A missing fragment gives -1. Keeping the larger value leaves the former position in
            // place, so the next fragments are still looked for from there; indexOf would take a
            // negative start as counted from the end of the text.
            at = std::max(at, found);
        }
    }
}

// --exercices alone opens the exercise window, on the exercise, level and kind given.
TEST(CommandLineParser, ExercisesOpenTheirWindow) {
    struct Case {
        QStringList arguments;
        exercises::Kind kind;
        int level;
        // No value means that no exercise number was given. This differs from 0, which is a valid
        // number and must come through as such.
        std::optional<int> seed;
    };
    // The rows that leave out the kind or the level expect Reading and level 1. Two rows put
    // another option before --exercices, so the order of the options must not matter. The numbers
    // 0 and 9999 are the two ends of the accepted range; 10000 is refused in the table above.
    const Case cases[] = {
        {{"--exercices"}, exercises::Kind::Reading, 1, std::nullopt},
        {{"--exercices", "--niveau", "3", "--graine", "4217"}, exercises::Kind::Reading, 3, 4217},
        {{"--graine", "0", "--exercices", "--type", "predire"}, exercises::Kind::Prediction, 1, 0},
        {{"--type", "erreur", "--exercices"}, exercises::Kind::FindMistake, 1, std::nullopt},
        {{"--exercices", "--type", "completer", "--niveau", "4", "--graine", "9999"},
         exercises::Kind::Completion,
         4,
         9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ParsedCommandLine parsed = ParseCommandLine(QStringList{"trameline"} + c.arguments);
        // ASSERT returns from the test function, so a failure here ends the remaining rows as
        // well. The fields of Exercise mean something only once the parser has chosen this window.
        ASSERT_EQ(parsed.What, ParsedCommandLine::OpenExercises) << parsed.Text.toStdString();
        EXPECT_EQ(parsed.Exercise.Kind, c.kind);
        EXPECT_EQ(parsed.Exercise.Level, c.level);
        EXPECT_EQ(parsed.Exercise.Seed, c.seed);
    }
}

// The whole program refuses as its parser does: status 2, one line that names the program;
// a file that cannot be written gives status 1. No file is left behind.
TEST_F(CommandLine, EachRefusalHasItsStatusItsMessageAndLeavesNoFile) {
    struct Case {
        QStringList arguments; // "@" stands for a file in the test's folder
        int status;
        QStringList messages;
    };
    const QString png = QStringLiteral("@diagramme.png");
    // In the row with 999 data bytes, the expected width of 32 622 pixels is 3 times 10 874, for
    // --scale 3, and is still under the limit of 32 767. It is therefore the height that goes
    // over, and the fragments stop at the multiplication sign and take up again after it, so the
    // height itself is not fixed here.
    const Case cases[] = {
        {{"--frobnicate"}, 2, {"option inconnue « --frobnicate »"}},
        {{"--export", png, "--command", "byte", "--data", "1010"},
         2,
         {"--data attend 8 chiffres binaires (0 ou 1), pas « 1010 »"}},
        {{"--export", png, "--transaction", "S 0x80 W P"},
         2,
         {"trameline : jeton 2 (colonne 3) « 0x80 » : une adresse va de 0x00 à 0x7F"}},
        {{"--atelier", "--transaction", "S 0x50 W"}, 2, {"fin du texte : "}},
        // A picture of a long transaction is cut into rows; a bitmap still too large for
        // any program to open is refused with its size, not its signals nor a vector file.
        {{"--export", png, "--scale", "3", "--transaction",
          "S 0x50 W" + QString(" 0x11").repeated(999) + " P"},
         1,
         {"n'a pas pu être enregistré : l'image ferait 32\u202F622 × ",
          "pixels, et les programmes d'images n'en ouvrent pas de plus de 32\u202F767 pixels de "
          "côté"}},
        // Files that cannot be written.
        {{"--export", "@absent/diagramme.png", "--command", "idle"},
         1,
         {"n'a pas pu être enregistré : le dossier", "n'existe pas"}},
        {{"--export", "@notes.txt/signaux.vcd", "--command", "start"}, 1, {"n'est pas un dossier"}},
        {{"--export", "@dossier.pdf", "--command", "idle"}, 1, {"c'est le nom d'un dossier"}},
        {{"--fiche", "@absent/fiche.pdf", "--niveau", "1", "--graine", "3"},
         1,
         {"Le fichier", "fiche.pdf", "n'a pas pu être enregistré : le dossier"}},
        {{"--fiche", "@f.pdf", "--niveau", "9", "--graine", "3"}, 2, {"--niveau attend"}},
    };
    // Two obstacles for the rows above: notes.txt is an ordinary file that one row uses as if it
    // were a folder, and dossier.pdf is a folder that another row tries to write as a file.
    QFile notes(File("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("dossier.pdf"));
    // Listed after the two obstacles are made and before the first run, so both count as entries
    // that must remain. The list is taken once: a file left by one row also fails the rows after
    // it.
    const QStringList before = Files();
    for (const Case& c : cases) {
        QStringList arguments;
        for (const QString& a : c.arguments) {
            // Only a leading @ is replaced, and mid(1) drops it: @notes.txt/signaux.vcd becomes
            // that path in the test's folder. The program gives the same sign a meaning of its own
            // in front of a transaction's file, so that form cannot be written in this table.
            arguments.append(a.startsWith('@') ? File(a.mid(1)) : a);
        }
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = Trameline(arguments);
        EXPECT_EQ(outcome.Status, c.status);
        // Messages belong on the error stream; standard output is where exported text goes, and a
        // refusal must add nothing to it.
        EXPECT_TRUE(outcome.Out.isEmpty());
        // Every line names the program.
        ASSERT_TRUE(outcome.Err.endsWith('\n'));
        // chopped(1) takes off the final newline, which the assertion above has made sure of. With
        // it, split would yield an empty last piece, and that piece would fail the check on the
        // program's name.
        for (const QString& line : outcome.Err.chopped(1).split('\n')) {
            EXPECT_TRUE(line.startsWith("trameline : ")) << line.toStdString();
        }
        // The same ordered search as for the parser's messages, here on what the process wrote.
        int at = 0;
        for (const QString& message : c.messages) {
            const int found = outcome.Err.indexOf(message, at);
            EXPECT_GE(found, 0) << message.toStdString() << " in " << outcome.Err.toStdString();
            at = std::max(at, found);
        }
        EXPECT_EQ(Files(), before);
    }
}

// No --format is passed, so the extension alone has to choose the format. All the files are
// written first and read afterwards, each by a check suited to its format.
TEST_F(CommandLine, ExportsEachFormatOfAFinishedRun) {
    const QStringList write = {"--command", "write", "--address", "1010000", "--data", "11001010"};
    for (const char* file : {"x1.png", "x2.png", "x.svg", "x.pdf", "x.vcd", "x.json"}) {
        const QString name = QString::fromLatin1(file);
        // x1.png is given no --scale, so its size of 608 by 650 also checks that the default is 1.
        // x2.png must measure exactly twice that on each side: 1216 by 1300.
        const QStringList scale = name == "x2.png" ? QStringList{"--scale", "2"} : QStringList{};
        const Outcome outcome = Trameline(QStringList{"--export", File(name)} + write + scale);
        EXPECT_EQ(outcome.Status, 0) << name.toStdString() << outcome.Err.toStdString();
        // Silent when it succeeds, even outside a desktop session.
        EXPECT_EQ(outcome.Err, "");
        EXPECT_EQ(outcome.Out, "");
    }
    EXPECT_EQ(QImage(File("x1.png")).size(), QSize(608, 650));
    EXPECT_EQ(QImage(File("x2.png")).size(), QSize(1216, 1300));
    EXPECT_EQ(QSvgRenderer(File("x.svg")).viewBox(), QRect(0, 0, 608, 650));
    // With the view box and the natural size equal, one unit of the SVG is one pixel of the PNG at
    // scale 1.
    EXPECT_EQ(QSvgRenderer(File("x.svg")).defaultSize(), QSize(608, 650));
    QFile pdf(File("x.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));

    // The signals are those of the sequence run by the command.
    BusState sequence;
    FakeEngineHost host;
    // The sixteen values are one frame's bits in the order they are sent: 1010000 is the address,
    // the eighth value is the I2C direction bit, 0 for a write, and 11001010 is the data byte.
    // They have to match the arguments in the list named write above.
    LoadSequence(sequence, host, ModeWrite, {1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0});
    QFile vcd(File("x.vcd"));
    ASSERT_TRUE(vcd.open(QIODevice::ReadOnly));
    EXPECT_EQ(vcd.readAll().toStdString(),
              WriteVcd(RunBusSignals(sequence), DescribeRun(sequence)));
    QFile json(File("x.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // The quotes are part of the search, so A6=1 must be a complete JSON string. It is the first
    // bit of the address 1010000, sent highest bit first.
    EXPECT_TRUE(json.readAll().contains("\"A6=1\""));
}

// Gives an empty array for an empty file and also for one that cannot be opened. Equal contents
// therefore do not prove that a file exists, which is why the tests pair this with an exit status
// or a listing of the folder.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A register read whose slave stretches the clock, at 400 kHz, in every format; the text
// formats on standard output as in their files.
TEST_F(CommandLine, ExportsEachFormatOfATransaction) {
    // The ~2 asks the slave to hold the clock before 0x10. It is what brings in the lane "SCL
    // Esclave" that is looked for below, so the transaction cannot lose it without failing that
    // check.
    const QString text = QStringLiteral("S 1010000 W A ~2 0x10 A Sr 1010000 R A 0xCA N P");
    const QStringList transaction = {"--transaction", text, "--speed", "fast"};
    for (const char* file : {"t1.png", "t2.png", "t.svg", "t.pdf", "t.vcd", "t.json"}) {
        const QString name = QString::fromLatin1(file);
        const QStringList scale = name == "t2.png" ? QStringList{"--scale", "2"} : QStringList{};
        const Outcome outcome =
            Trameline(QStringList{"--export", File(name)} + transaction + scale);
        EXPECT_EQ(outcome.Status, 0) << name.toStdString() << outcome.Err.toStdString();
        EXPECT_EQ(outcome.Err, "");
        EXPECT_EQ(outcome.Out, "");
    }
    const QImage picture(File("t1.png"));
    // An image that could not be read is null and measures 0 by 0. Doubling that gives 0 by 0
    // again, so the comparison of sizes below would pass on two unreadable files if the test went
    // on.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(QImage(File("t2.png")).size(), picture.size() * 2);
    EXPECT_EQ(QSvgRenderer(File("t.svg")).defaultSize(), picture.size());
    EXPECT_TRUE(Contents(File("t.pdf")).startsWith("%PDF-"));

    // The signals are the transaction's, played at 400 kHz.
    const bus::ParsedTransaction parsed = bus::ParseTransaction(text.toStdString());
    ASSERT_TRUE(parsed.Valid);
    const std::string vcd = WriteVcd(SignalsOf(bus::Play(parsed.Transaction, bus::Speed::Fast), ""),
                                     DescribeTransaction(parsed.Transaction, bus::Speed::Fast));
    EXPECT_EQ(Contents(File("t.vcd")).toStdString(), vcd);
    // Looks at the expected text itself. The comparison above would still hold if the file and the
    // expected text both gave the wrong speed.
    EXPECT_NE(vcd.find("Bus I2C a 400 kHz"), std::string::npos);
    const QJsonObject json = QJsonDocument::fromJson(Contents(File("t.json"))).object();
    // The title shows addresses in hexadecimal although the command gave them in binary: 1010000
    // is 64 + 16 = 80, that is 0x50.
    EXPECT_TRUE(json.value("head").toObject().value("text").toString().startsWith(
        "Transaction S 0x50 W A ~2 0x10 A Sr 0x50 R A 0xCA N P"));
    QStringList lanes;
    for (const QJsonValue& lane : json.value("signal").toArray()) {
        lanes.append(lane.toObject().value("name").toString());
    }
    EXPECT_TRUE(lanes.contains("SCL Esclave")) << lanes.join(", ").toStdString();
    // Written without a window, the signals are those the workshop's diagram saves.
    const std::unique_ptr<DiagramSource> diagram =
        TransactionDiagramOf(parsed.Transaction, bus::Speed::Fast);
    EXPECT_EQ(Contents(File("t.json")), DiagramFileContents(*diagram, DiagramFormat::WaveJson));
    EXPECT_EQ(Contents(File("t.vcd")), DiagramFileContents(*diagram, DiagramFormat::Vcd));

    // Text formats only: the parser refuses a png on standard output. The name "-" has no
    // extension to go by, so --format has to come with it.
    for (const char* format : {"vcd", "json", "svg"}) {
        const Outcome out =
            Trameline(QStringList{"--export", "-", "--format", format} + transaction);
        EXPECT_EQ(out.Status, 0);
        EXPECT_EQ(out.Out.toUtf8(), Contents(File(QStringLiteral("t.") + format))) << format;
    }
}

// Beyond the argument's own length limit: "-" reads the transaction from standard input,
// "@FILE" from a file, whose lines and tabs separate tokens as spaces do.
TEST_F(CommandLine, ATransactionIsReadFromStandardInputOrAFile) {
    const QString text = QStringLiteral("S 0x50 W A 0x12 A Sr 0x50 R A 0xCA N P");
    const QStringList vcd = {"--export", "-", "--format", "vcd", "--transaction"};
    const Outcome given = Trameline(vcd + QStringList{text});
    // This output is the reference for the two other ways of giving the transaction, so the test
    // stops if the run failed.
    ASSERT_EQ(given.Status, 0);

    QFile file(File("lecture.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A carriage return, a newline and a tab stand between two tokens, and one more newline ends
    // the file, so blank characters are tried both between tokens and after the last one.
    file.write("S 0x50 W A 0x12 A\r\n\tSr 0x50 R A 0xCA N P\n");
    file.close();
    const Outcome fromFile = Trameline(vcd + QStringList{"@" + File("lecture.txt")});
    EXPECT_EQ(fromFile.Status, 0) << fromFile.Err.toStdString();
    EXPECT_EQ(fromFile.Out, given.Out);

    // QProcess is used directly here because the test has to feed the child's standard input.
    QProcess process;
    process.setProcessEnvironment(Headless());
    process.start(QStringLiteral(TRAMELINE_BINARY), vcd + QStringList{"-"});
    process.write(text.toUtf8());
    // Closes the child's input once the pending bytes are written. Without this, a program that
    // reads up to the end of its input would go on waiting until the limit of 60,000 ms below.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), given.Out);
}

// One frame shared by several of the tests that follow. 1101001 is 64 + 32 + 8 + 1 = 105, or 0x69,
// and 00111100 is 32 + 16 + 8 + 4 = 60, or 0x3C. The headline below and the sigrok frames spell
// out these values, so they have to change together.
const QStringList Read = {"--command", "read", "--address", "1101001", "--data", "00111100"};
const QString ReadHeadline =
    QStringLiteral("Lire donnée : adresse 1101001 (0x69), donnée 00111100 (0x3C)");
const QString Program = QStringLiteral("Trameline " TRAMELINE_VERSION);

TEST_F(CommandLine, TextFormatsGoToStandardOutput) {
    for (const char* format : {"vcd", "json", "svg"}) {
        SCOPED_TRACE(format);
        const QString file = File(QStringLiteral("lecture.") + format);
        // The file is written first and serves as the reference for the same format sent to
        // standard output.
        ASSERT_EQ(Trameline(QStringList{"--export", file} + Read).Status, 0);
        const Outcome out = Trameline(QStringList{"--export", "-", "--format", format} + Read);
        EXPECT_EQ(out.Status, 0);
        EXPECT_EQ(out.Err, "");
        EXPECT_EQ(out.Out.toUtf8(), Contents(file));
    }
    // A name with another extension takes --format's format.
    ASSERT_EQ(
        Trameline(QStringList{"--export", File("lecture.txt"), "--format", "vcd"} + Read).Status,
        0);
    EXPECT_EQ(Contents(File("lecture.txt")), Contents(File("lecture.vcd")));
    // The complete listing, in name order: the four files asked for and nothing else, so the runs
    // that write to "-" must leave nothing in the folder.
    EXPECT_EQ(Files(), (QStringList{"lecture.json", "lecture.svg", "lecture.txt", "lecture.vcd"}));
}

TEST_F(CommandLine, SigrokDecodesTheStandardOutputThroughAPipe) {
    if (!HaveTool("sigrok-cli")) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup.sh installs it)";
    }
    QProcess shell;
    QProcessEnvironment environment = Headless();
    // The path goes through a variable that the script puts between quotes, so the shell neither
    // splits nor interprets it if it holds spaces. The words of Read contain nothing special to a
    // shell and can simply be joined by spaces.
    environment.insert("TRAMELINE", QStringLiteral(TRAMELINE_BINARY));
    shell.setProcessEnvironment(environment);
    shell.start("sh", {"-c", "\"$TRAMELINE\" --export - --format vcd " + Read.join(' ') +
                                 " | sigrok-cli -I vcd -i - -P i2c:scl=SCL:sda=SDA -A i2c"});
    ASSERT_TRUE(shell.waitForFinished(60000));
    // The frames, without the decoder's lines for each bit.
    QStringList frames;
    for (const QString& line : QString::fromUtf8(shell.readAllStandardOutput()).split('\n')) {
        if (!line.isEmpty() && line != "i2c-1: 0" && line != "i2c-1: 1") {
            frames.append(line);
        }
    }
    // Both programs of the pipeline write their errors to this one stream, so a failure of the
    // export shows here too. A pipeline's exit status would tell only about its last command.
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()), "");
    // The decoder works from the two signals alone and has to find the command again: address 69
    // and data 3C in hexadecimal, with the read direction. The NACK after the byte is how an I2C
    // master ends a read.
    EXPECT_EQ(frames.join(" | ").toStdString(),
              "i2c-1: Start | i2c-1: Read | i2c-1: Address read: 69 | i2c-1: ACK | i2c-1: Data "
              "read: 3C | i2c-1: NACK | i2c-1: Stop");
}

// The text chunks and the resolution of a PNG, read from its bytes.
struct PngFacts {
    // From a chunk's keyword to its decoded text. If a keyword occurs twice, the later chunk
    // replaces the earlier one.
    QMap<QString, QString> Texts;
    // Stays at 0 when the PNG has no pHYs chunk or gives one without a unit, and 0 is far outside
    // the tolerance used below.
    double DotsPerInch = 0;
};

// Walks the chunks from the first to the last and keeps those that describe the picture. It
// expects a well-formed PNG: the signature and the checksums are stepped over without being
// compared.
PngFacts ReadPng(const QByteArray& png) {
    PngFacts facts;
    // PNG writes its numbers with the highest byte first, whatever the machine. Chunks start at
    // arbitrary offsets, and qFromBigEndian can read from an address that is not aligned.
    const auto number = [&](qsizetype at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(png.constData() + at));
    };
    // The first 8 bytes are the PNG signature. A chunk is then 4 bytes of length, 4 of type, its
    // data and 4 of checksum, so even an empty one takes 12 bytes; with fewer than that left,
    // there is no further chunk.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = number(at);
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray data = png.mid(at + 8, length);
        // Moved on to the next chunk before this one is examined. The text cases work on the copy
        // in data, but the resolution is read from the whole file and has to count back from here.
        at += 12 + length;
        // A text chunk begins with its keyword, ended by a zero byte. The position and the key are
        // worked out for every chunk, though they are used only for the three text types.
        const qsizetype nul = data.indexOf('\0');
        const QString key = QString::fromLatin1(data.left(nul));
        if (type == "tEXt") {
            // The PNG standard has tEXt and zTXt in Latin-1 but iTXt in UTF-8. Decoding each in
            // its own way keeps the accents of the titles right whichever type holds them.
            facts.Texts[key] = QString::fromLatin1(data.mid(nul + 1));
        } else if (type == "zTXt") {
            // qUncompress wants the length first: any large enough one will do.
            facts.Texts[key] = QString::fromLatin1(
                qUncompress(QByteArray::fromHex("00010000") + data.mid(nul + 2)));
        } else if (type == "iTXt") {
            // After the keyword's zero byte come one byte that tells whether the text is
            // compressed, at nul + 1, and one for the method, at nul + 2. The language tag starts
            // at nul + 3, which is why the search for its end begins there.
            const bool compressed = data.at(nul + 1) == 1;
            qsizetype text = data.indexOf('\0', nul + 3); // after the language tag
            text = data.indexOf('\0', text + 1) + 1;      // after the translated keyword
            const QByteArray bytes = data.mid(text);
            // The bytes 00 01 00 00 announce a length of 65,536, highest byte first, the form in
            // which qUncompress expects it ahead of the compressed data.
            facts.Texts[key] = QString::fromUtf8(
                compressed ? qUncompress(QByteArray::fromHex("00010000") + bytes) : bytes);
        } else if (type == "pHYs" && data.at(8) == 1) {
            // at already points past this chunk, so at - 12 - length is its start and 8 more is
            // its data. The first number there is the pixels per metre across, and 0.0254 is an
            // inch in metres: 3780 gives about 96.01 dots per inch. The ninth data byte, tested
            // above, is 1 when the unit is the metre.
            facts.DotsPerInch = number(at - 12 - length + 8) * 0.0254;
        }
    }
    return facts;
}

// Each format is read back by something other than the code that wrote it. The PDF comes last
// because it alone needs an outside tool: without that tool the other formats have still been
// checked.
TEST_F(CommandLine, EveryFileSaysWhatItShows) {
    // The PNG: title, description, and the resolution that prints it at the 1x size.
    for (int scale = 1; scale <= 3; ++scale) {
        SCOPED_TRACE(scale);
        const QString png = File(QStringLiteral("lecture%1.png").arg(scale));
        ASSERT_EQ(Trameline(QStringList{"--export", png, "--scale", QString::number(scale)} + Read)
                      .Status,
                  0);
        const PngFacts facts = ReadPng(Contents(png));
        EXPECT_EQ(facts.Texts.value("Title"), ReadHeadline);
        EXPECT_TRUE(facts.Texts.value("Description").contains(ReadHeadline));
        EXPECT_TRUE(facts.Texts.value("Description").contains(Program));
        // With 96 dots per inch times the scale, the three pictures print at one size. The chunk
        // holds whole pixels per metre, so the value cannot be exact: 96 / 0.0254 is about 3779.5,
        // and 3779 or 3780 give 95.99 or 96.01, both within 0.05.
        EXPECT_NEAR(facts.DotsPerInch, 96 * scale, 0.05);
    }

    // The SVG: <title>, <desc>, and fonts that fall back on a sans-serif one.
    const QString svg = File("lecture.svg");
    ASSERT_EQ(Trameline(QStringList{"--export", svg} + Read).Status, 0);
    QXmlStreamReader xml(Contents(svg));
    QMap<QString, QString> texts;
    int fonts = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"title" || xml.name() == u"desc") {
            const QString name = xml.name().toString();
            // Reads on to the closing tag, so the element is used up here and the loop goes on
            // with what follows it.
            texts[name] = xml.readElementText();
            continue;
        }
        if (xml.attributes().hasAttribute("font-family")) {
            ++fonts;
            // The comma belongs to the suffix: sans-serif has to follow at least one other family,
            // and standing alone it would not pass.
            EXPECT_TRUE(xml.attributes().value("font-family").endsWith(u", sans-serif"));
        }
    }
    // atEnd() is true after a parsing error as well as at the real end, so the loop also stops on
    // broken XML. This line tells the two apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // If no element named a font, the check inside the loop would never have run, and the test
    // would pass without having looked at one.
    EXPECT_GT(fonts, 0);
    EXPECT_EQ(texts.value("title"), ReadHeadline);
    EXPECT_TRUE(texts.value("desc").contains(ReadHeadline));
    EXPECT_TRUE(texts.value("desc").contains(Program));

    // The signals: the VCD's comment in ASCII, WaveJSON's title.
    ASSERT_EQ(Trameline(QStringList{"--export", File("lecture.vcd")} + Read).Status, 0);
    const QByteArray vcd = Contents(File("lecture.vcd"));
    EXPECT_TRUE(vcd.contains("$comment Lire donnee : adresse 1101001 (0x69), donnee 00111100 "
                             "(0x3C). Bus I2C a 100 kHz"));
    EXPECT_TRUE(vcd.contains("Fait par Trameline " TRAMELINE_VERSION));
    ASSERT_EQ(Trameline(QStringList{"--export", File("lecture.json")} + Read).Status, 0);
    const QJsonObject json = QJsonDocument::fromJson(Contents(File("lecture.json"))).object();
    EXPECT_EQ(json.value("head").toObject().value("text").toString(),
              ReadHeadline + " — " + Program);

    // The PDF: Title and Subject, read by poppler.
    ASSERT_EQ(Trameline(QStringList{"--export", File("lecture.pdf")} + Read).Status, 0);
    if (!HaveTool("pdfinfo")) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh installs it)";
    }
    const QString info = ToolOutput("pdfinfo", {File("lecture.pdf")});
    // With MultilineOption, ^ matches at the start of any line, and the newline at the end leaves
    // no room for more after the headline. The headline has to be escaped because its parentheses
    // would otherwise form groups.
    EXPECT_TRUE(info.contains(
        QRegularExpression("^Title: +" + QRegularExpression::escape(ReadHeadline) + "\n",
                           QRegularExpression::MultilineOption)))
        << info.toStdString();
    // The subject may hold more text around the headline. As the dot does not match a newline, the
    // headline and the program's name must both be on the Subject line itself.
    EXPECT_TRUE(info.contains(QRegularExpression(
        "^Subject: +.*" + QRegularExpression::escape(ReadHeadline) + ".*Trameline",
        QRegularExpression::MultilineOption)))
        << info.toStdString();
    EXPECT_FALSE(info.contains("Error")) << info.toStdString();
}

TEST_F(CommandLine, APageCentresTheDiagramUnderItsTitle) {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm") || !HaveTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh installs it)";
    }
    // Sizes in points, 72 to the inch, upright. A4 is 210 by 297 mm: 210 / 25.4 × 72 is about 595
    // and 297 / 25.4 × 72 about 842, which is also the width of an A3 sheet.
    const std::pair<const char*, const char*> pages[] = {{"a4", "595 x 842 pts (A4)"},
                                                         {"a3", "842 x 1191 pts (A3)"},
                                                         {"letter", "612 x 792 pts (letter)"}};
    for (const auto& [page, size] : pages) {
        SCOPED_TRACE(page);
        const QString pdf = File(QStringLiteral("lecture-%1.pdf").arg(page));
        const Outcome outcome = Trameline(QStringList{"--export", pdf, "--page", page} + Read);
        ASSERT_EQ(outcome.Status, 0) << outcome.Err.toStdString();
        // The run of blanks after the colon is the alignment pdfinfo gives its columns, and it is
        // part of the match.
        EXPECT_TRUE(
            ToolOutput("pdfinfo", {pdf}).contains(QStringLiteral("Page size:       ") + size));
        // Only the first line is compared, so the title must be the first text on the page and
        // must fit on a single line at each of these sizes.
        EXPECT_EQ(ToolOutput("pdftotext", {pdf, "-"}).section('\n', 0, 0), ReadHeadline);
        // What is drawn stands in the middle of the sheet, as far from either side.
        ToolOutput("pdftoppm", {"-r", "36", "-png", "-singlefile", pdf, File("page")});
        // 36 dots per inch is half a pixel for a point, so A4 becomes about 298 by 421 pixels,
        // quick to scan one by one. With -singlefile, pdftoppm adds no page number, hence the
        // plain name page.png.
        const QImage sheet(File("page.png"));
        ASSERT_FALSE(sheet.isNull());
        // Both edges start at the wrong end: left past the last column and right on the first. On
        // a blank sheet neither moves, left stays the larger, and the comparison after the loops
        // fails.
        int left = sheet.width();
        int right = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                // A grey level under 250 counts as ink. White paper is 255, and the few levels in
                // between leave out the faintest edges of smoothed lines.
                if (qGray(sheet.pixel(x, y)) < 250) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_LT(left, right);
        // The right-hand term counts the empty columns after the ink, as left counts those before
        // it. For a sheet 298 wide with ink from 40 to 256, that is 298 - 1 - 256 = 41 against 40,
        // which the tolerance of 2 pixels allows.
        EXPECT_NEAR(left, sheet.width() - 1 - right, 2);
    }
}

// A title longer than the sheet is wide wraps, whole, above the diagram; a very long one in
// smaller type.
TEST_F(CommandLine, APagesTitleIsWhole) {
    if (!HaveTool("pdftotext")) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh installs it)";
    }
    QString longest = QStringLiteral("S 0x50 W A");
    // Adds 31 acknowledged bytes, 0x01 to 0x1f, padded to two digits. As the values are all
    // different, a piece of the title that was cut off or moved would show in the comparison.
    for (int n = 1; n <= 31; ++n) {
        longest += QStringLiteral(" 0x%1 A").arg(n, 2, 16, QLatin1Char('0'));
    }
    for (const QString& text : {QStringLiteral("S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P"),
                                longest + QStringLiteral(" P")}) {
        SCOPED_TRACE(text.toStdString());
        const QString pdf = File("registre.pdf");
        const Outcome outcome = Trameline({"--export", pdf, "--page", "a4", "--transaction", text});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err.toStdString();
        // The command above gives no --speed, so the expected title is worked out for the standard
        // speed.
        const std::string headline = Headline(DescribeTransaction(
            bus::ParseTransaction(text.toStdString()).Transaction, bus::Speed::Standard));
        // pdftotext starts a new line wherever the title wraps, and turning those newlines into
        // spaces puts it back on one line. This matches only if the title wraps between words: a
        // break inside a word would leave an extra space there.
        const QString words = ToolOutput("pdftotext", {pdf, "-"}).replace('\n', ' ');
        EXPECT_TRUE(words.startsWith(QString::fromStdString(headline) + ' '))
            << words.toStdString();
    }
}

// Writes that fail past a size, as on a full disk: the file that was there stays byte for
// byte, no other file is left, and the reason is said in French.
TEST_F(CommandLine, AFailedWriteLeavesTheFileThatWasThere) {
    // What the existing file shows before the failed write. It differs from Read, which is written
    // over it, so a file that had been replaced after all would not compare equal.
    const QStringList idle = {"--command", "idle"};
    for (const char* format : {"png", "svg", "pdf", "vcd", "json"}) {
        const QString name = QStringLiteral("diagramme.") + format;
        ASSERT_EQ(Trameline(QStringList{"--export", File(name)} + Read).Status, 0);
        // The size of a complete export, from which the limits are taken: 0 stops the write at its
        // first byte, and half the size stops it when part of the file has been written. The file
        // is then removed so that the loops choose what is there.
        const qsizetype whole = Contents(File(name)).size();
        ASSERT_TRUE(QFile::remove(File(name)));
        for (const bool existing : {true, false}) {
            for (const qsizetype limit : {qsizetype(0), whole / 2}) {
                SCOPED_TRACE(name.toStdString() + (existing ? " over an existing file" : " new") +
                             " limited to " + std::to_string(limit) + " bytes");
                if (existing) {
                    ASSERT_EQ(Trameline(QStringList{"--export", File(name)} + idle).Status, 0);
                }
                const QByteArray before = Contents(File(name));
                const QStringList filesBefore = Files();
                const Outcome outcome =
                    Trameline(QStringList{"--export", File(name)} + Read, [limit] {
                        // Both the soft and the hard limit are set, in the child, so the test's
                        // own process can still write files of any size.
                        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
                        setrlimit(RLIMIT_FSIZE, &size);
                        // Going past the limit sends SIGXFSZ, which ends a process by default.
                        // Once it is ignored, the write fails with an error that the program can
                        // report, and an ignored signal stays ignored when another program is
                        // started in the process.
                        signal(SIGXFSZ, SIG_IGN);
                    });
                EXPECT_EQ(outcome.Status, 1);
                EXPECT_EQ(outcome.Err, "trameline : Le fichier « " + File(name) +
                                           " » n'a pas pu être enregistré : le fichier dépasse "
                                           "la taille permise.\n");
                // Catches a temporary file left beside the export and, when there was no file
                // before, an export that was only partly written.
                EXPECT_EQ(Files(), filesBefore);
                EXPECT_EQ(Contents(File(name)), before);
                // Puts the folder back for the next limit. When there was no file, there is
                // nothing to remove and the result does not matter.
                QFile::remove(File(name));
            }
        }
    }
}

// A named pipe or a device that is there is written into, never replaced by a file, links
// to them too: a pipe that nobody reads is refused at once rather than waited on, and a
// device's refusal is said as for a disk. The devices are nodes of the test's own, made
// where the system lets the test make them.
TEST_F(CommandLine, APipeOrADeviceIsWrittenIntoAndNeverReplaced) {
    // The format is given in so many words because one of the devices below is written under the
    // name "vide", which has no extension to go by.
    const QStringList transaction = {"--format", "vcd", "--transaction", "S 0x50 W A 0x12 A P"};
    ASSERT_EQ(Trameline(QStringList{"--export", File("signaux.vcd")} + transaction).Status, 0);
    const QByteArray vcd = Contents(File("signaux.vcd"));
    // lstat looks at the link itself, where stat would follow it and report the pipe. S_IFMT keeps
    // the bits for the kind of node and drops the permissions. A name that no longer exists fails
    // the check inside.
    const auto kind = [&](const char* name) {
        struct stat node {};
        EXPECT_EQ(lstat(QFile::encodeName(File(name)).constData(), &node), 0) << name;
        return node.st_mode & S_IFMT;
    };

    ASSERT_EQ(mkfifo(QFile::encodeName(File("tube")).constData(), 0600), 0);
    // The link gives the pipe a name in .vcd, and every export below goes through that link, so
    // both nodes have to outlive the runs.
    ASSERT_TRUE(QFile::link(File("tube"), File("tube.vcd")));
    Outcome outcome = Trameline(QStringList{"--export", File("tube.vcd")} + transaction);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "trameline : Le fichier « " + File("tube.vcd") +
                               " » n'a pas pu être enregistré : c'est un tube nommé qu'aucun "
                               "programme ne lit.\n");
    QProcess reader;
    reader.start("cat", {File("tube")});
    ASSERT_TRUE(reader.waitForStarted());
    outcome = Trameline(QStringList{"--export", File("tube.vcd")} + transaction);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err.toStdString();
    // cat ends when the pipe has no writer left, so this also shows that the program closed its
    // end. The bytes received are then compared with an ordinary file's.
    ASSERT_TRUE(reader.waitForFinished());
    EXPECT_EQ(reader.readAllStandardOutput(), vcd);
    EXPECT_EQ(kind("tube"), S_IFIFO);
    EXPECT_EQ(kind("tube.vcd"), S_IFLNK);

    // /dev/full and /dev/null by their numbers.
    if (mknod(QFile::encodeName(File("plein")).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0 ||
        mknod(QFile::encodeName(File("vide")).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        // Making a character device takes a privilege that ordinary users lack. The checks on the
        // pipe are done by this point and are not lost.
        GTEST_SKIP() << "the system does not let the test make device nodes";
    }
    ASSERT_TRUE(QFile::link(File("plein"), File("plein.vcd")));
    // Every write to /dev/full fails as if no space were left, which gives the message of a full
    // disk without filling one.
    outcome = Trameline(QStringList{"--export", File("plein.vcd")} + transaction);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_TRUE(outcome.Err.endsWith(": plus d'espace disponible sur le disque.\n"))
        << outcome.Err.toStdString();
    EXPECT_EQ(Trameline(QStringList{"--export", File("vide")} + transaction).Status, 0);
    for (const char* device : {"plein", "vide"}) {
        EXPECT_EQ(kind(device), S_IFCHR) << device;
    }
}

// The system's refusals are said in French words, never by a number.
TEST_F(CommandLine, SystemErrorsAreSaidInWords) {
    const QStringList transaction = {"--format", "vcd", "--transaction", "S 0x50 W A 0x12 A P"};
    // A link can be made to a path that does not exist. The folder "absent" is never created, so
    // the failure lies at the far end of the link and the message has to name both places.
    ASSERT_TRUE(QFile::link(File("absent/signaux.vcd"), File("lien.vcd")));
    struct Case {
        QStringList arguments;
        // Handed to Trameline() as its second argument, to change the child's own state; it is
        // left empty when a row needs no change.
        std::function<void()> inChild;
        QString reason;
    };
    // The last row closes standard output in the child alone, so the export has nowhere to write
    // while the test's own output goes on as before.
    const Case cases[] = {
        {{"--export", File("lien.vcd")},
         {},
         "le dossier « " + File("absent") + " » n'existe pas (le lien mène à « " +
             File("absent/signaux.vcd") + " »)"},
        // /proc takes no new file, whoever asks (root gets past its permissions).
        {{"--export", "/proc/signaux.vcd"}, {}, ""},
        {{"--export", "-"}, [] { close(STDOUT_FILENO); }, "la sortie standard est fermée."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = Trameline(c.arguments + transaction, c.inChild);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_TRUE(outcome.Err.contains(c.reason)) << outcome.Err.toStdString();
        // Checked for each row, whatever its reason: this sign would bring in an error's number in
        // place of words.
        EXPECT_FALSE(outcome.Err.contains(QStringLiteral("n°"))) << outcome.Err.toStdString();
    }
}

// The picture written from the command line is the window's, once its run has ended and its
// labels are written again.
using CommandLineAndWindow = CommandTest;

TEST_F(CommandLineAndWindow, ThePictureIsTheWindowsAfterTheSameRun) {
    // This fixture is the one that drives the window, so the test makes a temporary folder of its
    // own for the exported file.
    QTemporaryDir dir;
    const QString file = dir.filePath("lecture.png");
    const Outcome outcome = Trameline(
        {"--export", file, "--command", "read", "--address", "1101001", "--data", "00111100"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err.toStdString();

    // The window gets the same address and data as the process above, typed into its fields. The
    // two pictures can be equal only while these values match the arguments.
    Type(main->donnee_a_lire, "00111100");
    Type(main->adresse_a_lire, "1101001");
    Click(main->Button6);
    // An empty text means that the run came to its end. The copy below would otherwise show a
    // chronogram that is not finished.
    ASSERT_EQ(run::FinishRun(*main), "");
    // The timer's handler is called directly, so the comparison does not depend on when the timer
    // would fire. It has to come after the run and before the copy, because the labels it writes
    // are part of the picture.
    main->timer_SDAETimer();
    Click(main->Button8);
    // Both sides are brought to one pixel format without transparency, so the comparison bears on
    // the colours and not on how the file and the clipboard store them.
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32),
              QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32));
}

} // namespace
