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
#include <limits>
#include <utility>

namespace {

// The command's description, from its name and its (already checked) bits.
std::pair<TMode, bus::Sequence> CommandOf(const ExportRequest& r) {
    const QString address = r.Address.value_or(QString());
    const QString data = r.Data.value_or(QString());
    TMode mode = ModeIdle;
    commands::Bits bits{};
    if (r.Command == QLatin1String("start")) {
        mode = ModeStart;
    } else if (r.Command == QLatin1String("byte")) {
        mode = ModeByte;
        commands::LoadBits(bits, 0, data.toStdString());
    } else if (r.Command.startsWith(QLatin1String("address"))) {
        mode = ModeAddress;
        commands::LoadBits(bits, 0, address.toStdString());
        bits[7] = r.Command == QLatin1String("address-read") ? 1 : 0;
    } else if (r.Command == QLatin1String("write") || r.Command == QLatin1String("read")) {
        mode = r.Command == QLatin1String("read") ? ModeRead : ModeWrite;
        commands::LoadBits(bits, 0, address.toStdString());
        bits[7] = mode == ModeRead ? 1 : 0;
        commands::LoadBits(bits, 9, data.toStdString());
    }
    return {mode, commands::SequenceOf(mode, bits)};
}

void GiveCommand(TForm1& window, const ExportRequest& r) {
    const auto [mode, sequence] = CommandOf(r);
    window.RunCommand(mode, sequence);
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
    // The ticks are delivered here, one after the other: the clock itself never fires.
    window.Timer_SCL->setInterval(std::numeric_limits<int>::max());

    GiveCommand(window, request);
    int status = ExitSuccess;
    if (messages > 0) {
        // The window refused the bits, with its own message.
        status = ExitBadArguments;
    } else {
        // Every run ends by itself; the bound only guards the loop.
        for (int ticks = 0; window.Timer_SCL->isActive() && ticks < 100000; ++ticks) {
            window.Timer_SCLTimer();
        }
        // What a paint of the window does after a run: the lane and its names, then the
        // ACK and RW labels.
        window.FormPaint();
        window.timer_SDAETimer();
        status = Write(MainWindowDiagram(window), request);
    }
    window.SetSettingsWindow(nullptr);
    SetMessageSink(previousSink);
    return status;
}
