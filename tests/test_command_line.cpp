// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, as a teacher runs it: the program started as a process without any
// display, its exit status, what it writes on its two streams and the file it leaves.
#include "export/RunSignals.h"
#include "export/VcdWriter.h"
#include "support/CommandRig.h"
#include "support/RunDriver.h"

#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the program with no display and no platform chosen, as on a server.
Outcome Trameline(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TRAMELINE_BINARY), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program did not end normally";
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString File(const QString& name) const { return dir.filePath(name); }
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir dir;
};

TEST_F(CommandLine, HelpAndVersionNeedNoDisplay) {
    const Outcome help = Trameline({"--help"});
    EXPECT_EQ(help.Status, 0);
    for (const char* option : {"--export", "--command", "--address", "--data", "--scale"}) {
        EXPECT_TRUE(help.Out.contains(option)) << option;
    }
    const Outcome version = Trameline({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(version.Out.startsWith("trameline " TRAMELINE_VERSION "\n"))
        << version.Out.toStdString();
    // With no argument the window starts, which needs a display (test_window_system).
    const Outcome window = Trameline({});
    EXPECT_EQ(window.Status, 1);
    EXPECT_TRUE(window.Err.startsWith("trameline : ")) << window.Err.toStdString();
}

TEST_F(CommandLine, EachRefusalHasItsStatusItsMessageAndLeavesNoFile) {
    struct Case {
        QStringList arguments; // "@" stands for a file in the test's folder
        int status;
        QStringList messages;
    };
    const QString png = QStringLiteral("@diagramme.png");
    const Case cases[] = {
        // Arguments that cannot be read.
        {{"--frobnicate"}, 2, {"option inconnue"}},
        {{"--export", png, "--command"}, 2, {"il manque la valeur de --command"}},
        {{"--export", png}, 2, {"il manque --command"}},
        {{"--command", "idle"}, 2, {"il manque --export"}},
        {{"--export", png, "--command", "idle", "en-trop"}, 2, {"argument inattendu"}},
        {{"--export", png, "--command", "jump"}, 2, {"commande inconnue « jump »"}},
        {{"--export", png, "--command", "idle", "--data", "10101010"},
         2,
         {"la commande idle ne prend pas --data"}},
        {{"--export", png, "--command", "byte", "--address", "1010101", "--data", "10101010"},
         2,
         {"la commande byte ne prend pas --address"}},
        {{"--export", "@diagramme.bmp", "--command", "idle"}, 2, {"ne finit pas par .png"}},
        {{"--export", png, "--command", "idle", "--scale", "4"}, 2, {"--scale vaut 1, 2 ou 3"}},
        {{"--export", png, "--command", "idle", "--scale", "deux"}, 2, {"--scale vaut 1, 2 ou 3"}},
        {{"--export", "@signaux.vcd", "--command", "idle", "--scale", "2"},
         2,
         {"--scale ne s'applique qu'aux images"}},
        // Bits refused by the window's own commands, with their messages.
        {{"--export", png, "--command", "byte", "--data", "1010"},
         2,
         {"La valeur de l'octet n'est pas valide !..."}},
        {{"--export", png, "--command", "byte", "--data", "10102010"},
         2,
         {"La valeur de l'octet n'est pas valide !..."}},
        {{"--export", png, "--command", "byte"}, 2, {"La valeur de l'octet n'est pas valide !..."}},
        {{"--export", png, "--command", "address-read", "--address", "10101010"},
         2,
         {"La valeur de l'adresse n'est pas valide !..."}},
        {{"--export", png, "--command", "write", "--address", "101", "--data", "1"},
         2,
         {"Donnée non valide !...", "Adresse non valide !..."}},
        {{"--export", png, "--command", "read", "--data", "11110000"},
         2,
         {"Adresse non valide !..."}},
        // Files that cannot be written.
        {{"--export", "@absent/diagramme.png", "--command", "idle"},
         1,
         {"n'a pas pu être enregistré : le dossier", "n'existe pas"}},
        {{"--export", "@notes.txt/signaux.vcd", "--command", "start"}, 1, {"n'est pas un dossier"}},
        {{"--export", "@dossier.pdf", "--command", "idle"}, 1, {"c'est le nom d'un dossier"}},
    };
    QFile notes(File("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("dossier.pdf"));
    const QStringList before = Files();
    for (const Case& c : cases) {
        QStringList arguments;
        for (const QString& a : c.arguments) {
            arguments.append(a.startsWith('@') ? File(a.mid(1)) : a);
        }
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = Trameline(arguments);
        EXPECT_EQ(outcome.Status, c.status);
        EXPECT_TRUE(outcome.Out.isEmpty());
        int at = 0;
        for (const QString& message : c.messages) {
            const int found = outcome.Err.indexOf(message, at);
            EXPECT_GE(found, 0) << message.toStdString() << " in " << outcome.Err.toStdString();
            at = std::max(at, found);
        }
        EXPECT_EQ(Files(), before);
    }
}

TEST_F(CommandLine, ExportsEachFormatOfAFinishedRun) {
    const QStringList write = {"--command", "write", "--address", "1010000", "--data", "11001010"};
    for (const char* file : {"x1.png", "x2.png", "x.svg", "x.pdf", "x.vcd", "x.json"}) {
        const QString name = QString::fromLatin1(file);
        const QStringList scale = name == "x2.png" ? QStringList{"--scale", "2"} : QStringList{};
        const Outcome outcome = Trameline(QStringList{"--export", File(name)} + write + scale);
        EXPECT_EQ(outcome.Status, 0) << name.toStdString() << outcome.Err.toStdString();
    }
    EXPECT_EQ(QImage(File("x1.png")).size(), QSize(608, 650));
    EXPECT_EQ(QImage(File("x2.png")).size(), QSize(1216, 1300));
    EXPECT_EQ(QSvgRenderer(File("x.svg")).viewBox(), QRect(0, 0, 608, 650));
    EXPECT_EQ(QSvgRenderer(File("x.svg")).defaultSize(), QSize(608, 650));
    QFile pdf(File("x.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));

    // The signals are those of the sequence run by the command.
    BusState sequence;
    FakeEngineHost host;
    LoadSequence(sequence, host, ModeWrite, {1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0});
    QFile vcd(File("x.vcd"));
    ASSERT_TRUE(vcd.open(QIODevice::ReadOnly));
    EXPECT_EQ(vcd.readAll().toStdString(), WriteVcd(CaptureRun(sequence)));
    QFile json(File("x.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_TRUE(json.readAll().contains("\"A6=1\""));
}

// The picture written from the command line is the window's, once its run has ended and its
// labels are written again.
using CommandLineAndWindow = CommandTest;

TEST_F(CommandLineAndWindow, ThePictureIsTheWindowsAfterTheSameRun) {
    QTemporaryDir dir;
    const QString file = dir.filePath("lecture.png");
    const Outcome outcome = Trameline(
        {"--export", file, "--command", "read", "--address", "1101001", "--data", "00111100"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err.toStdString();

    Type(main->donnee_a_lire, "00111100");
    Type(main->adresse_a_lire, "1101001");
    Click(main->Button6);
    ASSERT_EQ(run::FinishRun(*main), "");
    main->timer_SDAETimer();
    Click(main->Button8);
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32),
              QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32));
}

} // namespace
