// SPDX-License-Identifier: GPL-3.0-or-later
// Trameline is free software under the GNU GPL, version 3 or later: every source file says
// so on its first line, and the program says so to whoever asks for its version.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QByteArray Spdx = "SPDX-License-Identifier: GPL-3.0-or-later";

// The comment that opens the SPDX line of a C++, CMake or shell file; empty for other files.
QByteArray CommentOf(const QString& path, const QByteArray& firstLine) {
    for (const char* suffix : {".cpp", ".h", ".hpp", ".cc"}) {
        if (path.endsWith(QLatin1String(suffix))) {
            return "// ";
        }
    }
    const bool shell = path.endsWith(QLatin1String(".sh")) ||
                       (firstLine.startsWith("#!") && firstLine.endsWith("sh"));
    if (shell || path.endsWith(QLatin1String(".cmake")) ||
        path.section(QLatin1Char('/'), -1) == QLatin1String("CMakeLists.txt")) {
        return "# ";
    }
    return {};
}

// The files of the checkout, tracked or about to be (new files that git does not ignore),
// relative to the source folder; nullopt when the source is not a git checkout.
std::optional<QStringList> SourceFiles() {
    QProcess git;
    git.start(QStringLiteral("git"), {"-C", TRAMELINE_SOURCE_DIR, "ls-files", "-z", "--cached",
                                      "--others", "--exclude-standard"});
    if (!git.waitForFinished(60000) || git.exitStatus() != QProcess::NormalExit ||
        git.exitCode() != 0) {
        return std::nullopt;
    }
    QStringList files;
    for (const QByteArray& name : git.readAllStandardOutput().split('\0')) {
        if (!name.isEmpty()) {
            files << QString::fromUtf8(name);
        }
    }
    return files;
}

TEST(Licence, EverySourceFileOpensWithItsSpdxLine) {
    const std::optional<QStringList> files = SourceFiles();
    if (!files) {
        GTEST_SKIP() << "the source is not a git checkout";
    }
    QStringList without;
    int checked = 0;
    for (const QString& name : *files) {
        QFile file(QStringLiteral(TRAMELINE_SOURCE_DIR "/") + name);
        if (!file.open(QIODevice::ReadOnly)) {
            continue; // deleted from the working tree, not yet from git
        }
        QByteArray line = file.readLine().trimmed();
        const QByteArray comment = CommentOf(name, line);
        if (comment.isEmpty()) {
            continue;
        }
        if (line.startsWith("#!")) {
            line = file.readLine().trimmed();
        }
        ++checked;
        if (line != comment + Spdx) {
            without << name;
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(without.isEmpty()) << "without \"" << Spdx.constData()
                                   << "\" at the top: " << without.join(", ").toStdString();
}

TEST(Licence, VersionSaysTheProgramMayBeCopiedUnderTheGpl) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TRAMELINE_BINARY), {"--version"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString version = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(version.startsWith("trameline " TRAMELINE_VERSION "\n")) << version.toStdString();
    for (const char* words : {"Licence GPLv3+ : GNU GPL version 3 ou ultérieure",
                              "vous pouvez le copier", "SANS AUCUNE GARANTIE"}) {
        EXPECT_TRUE(version.contains(QString::fromUtf8(words))) << words;
    }
}

} // namespace
