// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportRun.h"

#include "app/AnalysisRun.h"
#include "app/StandardStreams.h"
#include "bus/Timeline.h"
#include "capture/Wording.h"
#include "engine/CommandSequences.h"
#include "export/SequenceSignals.h"
#include "ui/desktop/AppSetup.h"
#include "ui/desktop/MessageBox.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/WholeFile.h"
#include "ui/recordings/RecordedSignals.h"
#include "ui/windows/MainWindowDiagram.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/affichage.h"
#include "ui/workshop/TransactionDiagram.h"
#include "ui/workshop/WorkshopTexts.h"

#include <QApplication>

namespace {

// The command's description, from its (already checked) bits.
bus::Sequence CommandSequence(const ExportRequest& r) {
    // A field that was not given becomes an empty string here, so absent and empty bits reach
    // SequenceOfFields alike. The last argument is true for "address-read" alone; the other
    // commands are told apart by Mode.
    return commands::SequenceOfFields(r.Mode, r.Address.value_or(QString()).toStdString(),
                                      r.Data.value_or(QString()).toStdString(),
                                      r.Command == QLatin1String("address-read"));
}

// The file of the diagram, or its contents on standard output; the exit status.
int Write(const DiagramSource& diagram, const ExportRequest& request) {
    // Just one branch runs, and both report the same way: an empty string for success, else the
    // message to print.
    const QString error =
        request.ToStandardOutput()
            ? WriteStandardOutput(DiagramFileContents(diagram, request.Format, request.Options))
            : SaveDiagramFile(diagram, request.File, request.Format, request.Options);
    if (!error.isEmpty()) {
        PrintError(error);
        return ExitCannotWrite;
    }
    return ExitSuccess;
}

// Signals and words alone, with nothing to draw.
class SignalsOnly : public DiagramSource {
public:
    // Both values are taken by value and moved in, so the object owns what it hands out and can be
    // built from temporaries, as both callers do.
    SignalsOnly(BusSignals lines, SequenceDescription description)
        : signals_(std::move(lines)), description_(std::move(description)) {}
    QSize Size() const override { return {}; }
    void Paint(QPainter&, double, bool) const override {}
    QImage Picture() const override { return {}; }
    BusSignals Signals() const override { return signals_; }
    SequenceDescription Description() const override { return description_; }

private:
    BusSignals signals_;
    SequenceDescription description_;
};

} // namespace

// Transaction must be set: it is dereferenced without a test.
int RunSignalsExport(const ExportRequest& request) {
    // A transaction's signals and words as its diagram gives them.
    const bus::Sequence& transaction = *request.Transaction;
    return Write(
        SignalsOnly(SignalsOf(bus::Play(transaction, request.Speed), DataLaneName().toStdString()),
                    DescribeTransaction(transaction, request.Speed)),
        request);
}

// Capture must be set, and Index must be at least 1 on entry, since only the upper bound is tested
// here.
int RunCaptureExport(const ExportRequest& request) {
    const std::optional<RecordingAnalysis> analysis = AnalyseForCommandLine(*request.Capture);
    if (!analysis) {
        // This has the same value as ExitCannotWrite, 1, so a script cannot tell the two failures
        // apart by status alone.
        return ExitCannotRead;
    }
    const std::size_t count = analysis->Decoded.Transactions.size();
    // Index counts from 1, so it may equal the count: with 3 transactions, 3 is accepted and 4 is
    // refused.
    if (static_cast<std::size_t>(request.Index) > count) {
        PrintError(QStringLiteral("%1 : --index %2, mais l'enregistrement ne compte que %3 "
                                  "transaction%4 (trameline --analyse les numérote).")
                       .arg(QString::fromStdString(capture::Quoted(analysis->Recording.File)))
                       .arg(request.Index)
                       .arg(count)
                       .arg(count > 1 ? "s" : ""));
        return ExitBadArguments;
    }
    // From the user's numbering to the vector's: --index 1 is element 0.
    const std::size_t index = static_cast<std::size_t>(request.Index) - 1;
    return Write(SignalsOnly(RecordedSignals(*analysis, index, DataLaneName().toStdString()),
                             DescribeRecorded(*analysis, index)),
                 request);
}

int RunExport(const ExportRequest& request) {
    PrepareApplication(*qApp);
    if (request.Transaction) {
        // --lignes, or rows as wide as the sheet's printable width.
        PictureRows rows{request.Rows, 0};
        // A page takes precedence: its printable width replaces the whole of rows, including a
        // number given by --lignes.
        if (request.Options.Page) {
            rows = RowsForPage(SheetPrintableWidth(*request.Options.Page));
        }
        return Write(*TransactionDiagramOf(*request.Transaction, request.Speed, rows), request);
    }
    int messages = 0;
    // The sink holds a reference to the local counter, so it must be replaced before this function
    // returns.
    const MessageSink previousSink = SetMessageSink([&messages](const QString& text) {
        PrintError(text);
        ++messages;
    });

    // Locals are destroyed in reverse order, settings before window, which is why the window is
    // made to forget settings below.
    TForm1 window;
    TForm2 settings(&window);
    window.SetSettingsWindow(&settings);
    window.RunToEnd(request.Mode, CommandSequence(request));
    // A message of the window's own refuses the run.
    const int status = messages > 0 ? ExitBadArguments : Write(MainWindowDiagram(window), request);
    window.SetSettingsWindow(nullptr);
    SetMessageSink(previousSink);
    return status;
}
