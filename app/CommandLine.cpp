// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/AnalysisRun.h"
#include "app/ExportRun.h"
#include "app/WorksheetRun.h"
#include "ui/desktop/DesktopIntegration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

} // namespace

ParsedCommandLine ReadCommandLine(int argc, char** argv) {
    // Enough to read the arguments: nothing needs a display before an export. Qt's own
    // words in the help ("Usage", "Options") are in French too.
    QCoreApplication reader(argc, argv);
    InstallQtFrenchTranslations(reader);
    return ParseCommandLine(QCoreApplication::arguments());
}

int RunCommandLine(const ParsedCommandLine& parsed, int argc, char** argv) {
    switch (parsed.What) {
    case ParsedCommandLine::ShowHelp:
    case ParsedCommandLine::ShowVersion:
        Print(stdout, parsed.Text);
        return ExitSuccess;
    case ParsedCommandLine::Refuse:
        Print(stderr, QStringLiteral("trameline : %1\n").arg(parsed.Text));
        return ExitBadArguments;
    case ParsedCommandLine::Analyse:
        return RunAnalysis(parsed);
    case ParsedCommandLine::Export:
    case ParsedCommandLine::Worksheet:
        break;
    case ParsedCommandLine::OpenWorkshop:
    case ParsedCommandLine::OpenExercises:
        // A window: main() opens it.
        return ExitBadArguments;
    }
    if (parsed.What == ParsedCommandLine::Export && parsed.Request.Capture) {
        return RunCaptureExport(parsed.Request);
    }
    if (parsed.What == ParsedCommandLine::Export && parsed.Request.Transaction &&
        !IsPicture(parsed.Request.Format)) {
        // A transaction's signals need no window system at all.
        return RunSignalsExport(parsed.Request);
    }
    // The export draws on Qt's offscreen platform unless another one is chosen, at the
    // scale --scale asks for whatever the desktop's own scaling: a file's picture does not
    // depend on the screen it was made beside.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_SCALE_FACTOR", "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    // Outside a desktop session Qt would warn that it has no runtime directory: a private
    // one, removed at the end, keeps a successful export silent.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/trameline-runtime-XXXXXX"));
        if (runtime->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        }
    }
    QApplication app(argc, argv);
    return parsed.What == ParsedCommandLine::Worksheet ? RunWorksheet(parsed.Sheets)
                                                       : RunExport(parsed.Request);
}
