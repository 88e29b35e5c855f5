// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportRun.h"

#include "app/StandardStreams.h"
#include "bus/Timeline.h"
#include "engine/CommandSequences.h"
#include "export/SequenceSignals.h"
#include "ui/desktop/AppSetup.h"
#include "ui/desktop/MessageBox.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/WholeFile.h"
#include "ui/windows/MainWindowDiagram.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/affichage.h"
#include "ui/workshop/TransactionDiagram.h"
#include "ui/workshop/WorkshopTexts.h"

#include <QApplication>
#include <cerrno>
#include <cstdio>

namespace {

// The command's description, from its (already checked) bits.
bus::Sequence CommandSequence(const ExportRequest& r) {
    return commands::SequenceOfFields(r.Mode, r.Address.value_or(QString()).toStdString(),
                                      r.Data.value_or(QString()).toStdString(),
                                      r.Command == QLatin1String("address-read"));
}

// Every line on standard error names the program.
void PrintError(const QString& text) {
    std::fputs((QStringLiteral("trameline : ") + text + QLatin1Char('\n')).toUtf8().constData(),
               stderr);
}

// The contents on standard output, all of it or an error: empty on success, else why.
QString WriteStandardOutput(const QByteArray& contents) {
    if (StandardOutputClosed()) {
        return QStringLiteral("la sortie standard est fermée.");
    }
    errno = 0;
    const bool written = std::fwrite(contents.constData(), 1, contents.size(), stdout) ==
                             static_cast<std::size_t>(contents.size()) &&
                         std::fflush(stdout) == 0;
    if (written) {
        return {};
    }
    return QStringLiteral("la sortie standard n'a pas pu être écrite : %1.")
        .arg(SystemErrorText(errno));
}

// The file of the diagram, or its contents on standard output; the exit status.
int Write(const DiagramSource& diagram, const ExportRequest& request) {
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

// A transaction's signals and words as its diagram gives them, with nothing to draw.
class TransactionSignals : public DiagramSource {
public:
    TransactionSignals(const bus::Sequence& transaction, bus::Speed speed)
        : transaction_(transaction), speed_(speed) {}
    QSize Size() const override { return {}; }
    void Paint(QPainter&, double, bool) const override {}
    QImage Picture() const override { return {}; }
    BusSignals Signals() const override {
        return SignalsOf(bus::Play(transaction_, speed_), DataLaneName().toStdString());
    }
    SequenceDescription Description() const override {
        return DescribeTransaction(transaction_, speed_);
    }

private:
    bus::Sequence transaction_;
    bus::Speed speed_;
};

} // namespace

int RunSignalsExport(const ExportRequest& request) {
    return Write(TransactionSignals(*request.Transaction, request.Speed), request);
}

int RunExport(const ExportRequest& request) {
    PrepareApplication(*qApp);
    if (request.Transaction) {
        return Write(*TransactionDiagramOf(*request.Transaction, request.Speed), request);
    }
    int messages = 0;
    const MessageSink previousSink = SetMessageSink([&messages](const QString& text) {
        PrintError(text);
        ++messages;
    });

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
