// SPDX-License-Identifier: GPL-3.0-or-later
// The transaction workshop's wiring, offscreen: examples and the notation field, refused
// texts, the steps by bit and by phase, the pause, the keys, and saving during a run. The
// animation's ticks are driven here; the clock itself never fires.
#include "bus/Examples.h"
#include "bus/Narration.h"
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "graphxy/GraphXY.h"
#include "ui/output/DiagramExport.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/DiagramPicture.h"
#include "ui/output/FileChooser.h"
#include "ui/workshop/TransactionDiagram.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"
#include "ui/workshop/WorkshopRun.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const char* const RegisterRead = "S 1010000 W A 00010000 A Sr 1010000 R A 0xCA N P";

class WorkshopTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TransactionWorkshop>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Ticks until the clock stops (the run ends or a step holds it).
    void TickWhileRunning() {
        for (int guard = 0; window->Run->Clock()->isActive() && guard < 100000; ++guard) {
            window->Run->Tick();
        }
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            window->Run->Tick();
        }
    }
    long Drawn() const { return window->Lanes->Drawn(); }
    long EndOfSlot(int slot) const { return window->Lanes->SlotEndSample(slot); }

    std::unique_ptr<TransactionWorkshop> window;
};

TEST_F(WorkshopTest, EachExamplePutsItsTextInTheFieldAndPlaysIt) {
    const auto& examples = bus::Examples();
    ASSERT_EQ(window->ExamplesBox->count(), static_cast<int>(examples.size()));
    for (int i = 0; i < static_cast<int>(examples.size()); ++i) {
        SCOPED_TRACE(examples[i].Title);
        window->PickExample(i);
        EXPECT_EQ(window->NotationField->text().toStdString(), examples[i].Text);
        EXPECT_EQ(window->MessageLabel->text().toStdString(), examples[i].Sentence);
        EXPECT_TRUE(window->Run->Running());
        const bus::Sequence expected = bus::ParseTransaction(examples[i].Text).Transaction;
        EXPECT_EQ(bus::TransactionText(window->Transaction()), bus::TransactionText(expected));
        EXPECT_EQ(window->PhaseList->count(), static_cast<int>(expected.Elements.size()));
        // Only a stretching transaction shows SCL as each side drives it.
        const bool stretches = examples[i].Text.find('~') != std::string::npos;
        for (const auto lane : {TransactionLanes::SclMaster, TransactionLanes::SclSlave}) {
            EXPECT_EQ(window->Lanes->Shows(lane), stretches);
            EXPECT_EQ(window->Lanes->Chart(lane)->isVisible(), stretches);
        }
    }
    TickWhileRunning();
    EXPECT_FALSE(window->Run->Running());
    EXPECT_FALSE(window->Run->Clock()->isActive()); // nothing runs at rest
    EXPECT_EQ(Drawn(), window->Lanes->Samples());
    EXPECT_TRUE(window->NotationField->hasFocus());
}

TEST_F(WorkshopTest, ARefusedTextStartsNothingAndMarksItsToken) {
    struct Case {
        const char* Text;
        const char* Marked; // the selected token, empty at the end of the text
    };
    const Case cases[] = {
        {"S 0x80 W A P", "0x80"},
        {"S 0x50 W A 0x1FF A P", "0x1FF"},
        {"s 0x50 w a hello P", "hello"},
        // A token of two-byte characters: selected by characters, not bytes.
        {"S 0x50 W A çé P", "çé"},
        {"S 0x50 W A ~17 0x10 A P", "~17"},
        {"S 0x50 W A", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ASSERT_FALSE(window->PlayText(QString::fromUtf8(c.Text)));
        EXPECT_FALSE(window->Run->Running());
        EXPECT_FALSE(window->HasTransaction());
        const bus::ParsedTransaction parsed = bus::ParseTransaction(c.Text);
        EXPECT_EQ(window->MessageLabel->text().toStdString(), parsed.Error.Message());
        EXPECT_EQ(window->NotationField->selectedText(), QString::fromUtf8(c.Marked));
        if (c.Marked[0] == '\0') {
            EXPECT_EQ(window->NotationField->cursorPosition(), QString::fromUtf8(c.Text).size());
        }
        EXPECT_TRUE(window->NotationField->hasFocus());
    }
    // The lanes keep a picture of their whole width: a transaction too long for them is
    // refused too.
    QString longest = QStringLiteral("S 0x50 W A");
    for (int i = 0; i < 31; ++i) {
        longest += QStringLiteral(" 0x55 A");
    }
    ASSERT_TRUE(window->PlayText(longest + QStringLiteral(" P")));
    window->StopRun();
    EXPECT_FALSE(window->PlayText(longest + QStringLiteral(" 0x55 A P")));
    EXPECT_EQ(window->MessageLabel->text(),
              QStringLiteral("la transaction compte 33 octets (adresses comprises) : l'atelier "
                             "en dessine 32 au plus."));
    EXPECT_EQ(
        bus::TransactionText(window->Transaction()),
        bus::TransactionText(bus::ParseTransaction(longest.toStdString() + " P").Transaction));

    // A refused text leaves the run going on alone.
    ASSERT_TRUE(window->PlayText(RegisterRead));
    Ticks(30);
    ASSERT_FALSE(window->PlayText(QStringLiteral("S 0x50 Q P")));
    EXPECT_TRUE(window->Run->Running());
    EXPECT_EQ(Drawn(), 30);
}

TEST_F(WorkshopTest, AStretchedClockShowsTheMasterLettingGoWhileTheSlaveHolds) {
    ASSERT_TRUE(window->PlayText(QStringLiteral("S 0x40 R A ~3 0x5A N P")));
    window->Lanes->DrawWhole();
    const bus::Timeline& t = window->Lanes->Timeline();
    int stretch = 0;
    while (t.Slots[stretch].Kind != bus::SlotKind::Stretch) {
        ++stretch;
    }
    // Halfway through the stretch: the master has let SCL go, the slave holds it low.
    const double middle = (t.Times[stretch].Begin + t.Times[stretch].End) / 2.0 *
                          TransactionLanes::SamplesPerBit / t.Timing.Period();
    const auto levelAt = [this, middle](TransactionLanes::Lane lane) {
        double level = -1;
        for (const TTracePoint& p : window->Lanes->Chart(lane)->Traces(0)->Points) {
            if (p.X <= middle) {
                level = p.Y;
            }
        }
        return level;
    };
    EXPECT_GT(levelAt(TransactionLanes::SclMaster), 0);
    EXPECT_EQ(levelAt(TransactionLanes::SclSlave), 0);
    EXPECT_EQ(levelAt(TransactionLanes::Scl), 0);
}

TEST_F(WorkshopTest, StepsStopAtTheEndOfTheNextSlotAndOfThePhase) {
    ASSERT_TRUE(window->PlayText(RegisterRead));
    const bus::Sequence& t = window->Transaction();
    const auto& slotList = window->Lanes->Timeline().Slots;
    window->TogglePause();
    ASSERT_TRUE(window->Run->Paused());
    ASSERT_EQ(Drawn(), 0);

    // START, then A6 and A5: one slot a step, narrated as it is drawn.
    for (int slot = 0; slot < 3; ++slot) {
        window->NextBitButton->click();
        TickWhileRunning();
        EXPECT_EQ(Drawn(), EndOfSlot(slot));
        EXPECT_TRUE(window->Run->Paused());
        EXPECT_EQ(window->PauseButton->text(), QStringLiteral("Continuer"));
        EXPECT_EQ(window->BitLine->text().toStdString(), bus::SlotSentence(t, slotList[slot]));
    }
    // The rest of the address and its R/W bit, at once: the address phase ends after slot 8.
    window->NextPhaseButton->click();
    EXPECT_EQ(Drawn(), EndOfSlot(8));
    EXPECT_FALSE(window->Run->Clock()->isActive());
    EXPECT_TRUE(window->Run->Paused());
    EXPECT_EQ(window->PhaseList->currentRow(), 1);
    // Then the whole acknowledge phase, by its key.
    QTest::keyClick(window->NotationField, Qt::Key_F10);
    EXPECT_EQ(Drawn(), EndOfSlot(9));
    EXPECT_EQ(window->PhaseList->currentRow(), 2);
    EXPECT_EQ(window->StatusLine->text().toStdString(), bus::PhaseSentence(t, 2));

    // A step asked while the run goes on stops at the end of the slot being drawn, however
    // many samples a tick draws.
    window->TogglePause();
    Ticks(5);
    window->AnimationSpeed->setValue(200);
    QTest::keyClick(window->NotationField, Qt::Key_F11);
    TickWhileRunning();
    EXPECT_EQ(Drawn(), EndOfSlot(10));
    EXPECT_EQ(window->BitLine->text().toStdString(), bus::SlotSentence(t, slotList[10]));

    // A step at the very end finishes the run.
    window->TogglePause();
    TickWhileRunning();
    EXPECT_FALSE(window->Run->Running());
    EXPECT_EQ(Drawn(), window->Lanes->Samples());
    EXPECT_EQ(window->PhaseList->currentRow(), window->PhaseList->count() - 1);
}

TEST_F(WorkshopTest, ThePauseHoldsTheClockAndTheKeysWork) {
    ASSERT_TRUE(window->PlayText(RegisterRead));
    Ticks(10);
    QTest::keyClick(window.get(), Qt::Key_Pause);
    EXPECT_TRUE(window->Run->Paused());
    EXPECT_FALSE(window->Run->Clock()->isActive());
    QTest::qWait(3 * window->Run->Interval());
    EXPECT_EQ(Drawn(), 10);
    QTest::keyClick(window->NotationField, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(window->Run->Paused());
    EXPECT_TRUE(window->Run->Clock()->isActive());
    EXPECT_EQ(window->PauseButton->text(), QStringLiteral("Pause"));

    // Return during a run plays the text now in the field, from its start.
    window->NotationField->setText(QStringLiteral("S 0x3C W N P"));
    QTest::keyClick(window->NotationField, Qt::Key_Return);
    EXPECT_EQ(bus::TransactionText(window->Transaction()), "S 0x3C W N P");
    EXPECT_EQ(Drawn(), 0);

    Ticks(100);
    QTest::keyClick(window->NotationField, Qt::Key_Escape);
    EXPECT_FALSE(window->Run->Running());
    EXPECT_FALSE(window->Run->Clock()->isActive());
    EXPECT_FALSE(window->StopButton->isEnabled());
    // What was stopped, and how to play it again.
    EXPECT_EQ(window->MessageLabel->text().toStdString(),
              "Animation arrêtée pendant « Adresse 0x3C, écriture (W) » : Entrée ou Lancer la "
              "rejoue depuis le début.");

    // The animation's speed sets the clock's interval, as the display settings do; beyond
    // them, several samples a tick.
    window->AnimationSpeed->setValue(60);
    EXPECT_EQ(window->Run->Interval(), 50);
    EXPECT_EQ(window->Run->SamplesPerTick(), 1);
    window->AnimationSpeed->setValue(window->AnimationSpeed->maximum());
    EXPECT_EQ(window->Run->Interval(), 10);
    EXPECT_EQ(window->Run->SamplesPerTick(), 32);
    // 32 bytes then take a few seconds, not a hundred.
    QString longest = QStringLiteral("S 0x50 W");
    for (int i = 0; i < 31; ++i) {
        longest += QStringLiteral(" 0x55");
    }
    ASSERT_TRUE(window->PlayText(longest + QStringLiteral(" P")));
    int ticks = 0;
    for (; window->Run->Running(); ++ticks) {
        window->Run->Tick();
    }
    EXPECT_LT(ticks * window->Run->Interval(), 4000);
    EXPECT_EQ(Drawn(), window->Lanes->Samples());
}

TEST_F(WorkshopTest, BeforeAnyTransactionTheSavingKeysSayWhyTheyDoNothing) {
    const struct {
        QKeySequence Keys;
        const char* Says;
    } cases[] = {{QKeySequence(Qt::CTRL | Qt::Key_S), "aucune image à enregistrer"},
                 {QKeySequence(Qt::CTRL | Qt::Key_E), "aucun signal à exporter"},
                 {QKeySequence(Qt::CTRL | Qt::Key_C), "aucune image à copier"}};
    for (const auto& c : cases) {
        window->MessageLabel->clear();
        QTest::keySequence(window->NotationField, c.Keys);
        EXPECT_TRUE(window->MessageLabel->text().startsWith(
            QString::fromUtf8(c.Says) + QStringLiteral(" : aucune transaction")))
            << window->MessageLabel->text().toStdString();
    }
    // Once a transaction is played, they save it (SavingDuringARunHoldsTheWholeTransaction).
    ASSERT_TRUE(window->PlayText(RegisterRead));
    window->MessageLabel->clear();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(window->NotationField, QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(window->MessageLabel->text().isEmpty());
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(WorkshopTest, AnExamplePlayedAgainStillSaysWhenItHappens) {
    const bus::Example& example = bus::Examples()[1];
    window->PickExample(1);
    QTest::keyClick(window->NotationField, Qt::Key_Return);
    EXPECT_EQ(window->MessageLabel->text().toStdString(), example.Sentence);
    window->StopRun();
    window->PlayButton->click();
    EXPECT_EQ(window->MessageLabel->text().toStdString(), example.Sentence);
    // Edited, the text is no longer the example's.
    QTest::keyClick(window->NotationField, Qt::Key_Space);
    QTest::keyClick(window->NotationField, Qt::Key_Return);
    EXPECT_TRUE(window->MessageLabel->text().isEmpty());
    EXPECT_EQ(window->ExamplesBox->currentIndex(), -1);
}

TEST_F(WorkshopTest, EveryControlReachedByTheKeyboardHasAName) {
    EXPECT_TRUE(window->NotationField->hasFocus());
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() & Qt::TabFocus) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        }
    }
    // Tab goes from the field to its button, then to the examples.
    QTest::keyClick(window->NotationField, Qt::Key_Tab);
    EXPECT_TRUE(window->PlayButton->hasFocus());
    QTest::keyClick(window->PlayButton, Qt::Key_Tab);
    EXPECT_TRUE(window->ExamplesBox->hasFocus());
}

TEST_F(WorkshopTest, SavingDuringARunHoldsTheWholeTransaction) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString answer;
    const FileChooser previous = SetFileChooser([&answer](const FileRequest&) {
        return FileChoice{answer, {}};
    });
    const auto action = [this](const QString& text) -> QAction* {
        for (QAction* a : window->LanesArea->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    };
    QAction* saveImage = action(QStringLiteral("Enregistrer l'image…"));
    QAction* exportSignals = action(QStringLiteral("Exporter les signaux…"));
    ASSERT_NE(saveImage, nullptr);
    ASSERT_NE(exportSignals, nullptr);
    EXPECT_FALSE(exportSignals->isEnabled()); // nothing played yet

    window->SetBusSpeed(bus::Speed::Fast);
    ASSERT_TRUE(window->PlayText(RegisterRead));
    Ticks(50);
    ASSERT_LT(Drawn(), window->Lanes->Samples() / 4);
    const auto whole = TransactionDiagramOf(window->Transaction(), bus::Speed::Fast);

    answer = dir.filePath(QStringLiteral("trame.vcd"));
    exportSignals->trigger();
    QFile vcd(answer);
    ASSERT_TRUE(vcd.open(QIODevice::ReadOnly));
    EXPECT_EQ(vcd.readAll(), DiagramFileContents(*whole, DiagramFormat::Vcd));

    answer = dir.filePath(QStringLiteral("trame.png"));
    saveImage->trigger();
    const QImage saved(answer);
    const QImage expected = DiagramImage(*whole);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_TRUE(window->Run->Running());
    EXPECT_EQ(Drawn(), 50);

    // Ctrl+C copies the same picture, the field keeping it for a selected text only.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window->NotationField, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              expected);
    SetFileChooser(previous);
}

TEST(TransactionDiagram, HoldsTheWholeTransactionAtItsSpeed) {
    const bus::Sequence read = bus::ParseTransaction(RegisterRead).Transaction;
    for (bus::Speed speed : {bus::Speed::Standard, bus::Speed::FastPlus}) {
        SCOPED_TRACE(bus::SpeedName(speed));
        const auto diagram = TransactionDiagramOf(read, speed);
        const QImage picture = DiagramImage(*diagram);
        ASSERT_EQ(picture.size(), diagram->Size());
        // The resulting SDA is drawn to the end: black in the last period's columns.
        bool blackAtTheEnd = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = picture.width() - TransactionLanes::PixelsPerBit; x < picture.width();
                 ++x) {
                blackAtTheEnd |= picture.pixel(x, y) == qRgb(0, 0, 0);
            }
        }
        EXPECT_TRUE(blackAtTheEnd);
        const bus::Timeline timeline = bus::Play(read, speed);
        EXPECT_EQ(diagram->Signals().Duration, timeline.End);
        EXPECT_EQ(diagram->Signals().Frequency, bus::SpeedFrequency(speed));
    }
}

} // namespace
