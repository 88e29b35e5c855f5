// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WorksheetRun.h"

#include "app/StandardStreams.h"
#include "exercises/Moodle.h"
#include "ui/desktop/AppSetup.h"
#include "ui/output/WholeFile.h"
#include "ui/worksheets/ExercisePicture.h"

#include <QApplication>
#include <functional>

namespace {

// Produces up to three documents from one list of exercises, so that the sheet, its answers and
// the quiz agree with one another. Each document pairs a destination with a function that builds
// its bytes, and the bytes then go to standard output for "-" or to a file otherwise. An empty
// text means success; a reason is printed by the caller and turned into the exit status.
QString Written(const QString& path, const QByteArray& contents) {
    if (path == QLatin1String("-")) {
        return WriteStandardOutput(contents);
    }
    const QString reason = WriteWholeFile(path, contents);
    return reason.isEmpty() ? QString()
                            : QStringLiteral("Le fichier %1 n'a pas pu être enregistré : %2.")
                                  .arg(QuotedPath(path), reason);
}

} // namespace

int RunWorksheet(const WorksheetRequest& request) {
    PrepareApplication(*qApp);
    const std::vector<exercises::Exercise> exercises =
        WorksheetExercises(request.Count, request.Level, request.Seed);
    struct File {
        const QString& Path;
        std::function<QByteArray()> Contents;
    };
    // The contents are functions so that a document nobody asked for is never drawn: an empty path
    // is skipped before its function is called.
    const File files[] = {
        {request.Sheet, [&] { return WorksheetPdf(exercises, false, request.Paper); }},
        {request.AnswerKey, [&] { return WorksheetPdf(exercises, true, request.Paper); }},
        {request.Moodle,
         [&] {
             return QByteArray::fromStdString(
                 exercises::MoodleQuiz(exercises, [](const exercises::Exercise& x) {
                     return ExercisePng(x).toStdString();
                 }));
         }},
    };
    int status = ExitSuccess;
    for (const File& file : files) {
        if (file.Path.isEmpty()) {
            continue;
        }
        const QString error = Written(file.Path, file.Contents());
        if (!error.isEmpty()) {
            PrintError(error);
            // A failure does not end the loop: the remaining files are still tried, and a later
            // success does not reset the status.
            status = ExitCannotWrite;
        }
    }
    return status;
}
