// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop as a student uses it, on an X11 display: the program started with
// --atelier, a transaction typed and played with Return, its signals saved with Ctrl+E
// through the file dialog while it is being drawn, and the file read back by sigrok-cli's
// I2C decoder into what was typed. Skipped without a display, xdotool or sigrok-cli.
#include "support/OutsideTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs xdotool to its end; its standard output, trimmed.
QString XDo(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("timeout"),
                  QStringList{QStringLiteral("20"), QStringLiteral("xdotool")} + arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first window whose title is name, waited for.
QString WindowNamed(const QString& name) {
    return XDo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                QStringLiteral("^%1$").arg(name)})
        .section(QLatin1Char('\n'), 0, 0);
}

void TypeInto(const QString& window, const QString& text) {
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
}

void Key(const QString& keys) {
    XDo({QStringLiteral("key"), keys});
}

// What sigrok-cli's I2C decoder reads in the dump, without the single bits nor the
// direction it repeats after the address, one annotation after the other.
std::string Decoded(const QString& vcd) {
    const QString output =
        ToolOutput(QStringLiteral("sigrok-cli"),
                   {QStringLiteral("-i"), vcd, QStringLiteral("-P"),
                    QStringLiteral("i2c:scl=SCL:sda=SDA"), QStringLiteral("-A"),
                    QStringLiteral("i2c=start:repeat-start:stop:ack:nack:address-read:"
                                   "address-write:data-read:data-write")});
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString annotation = line.section(QStringLiteral(": "), 1);
        if (annotation != QLatin1String("Write") && annotation != QLatin1String("Read")) {
            lines.append(annotation);
        }
    }
    return lines.join(QStringLiteral(" | ")).toStdString();
}

TEST(WorkshopEndToEnd, ATypedTransactionSavedDuringItsRunDecodesIntoWhatWasTyped) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_SKIP() << "no X11 display (scripts/test-x11.sh runs this suite under Xvfb)";
    }
    if (!HaveTool("xdotool") || !HaveTool("sigrok-cli")) {
        GTEST_SKIP() << "xdotool or sigrok-cli is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), dir.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TRAMELINE_BINARY), {QStringLiteral("--atelier")});
    ASSERT_TRUE(program.waitForStarted());

    const QString workshop = WindowNamed(QStringLiteral("Atelier de trames"));
    ASSERT_FALSE(workshop.isEmpty()) << "the workshop did not open";
    // The field has the focus at open: typing goes into it.
    TypeInto(workshop, QStringLiteral("S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P"));
    Key(QStringLiteral("Return"));
    Key(QStringLiteral("ctrl+e"));
    const QString dialog = WindowNamed(QStringLiteral("Exporter les signaux"));
    ASSERT_FALSE(dialog.isEmpty()) << "Ctrl+E opened no file dialog";
    const QString path = dir.filePath(QStringLiteral("trame.vcd"));
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    Key(QStringLiteral("ctrl+a"));
    TypeInto(dialog, path);
    Key(QStringLiteral("Return"));
    for (int i = 0; i < 100 && !QFileInfo::exists(path); ++i) {
        QTest::qWait(100);
    }
    ASSERT_TRUE(QFileInfo::exists(path)) << "no file saved";

    EXPECT_EQ(Decoded(path), "Start | Address write: 50 | ACK | Data write: 10 | ACK | "
                             "Start repeat | Address read: 50 | ACK | Data read: CA | NACK | "
                             "Stop");
    program.terminate();
    program.waitForFinished(5000);
}

} // namespace
