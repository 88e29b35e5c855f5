// SPDX-License-Identifier: GPL-3.0-or-later
// What the six commands and typed transactions export is a contract: teachers keep these
// files, compare them and open them in other tools. Each signal file the program writes
// today is kept in tests/golden/, and the program must write it again byte for byte.
//
// A change that is meant to alter these files regenerates them with
//   TRAMELINE_GOLDEN_UPDATE=1 build/tests/test_golden_files
// and the commit says why they changed.

#include "support/ProgramRun.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct GoldenCase {
    const char* Name;
    QStringList Arguments; // what follows --export - --format <format>
};

const QString Golden = QStringLiteral(TRAMELINE_SOURCE_DIR "/tests/golden/");

std::vector<GoldenCase> Cases() {
    const auto command = [](const char* name, const char* address, const char* data) {
        QStringList arguments{"--command", name};
        if (address) {
            arguments << "--address" << address;
        }
        if (data) {
            arguments << "--data" << data;
        }
        return arguments;
    };
    const auto transaction = [](const char* text, const char* speed = nullptr) {
        QStringList arguments{"--transaction", text};
        if (speed) {
            arguments << "--speed" << speed;
        }
        return arguments;
    };
    return {
        // The main window's six commands.
        {"command-idle", command("idle", nullptr, nullptr)},
        {"command-start", command("start", nullptr, nullptr)},
        {"command-byte", command("byte", nullptr, "10100101")},
        {"command-address-write", command("address-write", "1010000", nullptr)},
        {"command-address-read", command("address-read", "0111100", nullptr)},
        {"command-write", command("write", "1010000", "00010000")},
        {"command-read", command("read", "1010000", "11001010")},
        // Typed transactions: each element, each speed, each way a slot is driven.
        {"register-read", transaction("S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P")},
        {"page-write", transaction("S 0x50 W A 0x00 A 0x12 A 0x34 A 0x56 A P")},
        {"no-answer", transaction("S 0x3C W N P")},
        {"stretch", transaction("S 0x50 R A ~4 0xCA N P")},
        {"stretch-fast", transaction("S 0x68 W A ~2 0x00 A Sr 0x68 R A 0x12 A 0x34 N P", "fast")},
        {"ten-bit-read", transaction("S 0x2A5 W A A 0x10 A Sr 0x2A5 R A 0xCA N P")},
        {"start-byte", transaction("S 0000000 R N Sr 0x50 W A 0x10 A P")},
        {"general-call-reset", transaction("S 0000000 W A 0x06 A P")},
        {"read-two-fast-plus", transaction("S 0x48 R A 0x19 A 0x80 N P", "fast-plus")},
        {"written-byte-refused", transaction("S 0x50 W A 0xFF N P", "fast")},
    };
}

QByteArray Export(const QStringList& arguments, const char* format) {
    const QStringList all = QStringList{"--export", "-", "--format", format} + arguments;
    const Outcome outcome = Trameline(all);
    EXPECT_EQ(outcome.Status, 0) << all.join(' ').toStdString() << "\n"
                                 << outcome.Err.toStdString();
    EXPECT_TRUE(outcome.Err.isEmpty()) << outcome.Err.toStdString();
    return outcome.Out.toUtf8();
}

} // namespace

TEST(GoldenFiles, TheSignalFilesOfTheCommandsAndTransactionsStayByteIdentical) {
    const bool update = qEnvironmentVariableIsSet("TRAMELINE_GOLDEN_UPDATE");
    for (const GoldenCase& golden : Cases()) {
        for (const char* format : {"vcd", "json"}) {
            const QString path = Golden + golden.Name + '.' + format;
            const QByteArray written = Export(golden.Arguments, format);
            QFile file(path);
            if (update) {
                ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
                file.write(written);
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QByteArray kept = file.readAll();
            if (written == kept) {
                continue;
            }
            // The first line that differs says more than two whole files.
            const QList<QByteArray> keptLines = kept.split('\n');
            const QList<QByteArray> writtenLines = written.split('\n');
            qsizetype line = 0;
            while (line < keptLines.size() && line < writtenLines.size() &&
                   keptLines[line] == writtenLines[line]) {
                ++line;
            }
            ADD_FAILURE() << golden.Name << '.' << format << " differs from line " << line + 1
                          << "\n  kept:    "
                          << (line < keptLines.size() ? keptLines[line].toStdString() : "(end)")
                          << "\n  written: "
                          << (line < writtenLines.size() ? writtenLines[line].toStdString()
                                                         : "(end)");
        }
    }
}
