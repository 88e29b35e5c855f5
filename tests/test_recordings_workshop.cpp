// SPDX-License-Identifier: GPL-3.0-or-later
// Real recordings in the workshop, offscreen, opened through the function that Ctrl+O, a
// dropped file and --atelier --capture call: the list of transactions, the one chosen in the
// lanes with its narration and verdicts, "Rejouer idéal", saving what is shown, the
// questions asked for a missing rate or channels, and bad files that leave the window as it
// was with a message naming them.
#include "bus/Narration.h"
#include "bus/Slots.h"
#include "ui/desktop/MessageBox.h"
#include "ui/lanes/SignalLanes.h"
#include "ui/output/DiagramSource.h"
#include "ui/output/FileChooser.h"
#include "ui/recordings/RecordingList.h"
#include "ui/recordings/RecordingPanel.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"
#include "ui/workshop/WorkshopRun.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The build supplies the folder as a string literal. The three paths below are built from this
// constant during static initialisation, which runs from top to bottom within a file, so it has to
// stay first.
const QString Captures = QStringLiteral(TRAMELINE_CAPTURES);
const QString Ds3231 = Captures + "/rtc_dallas_ds3231/ds3231_ex1.sr";
const QString Nacks = Captures + "/rtc_epson_8564je/8564je_nacks.sr";
const QString NoRate = Captures + "/rtc_dallas_ds1307/rtc_ds1307_200khz_no_samplerate.sr";

// Gives each test its own shown window, a list that collects the messages it raises, and question
// handlers that fail the test until a test replaces them with its own answers.
class RecordingWorkshop : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the window is built, so that a message raised during construction is
        // collected too. The sink that was in place is kept for TearDown.
        previousSink = SetMessageSink([this](const QString& text) { messages << text; });
        window = std::make_unique<TransactionWorkshop>();
        // No dialog may block a test: a question not expected fails it.
        window->AskRate = [](const QString& why) -> std::optional<double> {
            ADD_FAILURE() << "rate asked: " << why.toStdString();
            return std::nullopt;
        };
        window->AskChannels = [](const QString& why,
                                 const QStringList&) -> std::optional<std::pair<int, int>> {
            ADD_FAILURE() << "channels asked: " << why.toStdString();
            return std::nullopt;
        };
        window->show();
        // A fatal failure here, in SetUp, makes googletest skip the test body, so no test sends
        // keys or clicks to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The sink's lambda holds `this`, so it is taken out while the fixture still exists. The
    // window is destroyed later, with the members, and by then messages go to the previous sink.
    void TearDown() override { SetMessageSink(previousSink); }

    // Reads the text from the model rather than from the view, so a row scrolled out of sight can
    // be checked as well. Rows count from 0.
    QString Cell(int row, int column) const {
        const RecordingList& list = *window->RecordingView->Transactions;
        return list.data(list.index(row, column)).toString();
    }
    // Calls Tick by hand, without the event loop, so a run takes no real time. It returns at once
    // if the clock is stopped. The guard ends a run that never stops after 1,000,000 ticks without
    // failing by itself: the caller's checks have to notice.
    void TickWhileRunning() {
        for (int guard = 0; window->Run->Clock()->isActive() && guard < 1000000; ++guard) {
            window->Run->Tick();
        }
    }

    MessageSink previousSink;
    QStringList messages;
    std::unique_ptr<TransactionWorkshop> window;
};

TEST_F(RecordingWorkshop, ListsEachTransactionWithItsTimeNotationAndMark) {
    struct Case {
        QString file;
        int row;
        QString time;
        QString notation;
        QString mark;
    };
    // As --analyse writes them (test_recordings_command_line holds its lines).
    const Case cases[] = {
        {Ds3231, 0, "37,000 µs", "S 0x68 W A 0x0E A Sr 0x68 R A 0x1F N P", "✗"},
        {Ds3231, 1, "206,500 µs", "S 0x68 W A 0x0E A 0x1C A P", "✗"},
        // Cut short by a START: what was read of it, and why the notation refuses it.
        {Nacks, 0, "381,889 ms", "S 0x51 W N  (la transaction est incomplète", "…"},
    };
    // One window serves the three cases, so the second opens the same file again and the third
    // replaces it with another one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(window->OpenRecording(c.file));
        // Fetched again on each turn, since it has to describe the file just opened. The assertion
        // above guarantees that there is a recording to dereference.
        const RecordingAnalysis& analysis = *window->Recording();
        const int rows = window->RecordingView->Transactions->rowCount();
        EXPECT_EQ(rows, static_cast<int>(analysis.Decoded.Transactions.size()));
        EXPECT_GT(rows, 1);
        EXPECT_EQ(Cell(c.row, RecordingList::TimeColumn), c.time);
        // Compared as a prefix, because a refused transaction has its reason written after the
        // part that was read, and the expected text stops inside that reason.
        EXPECT_TRUE(Cell(c.row, RecordingList::NotationColumn).startsWith(c.notation))
            << Cell(c.row, RecordingList::NotationColumn).toStdString();
        EXPECT_EQ(Cell(c.row, RecordingList::MarkColumn), c.mark);
        for (int row = 0; row < rows; ++row) {
            const auto& t = analysis.Decoded.Transactions[static_cast<std::size_t>(row)];
            const QString mark = Cell(row, RecordingList::MarkColumn);
            EXPECT_TRUE(QStringList({"✓", "✗", "?", "…"}).contains(mark)) << mark.toStdString();
            // Checked both ways: an incomplete transaction must carry the ellipsis, and a complete
            // one must not.
            EXPECT_EQ(mark == "…", !t.Complete);
            // Seconds, milliseconds and microseconds all end in "s", so this holds whichever unit
            // a row is written in.
            EXPECT_TRUE(Cell(row, RecordingList::TimeColumn).endsWith("s"));
        }
        // The line above the list says what was read and how its channels were chosen.
        const QString choice = window->RecordingView->ChoiceLine->text();
        EXPECT_TRUE(choice.contains(QFileInfo(c.file).fileName())) << choice.toStdString();
        EXPECT_TRUE(choice.contains("SCL")) << choice.toStdString();
        EXPECT_TRUE(choice.contains("Vitesse")) << choice.toStdString();
        // The first transaction is shown at once.
        EXPECT_TRUE(window->ShowsRecorded());
        EXPECT_EQ(window->RecordedIndex(), 0);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(RecordingWorkshop, TheChosenTransactionShowsInTheLanesNarratedAndJudged) {
    ASSERT_TRUE(window->OpenRecording(Ds3231));
    const RecordingAnalysis& analysis = *window->Recording();
    const int row = 2;
    // Chosen through the view's current index, not through ShowRecorded, so the link from the list
    // to the lanes is tested as well.
    window->RecordingView->TransactionsView->setCurrentIndex(
        window->RecordingView->Transactions->index(row, 0));
    ASSERT_EQ(window->RecordedIndex(), row);
    const bus::DecodedTransaction& t = analysis.Decoded.Transactions[row];

    // The lanes at the recorded times: each slot named as the notation names it, the span
    // around the transaction, each device's side deduced and said so.
    const LaneContent& content = window->Lanes->Content();
    // Two lists are read in parallel: the names come from the decoded transaction, the times from
    // the slots found in the recording. The loop uses one index for both, so it relies on their
    // having the same length.
    const std::vector<bus::Slot> named = bus::SlotsOf(t.Transaction);
    ASSERT_EQ(content.Slots.size(), t.Slots.size());
    for (std::size_t i = 0; i < content.Slots.size(); ++i) {
        EXPECT_EQ(content.Slots[i].Begin, t.Slots[i].Begin);
        // An idle slot is expected without a name in the lanes, even where SlotsOf gives it one.
        EXPECT_EQ(content.Slots[i].Name,
                  named[i].Kind == bus::SlotKind::Idle ? std::string() : named[i].Name);
    }
    // The trace may begin before the transaction and end after it, but must not cut into it.
    EXPECT_LE(content.Trace().Begin, t.Begin);
    EXPECT_GE(content.Trace().End, t.End);
    EXPECT_NE(content.Trace().Find(bus::Signal::Sda, bus::MasterDriver), nullptr);
    EXPECT_NE(content.Trace().Find(bus::Signal::Sda, bus::SlaveDriver), nullptr);
    // Row 2 reads "n° 3", because the title counts transactions from 1 and the list from 0.
    EXPECT_TRUE(
        window->Title().startsWith("SDA Maitre et Esclave déduits · « ds3231_ex1.sr », n° 3 à "))
        << window->Title().toStdString();
    EXPECT_TRUE(window->StatusLine->text().contains("SDA Maitre et SDA Esclave sont déduits"));
    // Choosing a transaction draws its full length at once; nothing has been played yet.
    EXPECT_EQ(window->Lanes->Drawn(), window->Lanes->Samples());
    EXPECT_EQ(window->PhaseList->count(), static_cast<int>(t.Transaction.Elements.size()));

    // Its verdict table: one row per figure, the rise times that a logic recording lacks.
    const QTreeWidget& table = *window->RecordingView->VerdictTable;
    ASSERT_EQ(table.topLevelItemCount(), static_cast<int>(analysis.Judged[row].Measures.size()));
    // Row 1 is tLOW, a minimum, hence the limit in column 3 starting with "≥ ". Column 4 may hold
    // any of three verdicts, since a sampled recording can be too coarse to decide.
    EXPECT_EQ(table.topLevelItem(1)->text(0), "tLOW");
    EXPECT_FALSE(table.topLevelItem(1)->text(1).isEmpty());
    EXPECT_TRUE(table.topLevelItem(1)->text(3).startsWith("≥ "));
    EXPECT_TRUE(QStringList({"conforme", "non conforme", "indécidable à cette résolution"})
                    .contains(table.topLevelItem(1)->text(4)));
    EXPECT_TRUE(window->RecordingView->RiseTimesLine->text().contains("oscilloscope"));

    // Stepped phase by phase, it says the sentences of a typed transaction.
    window->NextPhase();
    EXPECT_TRUE(window->Run->Running());
    EXPECT_EQ(window->StatusLine->text().toStdString(), bus::PhaseSentence(t.Transaction, 0));
    window->NextPhase();
    EXPECT_EQ(window->StatusLine->text().toStdString(), bus::PhaseSentence(t.Transaction, 1));
    window->NextBit();
    // Lets the clock run until it stops by itself, and then the line about the bit must hold some
    // text.
    TickWhileRunning();
    EXPECT_FALSE(window->BitLine->text().isEmpty());
    // Ends the stepped run, so that the playback below is checked on its own.
    window->StopRun();
    EXPECT_FALSE(window->Run->Running());
    // Played to its end.
    window->PlayRecorded();
    TickWhileRunning();
    EXPECT_EQ(window->Lanes->Drawn(), window->Lanes->Samples());
    EXPECT_EQ(window->PhaseList->currentRow(), static_cast<int>(t.Transaction.Elements.size()) - 1);
}

TEST_F(RecordingWorkshop, RejouerIdealPutsTheNotationInTheFieldOrSaysWhyNot) {
    ASSERT_TRUE(window->OpenRecording(Nacks));
    const RecordingAnalysis& analysis = *window->Recording();
    // Both start at -1, meaning that no such row has been found. A written row is required below,
    // while a refused one is checked only if the file holds one.
    int written = -1;
    int refused = -1;
    for (int row = 0; row < static_cast<int>(analysis.Decoded.Transactions.size()); ++row) {
        const WrittenTransaction w = WrittenOf(analysis.Decoded.Transactions[row]);
        if (w.Text.empty() && refused < 0) {
            refused = row;
        }
        // The longest holds thousands of tokens (a device polled until it answers).
        if (!w.Text.empty() && (written < 0 || w.Text.size() > 20000)) {
            // The first row with a text is taken as a fallback, then replaced by each later row
            // above 20000 characters. With lengths 40, 25000 and 60, row 0 is taken, then row 1,
            // and row 2 changes nothing.
            written = row;
        }
    }
    ASSERT_GE(written, 0);
    window->ShowRecorded(written);
    ASSERT_TRUE(window->RecordingView->IdealButton->isEnabled());
    // A disabled button ignores a mouse click, hence the assertion just before.
    QTest::mouseClick(window->RecordingView->IdealButton, Qt::LeftButton);
    const WrittenTransaction w = WrittenOf(analysis.Decoded.Transactions[written]);
    EXPECT_GT(w.Text.size(), 20000u);
    // Compared inside EXPECT_TRUE, so a failure does not print two texts of more than 20000
    // characters.
    EXPECT_TRUE(window->NotationField->text().toStdString() == w.Text);
    EXPECT_FALSE(window->ShowsRecorded());
    EXPECT_TRUE(window->Run->Running());
    // The ideal replay runs at the speed the recorded transaction was judged at, so the two can be
    // compared.
    EXPECT_EQ(window->BusSpeed(), analysis.Judged[written].JudgedAt);
    // The recording stays listed: a click on its row shows it again.
    QTreeView& view = *window->RecordingView->TransactionsView;
    // visualRect gives a point that can be clicked only for a row inside the viewport, so the row
    // is scrolled into view first.
    view.scrollTo(view.model()->index(written, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(view.model()->index(written, 2)).center());
    EXPECT_TRUE(window->ShowsRecorded());
    EXPECT_EQ(window->RecordedIndex(), written);
    if (refused >= 0) {
        window->ShowRecorded(refused);
        EXPECT_FALSE(window->RecordingView->IdealButton->isEnabled());
        EXPECT_TRUE(window->RecordingView->IdealReason->text().contains("La notation ne l'écrit "
                                                                        "pas"));
    }
}

TEST_F(RecordingWorkshop, SavesAndCopiesTheRecordedTransactionShown) {
    ASSERT_TRUE(window->OpenRecording(Ds3231));
    window->ShowRecorded(1);
    // Kept until the end of the test, because the saved picture and the copied one are both
    // compared with its size.
    const std::unique_ptr<DiagramSource> shown = window->DiagramShown();
    const BusSignals signalsShown = shown->Signals();
    EXPECT_FALSE(signalsShown.Scl.Edges().empty());
    EXPECT_FALSE(signalsShown.Lane.empty());
    // Index 1 is described as transaction 2: the description counts from 1, like the title.
    EXPECT_NE(shown->Description().Command.find("Transaction 2 de « ds3231_ex1.sr »"),
              std::string::npos)
        << shown->Description().Command;
    // Ctrl+S and Ctrl+E through the lanes' menu, to the files chosen.
    QTemporaryDir dir;
    QString answer;
    // Answers in place of the file dialog. The lambda refers to `answer`, so changing that string
    // on each turn redirects the next save.
    const FileChooser previous = SetFileChooser([&answer](const FileRequest&) {
        return FileChoice{answer, {}};
    });
    for (const QString& name : {QStringLiteral("lecture.png"), QStringLiteral("lecture.vcd")}) {
        answer = dir.filePath(name);
        // The letter follows the extension: S saves the PNG, E exports the VCD. The file is opened
        // right after the key press, so it must be written before the key event returns.
        QTest::keyClick(window.get(), name.endsWith("png") ? Qt::Key_S : Qt::Key_E,
                        Qt::ControlModifier);
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << answer.toStdString();
        EXPECT_GT(file.size(), 100);
    }
    // Put back before `answer`, which the chooser refers to, goes out of scope.
    SetFileChooser(previous);
    EXPECT_EQ(QImage(dir.filePath("lecture.png")).size(), shown->Size());
    QFile vcd(dir.filePath("lecture.vcd"));
    ASSERT_TRUE(vcd.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vcd.readAll().contains("ds3231_ex1.sr"));

    // Emptied first, so that an image left by an earlier copy cannot satisfy the checks below.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), shown->Size());
}

TEST_F(RecordingWorkshop, AsksForTheRateOrTheChannelsWhereTheFileDoesNotSay) {
    QString asked;
    window->AskRate = [&](const QString& why) -> std::optional<double> {
        asked = why;
        // The answer is in hertz: 200e3 must come back as "200 kHz" in the line above the list.
        return 200e3;
    };
    ASSERT_TRUE(window->OpenRecording(NoRate));
    EXPECT_TRUE(asked.contains("rtc_ds1307_200khz_no_samplerate.sr")) << asked.toStdString();
    EXPECT_TRUE(window->RecordingView->ChoiceLine->text().contains("200 kHz"))
        << window->RecordingView->ChoiceLine->text().toStdString();

    // A channel named that does not exist: the channels are listed to choose from.
    QStringList listed;
    window->AskChannels = [&](const QString&,
                              const QStringList& channels) -> std::optional<std::pair<int, int>> {
        listed = channels;
        return std::pair{0, 1};
    };
    RecordingWords words;
    // Naming a channel the file lacks does not make the opening fail: it leads to the question,
    // and the answer lets the opening go on.
    words.Scl = "horloge";
    ASSERT_TRUE(window->OpenRecording(Ds3231, words));
    EXPECT_GE(listed.size(), 2);
    EXPECT_TRUE(window->RecordingView->ChoiceLine->text().contains("ds3231_ex1.sr"));
    // A question that gets its answer leaves no message behind.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(RecordingWorkshop, CtrlOIsInTheLanesMenuAndAFileDroppedOpens) {
    EXPECT_TRUE(window->Lanes->actions().contains(window->OpenRecordingAction));
    EXPECT_EQ(window->OpenRecordingAction->text(), "Ouvrir une capture…");
    EXPECT_EQ(window->OpenRecordingAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    // Both events keep a pointer to this object without owning it, so it must outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Ds3231)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // The opening may finish after the drop event has returned, so the test runs the event loop
    // for up to 10 seconds, until there is a recording.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Recording() != nullptr; }, 10000));
    EXPECT_TRUE(window->ShowsRecorded());
}

TEST_F(RecordingWorkshop, ABadFileLeavesTheWindowAsItWasWithAMessageNamingIt) {
    QTemporaryDir dir;
    // Returns the full path, ready to be opened. The QFile is destroyed on return, which flushes
    // and closes it, so the bytes are on disk before the workshop reads them.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    ASSERT_TRUE(window->OpenRecording(Ds3231));
    // Row 3 rather than 0: opening a file selects row 0, so a failed opening that had reset the
    // choice would show.
    window->ShowRecorded(3);
    // The address is compared later, so a failed opening must keep the very same analysis object,
    // not an equal copy.
    const RecordingAnalysis* before = window->Recording();
    const QString title = window->Title();
    // A rate the user does not give: no recording.
    window->AskRate = [](const QString&) -> std::optional<double> { return std::nullopt; };
    // A missing file, a text that is no session, an empty file, a VCD whose two lines stay at 1
    // from 0 to 100 and so hold no START, and a recording whose rate question gets no answer.
    // NoRate stays last because the check after the loop reads its message.
    const QString bad[] = {
        dir.filePath("absent.sr"),
        write("notes.sr", "ceci n'est pas une session sigrok"),
        write("vide.csv", ""),
        write("calme.vcd", "$timescale 1us $end\n$var wire 1 ! SCL $end\n$var wire 1 \" SDA $end\n"
                           "$enddefinitions $end\n#0\n1!\n1\"\n#100\n"),
        NoRate,
    };
    for (const QString& file : bad) {
        SCOPED_TRACE(file.toStdString());
        // Emptied for each file, so the count of one below means exactly one message per failed
        // opening.
        messages.clear();
        EXPECT_FALSE(window->OpenRecording(file));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QFileInfo(file).fileName())) << messages[0].toStdString();
        EXPECT_EQ(window->Recording(), before);
        EXPECT_EQ(window->RecordedIndex(), 3);
        EXPECT_EQ(window->Title(), title);
    }
    // The loop leaves the message of the last file, NoRate, which must say that the rate is what
    // was lacking.
    EXPECT_TRUE(messages[0].contains("fréquence")) << messages[0].toStdString();
}

} // namespace
