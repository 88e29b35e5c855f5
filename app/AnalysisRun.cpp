// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnalysisRun.h"

#include "app/AnalysisReport.h"
#include "app/StandardStreams.h"

#include <QFile>

namespace {

// The reader's reason, with the option that gets past it.
QString WithRemedy(const capture::Failure& failure) {
    QString text = QString::fromStdString(failure.Message);
    QString option;
    if (failure.Fix == capture::Remedy::GiveRate) {
        option = QStringLiteral("--rate, par exemple --rate 200kHz");
    } else if (failure.Fix == capture::Remedy::GiveChannels) {
        option = QStringLiteral("--scl et --sda, par leur nom ou leur numéro");
    } else {
        // No option helps with the other failures, so the reader's message goes out as it came.
        return text;
    }
    // The final full stop moves behind the parenthesis: "Message." becomes "Message (--rate, …)."
    // and not "Message. (--rate, …).".
    if (text.endsWith('.')) {
        text.chop(1);
    }
    return text + QStringLiteral(" (%1).").arg(option);
}

} // namespace

std::optional<RecordingAnalysis> AnalyseForCommandLine(const RecordingRequest& request) {
    capture::Result<RecordingAnalysis> analysis =
        AnalyseFile(QFile::encodeName(request.File).toStdString(), request.Words);
    if (!analysis) {
        PrintError(WithRemedy(analysis.Why()));
        return std::nullopt;
    }
    // The local result is about to go, so the analysis is moved out of it instead of copied.
    return std::move(*analysis);
}

int RunAnalysis(const ParsedCommandLine& parsed) {
    // parsed.Recording must be set. ReadAnalysis fills it whenever it returns Analyse, the only
    // request that leads here from RunCommandLine.
    const std::optional<RecordingAnalysis> analysis = AnalyseForCommandLine(*parsed.Recording);
    if (!analysis) {
        return ExitCannotRead;
    }
    // An empty text means the write succeeded; otherwise it is the reason, ready to print.
    const QString error = WriteStandardOutput(
        parsed.Json ? AnalysisJson(*analysis) : QByteArray::fromStdString(AnalysisText(*analysis)));
    if (!error.isEmpty()) {
        PrintError(error);
        return ExitCannotWrite;
    }
    return ExitSuccess;
}
