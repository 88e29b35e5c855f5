// SPDX-License-Identifier: GPL-3.0-or-later
// The words that describe a sequence in its files, and the Value Change Dump as the readers
// that insist on ASCII take it: GTKWave loads the dump of every command.
#include "export/SequenceDescription.h"
#include "export/VcdWriter.h"
#include "support/ExportSequences.h"
#include "ui/windows/MainWindowSignals.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Command {
    BusState Sequence;
    std::string Headline;
};

// One of each command, bits that tell their fields apart.
std::vector<Command> EveryCommand() {
    return {
        {Sequence(ModeIdle), "Bus au repos"},
        {Sequence(ModeStart), "Prise de ligne"},
        {Sequence(ModeByte, "10110001"), "Envoyer octet : octet 10110001 (0xB1)"},
        {Sequence(ModeAddress, "10100000"), "Envoyer adresse (Ecriture) : adresse 1010000 (0x50)"},
        {Sequence(ModeAddress, "11010011"), "Envoyer adresse (Lecture) : adresse 1101001 (0x69)"},
        {Sequence(ModeWrite, "10100000", "11001010"),
         "Ecrire donnée : adresse 1010000 (0x50), donnée 11001010 (0xCA)"},
        {Sequence(ModeRead, "11010011", "00111100"),
         "Lire donnée : adresse 1101001 (0x69), donnée 00111100 (0x3C)"},
    };
}

std::string Vcd(const BusState& sequence) {
    return WriteVcd(RunBusSignals(sequence), DescribeRun(sequence));
}

TEST(FileWords, NameEachCommandWithItsBitsInBinaryAndHex) {
    for (const Command& c : EveryCommand()) {
        const SequenceDescription description = DescribeRun(c.Sequence);
        EXPECT_EQ(Headline(description), c.Headline);
        EXPECT_EQ(description.Program, "Trameline " TRAMELINE_VERSION);
    }
    // A digit that is not a bit (the entry fields let one through) has no hexadecimal form.
    BusState odd = Sequence(ModeByte, "10110001");
    odd.Bits[2] = 2;
    EXPECT_EQ(Headline(DescribeRun(odd)), "Envoyer octet : octet 10210001");
}

TEST(FileWords, AsciiTextDropsTheAccents) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ecrire donnée", "Ecrire donnee"},
        {"maître, à, ç, Œuvre, ÿ", "maitre, a, c, OEuvre, y"},
        {"« 10 »", "\" 10 \""},
        {"10 €", "10 ?"},
        {"plain", "plain"},
    };
    for (const auto& [text, ascii] : cases) {
        EXPECT_EQ(AsciiText(text), ascii);
    }
}

// The dump of every command: ASCII throughout, its comment naming the command, its bits and
// the program, and after the header nothing but times and the levels 0 and 1.
TEST(ValueChangeDump, IsAsciiWithOnlyLevelsForEveryCommand) {
    for (const Command& c : EveryCommand()) {
        SCOPED_TRACE(c.Headline);
        const std::string vcd = Vcd(c.Sequence);
        for (const char byte : vcd) {
            ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
        }
        EXPECT_NE(vcd.find("$comment " + AsciiText(c.Headline) + ". "), std::string::npos);
        EXPECT_NE(vcd.find("Trameline " TRAMELINE_VERSION), std::string::npos);
        std::istringstream lines(vcd.substr(vcd.find("$enddefinitions $end\n") + 21));
        for (std::string line; std::getline(lines, line);) {
            const bool level = line.size() == 2 && (line[0] == '0' || line[0] == '1');
            const bool keyword = line == "$dumpvars" || line == "$end";
            EXPECT_TRUE(level || keyword || line[0] == '#') << line;
        }
    }
}

bool HaveGtkWave() {
    return std::getenv("DISPLAY") != nullptr &&
           std::system("command -v gtkwave >/dev/null 2>&1") == 0;
}

// GTKWave refuses a file it cannot read and exits at once; on one it loads, a script counts
// the wires and quits.
TEST(ValueChangeDump, GtkWaveLoadsTheDumpOfEveryCommand) {
    if (!HaveGtkWave()) {
        GTEST_SKIP() << "needs gtkwave (scripts/setup.sh installs it) and an X display "
                        "(scripts/test-x11.sh gives one)";
    }
    char pattern[] = "/tmp/trameline-gtkwave-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "count.tcl") << "puts \"wires [gtkwave::getNumFacs]\"\n"
                                        "gtkwave::/File/Quit\n";
    int n = 0;
    for (const Command& c : EveryCommand()) {
        SCOPED_TRACE(c.Headline);
        const fs::path vcd = dir / ("run" + std::to_string(++n) + ".vcd");
        std::ofstream(vcd) << Vcd(c.Sequence);
        const ShellOutcome loaded =
            Shell("cd '" + dir.string() + "' && gtkwave -S count.tcl '" + vcd.string() + "' 2>&1");
        EXPECT_EQ(loaded.Status, 0) << loaded.Out;
        EXPECT_NE(loaded.Out.find("wires 6"), std::string::npos) << loaded.Out;
    }
    fs::remove_all(dir);
}

} // namespace
