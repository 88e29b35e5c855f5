// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordingOpening.h"

#include "capture/Wording.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <exception>
#include <optional>
#include <thread>

namespace {

// Reads and analyses a recording on a worker thread while a local event loop keeps the window
// painting. ReadAndAnalyse lists the channels between the two steps, so they are there for a
// question to the user even when Analyse fails. The worker fills opened before it posts the loop's
// end, and OpenWhileWaiting reads it only after the join.
OpenedRecording ReadAndAnalyse(const std::string& path, const RecordingWords& words) {
    capture::Result<capture::Recording> recording = ReadForAnalysis(path, words);
    if (!recording) {
        return {recording.Why(), {}, {}};
    }
    QStringList channels;
    std::vector<std::string> channelWords;
    for (std::size_t i = 0; i < recording->Channels.Lines.size(); ++i) {
        // A line without a source takes its position as its number.
        const int number =
            i < recording->Sources.size() ? recording->Sources[i].Number : static_cast<int>(i);
        const std::string& name = recording->Channels.Lines[i].Name;
        // A name that only repeats the number is left out: channel 5 named "5" shows as "5", named
        // "SDA" as "5 (SDA)".
        channels << (name == std::to_string(number)
                         ? QString::number(number)
                         : QStringLiteral("%1 (%2)").arg(number).arg(QString::fromStdString(name)));
        channelWords.push_back(std::to_string(number));
    }
    return {Analyse(std::move(*recording), words), channels, channelWords};
}

} // namespace

OpenedRecording OpenWhileWaiting(const QString& path, const RecordingWords& words) {
    const std::string file = QFile::encodeName(path).toStdString();
    std::optional<OpenedRecording> opened;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop waiting;
    std::thread worker([&] {
        try {
            opened.emplace(ReadAndAnalyse(file, words));
        } catch (const std::exception& e) {
            // Out of memory, at worst: said as any other failure, never the end of the program.
            opened.emplace(OpenedRecording{
                capture::Failure{capture::Quoted(file) + " n'a pas pu être lu : " + e.what(), {}},
                {},
                {}});
        }
        // Queued: the loop ends once it runs, even if the work ends before it starts.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // With input held back, the user cannot start another opening from inside this loop.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop can end just before the worker's function returns; the join keeps the locals it
    // refers to alive until then.
    worker.join();
    QApplication::restoreOverrideCursor();
    return std::move(*opened);
}
