// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window as a student uses it: an answer entered through its controls, right
// and wrong, for each kind, gives the checker's marks and remarks on screen; the same number
// and level give the same exercise; the window fits a classroom's screens and opens from the
// main window's and the workshop's context menus.
#include "exercises/Completion.h"
#include "exercises/Mistakes.h"
#include "exercises/Prediction.h"
#include "exercises/Reading.h"
#include "ui/exercises/ExerciseLanes.h"
#include "ui/exercises/ExerciseRun.h"
#include "ui/exercises/ExerciseWindow.h"
#include "ui/exercises/PredictionAnswer.h"
#include "ui/exercises/ReadingAnswer.h"
#include "ui/windows/Unit1.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using exercises::Kind;

namespace {

// The window's frame as the windows were laid out with it.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 39;

// Kinds and exercises checked, at each level.
struct Case {
    Kind Of;
    int Level;
    int Seed;
};
const Case Cases[] = {
    {Kind::Reading, 1, 17},     {Kind::Reading, 3, 4217},    {Kind::Prediction, 2, 5},
    {Kind::Prediction, 4, 812}, {Kind::FindMistake, 3, 42},  {Kind::FindMistake, 4, 9999},
    {Kind::Completion, 1, 0},   {Kind::Completion, 3, 4217},
};

std::vector<Case> CasesOf(Kind kind) {
    std::vector<Case> cases;
    std::copy_if(std::begin(Cases), std::end(Cases), std::back_inserter(cases),
                 [kind](const Case& c) { return c.Of == kind; });
    return cases;
}

std::string Name(const Case& c) {
    return exercises::KindSlug(c.Of) + " niveau " + std::to_string(c.Level) + " n° " +
           std::to_string(c.Seed);
}

class ExerciseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ExerciseWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    const exercises::Exercise& Show(const Case& c) {
        window->ShowExercise(c.Of, c.Level, c.Seed);
        return window->Current();
    }

    // The remarks listed under the check's first line.
    QStringList RemarksShown() const {
        QStringList texts;
        for (int row = 1; row < window->RemarkList->count(); ++row) {
            texts.append(window->RemarkList->item(row)->text());
        }
        return texts;
    }
    static QStringList RemarksOf(const exercises::Marking& marking) {
        QStringList texts;
        for (const exercises::Remark& remark : marking.Remarks) {
            texts.append(QString::fromStdString(remark.Text));
        }
        return texts;
    }
    // What a check shows: the checker's remarks, each at its slot, and its verdict.
    void ExpectShown(const exercises::Marking& marking) {
        ASSERT_GE(window->RemarkList->count(), 1);
        EXPECT_EQ(RemarksShown(), RemarksOf(marking));
        const QString head = window->RemarkList->item(0)->text();
        EXPECT_EQ(head.startsWith(QStringLiteral("Juste")), marking.AllRight())
            << head.toStdString();
        EXPECT_TRUE(
            head.contains(QStringLiteral("%1 sur %2").arg(marking.Right).arg(marking.OutOf)));
        // The lanes show the first remark's slot; a click on another remark shows its own.
        EXPECT_EQ(window->Lanes->Highlighted(),
                  marking.Remarks.empty() ? -1 : marking.Remarks.front().Slot);
        if (marking.Remarks.size() > 1) {
            window->RemarkList->setCurrentRow(2);
            EXPECT_EQ(window->Lanes->Highlighted(), marking.Remarks[1].Slot);
        }
    }

    // A click in the middle of a slot, the whole transaction in view: on the data lane, or
    // in the upper or lower half of the SDA lane.
    void ClickSlot(int slot, std::optional<bool> upper = std::nullopt) {
        ExerciseLanes& lanes = *window->Lanes;
        lanes.FitTrace();
        const LaneSlot& cell = lanes.Content().Slots[slot];
        const int x = static_cast<int>((lanes.XOf(cell.Begin) + lanes.XOf(cell.End)) / 2);
        const std::optional<LaneBand> sda = lanes.BandOf(Lane::SdaResult);
        ASSERT_TRUE(sda.has_value());
        const int y = !upper   ? LaneMetrics::NameHeight + 5
                      : *upper ? (sda->ChartTop + sda->MiddleY) / 2
                               : (sda->MiddleY + sda->AxisY) / 2;
        ASSERT_GE(y, 0);
        ASSERT_LT(y, lanes.viewport()->height());
        QTest::mouseClick(lanes.viewport(), Qt::LeftButton, {}, QPoint(x, y));
    }

    // A key to the window, as a student presses it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    std::unique_ptr<ExerciseWindow> window;
};

} // namespace

TEST_F(ExerciseWindowTest, ReadingFieldByFieldAndInTheNotation) {
    for (const Case& c : CasesOf(Kind::Reading)) {
        SCOPED_TRACE(Name(c));
        const exercises::Exercise& x = Show(c);
        // No data lane to read the answer from.
        EXPECT_FALSE(window->Lanes->Shows(Lane::Data));
        ASSERT_EQ(window->Reading->Fields.size(), x.Fields.size());

        // Field by field: right, then the address one off.
        std::vector<std::string> answers;
        for (std::size_t i = 0; i < x.Fields.size(); ++i) {
            answers.push_back(x.Fields[i].Answer);
            QTest::keyClicks(window->Reading->Fields[i], QString::fromStdString(answers.back()));
        }
        window->CheckButton->click();
        ExpectShown(exercises::CheckReading(x, answers));
        EXPECT_TRUE(window->RemarkList->item(0)->text().startsWith(QStringLiteral("Juste")));

        const auto address =
            std::find_if(x.Fields.begin(), x.Fields.end(), [](const exercises::Field& f) {
                return f.Kind == exercises::FieldKind::Address;
            });
        ASSERT_NE(address, x.Fields.end());
        QLineEdit* field = window->Reading->Fields[address - x.Fields.begin()];
        field->clear();
        QTest::keyClicks(field, QStringLiteral("0x7F"));
        answers[address - x.Fields.begin()] = "0x7F";
        QTest::keyClick(field, Qt::Key_Return);
        const exercises::Marking wrong = exercises::CheckReading(x, answers);
        ASSERT_FALSE(wrong.AllRight());
        ExpectShown(wrong);
        EXPECT_GE(wrong.Remarks.front().Slot, 0);

        // A text that is no transaction is not an answer yet: said, neither marked nor
        // counted, the solution kept back.
        const int counted = window->Progress().Answers();
        QTest::keyClicks(window->Reading->NotationField, QStringLiteral("S 0x50 W A 0x10 A"));
        window->CheckButton->click();
        const exercises::Marking unreadable = exercises::CheckReadingText(x, "S 0x50 W A 0x10 A");
        ASSERT_EQ(unreadable.Remarks.size(), 1u);
        EXPECT_EQ(RemarksShown(), RemarksOf(unreadable));
        EXPECT_TRUE(
            window->RemarkList->item(0)->text().startsWith(QStringLiteral("Réponse illisible")));
        EXPECT_EQ(window->Progress().Answers(), counted);
        EXPECT_TRUE(window->NarrationLabel->text().isEmpty());
        window->Reading->NotationField->clear();

        // In the notation, with a byte wrong: the check explains it at its slot.
        const std::string text = "S 0x" + std::string(1, '5') + "0 W A 0x10 A P";
        QTest::keyClicks(window->Reading->NotationField, QString::fromStdString(text));
        QTest::keyClick(window->Reading->NotationField, Qt::Key_Return);
        ExpectShown(exercises::CheckReadingText(x, text));
    }
}

TEST_F(ExerciseWindowTest, PredictionStopsBeforeTheSlotAndMarksTheAnswer) {
    for (const Case& c : CasesOf(Kind::Prediction)) {
        SCOPED_TRACE(Name(c));
        const exercises::Exercise& x = Show(c);
        ASSERT_FALSE(x.Stops.empty());
        EXPECT_TRUE(window->Lanes->LabelsOnceClockRises());
        for (int stop = 0; stop < static_cast<int>(x.Stops.size()); ++stop) {
            SCOPED_TRACE(stop);
            window->Run->Finish();
            ASSERT_TRUE(window->AwaitingPrediction());
            ASSERT_EQ(window->StopIndex(), stop);
            const exercises::Stop& s = x.Stops[stop];
            // Held before the slot: nothing of it is drawn yet, its start at most.
            EXPECT_LE(window->Lanes->DrawnTime(), x.Played.Times[s.Slot].Begin);
            EXPECT_TRUE(
                window->Prediction->Question->text().contains(QString::fromStdString(s.Question)));

            // The first stop answered wrong (the other level), the others right.
            const int level = stop == 0 ? 1 - s.Level : s.Level;
            (level == 1 ? window->Prediction->High : window->Prediction->Low)->click();
            QRadioButton* driver = s.Driver == exercises::Who::Master  ? window->Prediction->Master
                                   : s.Driver == exercises::Who::Slave ? window->Prediction->Slave
                                                                       : window->Prediction->Nobody;
            driver->click();
            window->CheckButton->click();
            const exercises::Marking marking = exercises::CheckPrediction(x, stop, level, s.Driver);
            EXPECT_EQ(marking.AllRight(), stop != 0);
            ExpectShown(marking);
            // Then the slot is drawn and narrated.
            window->Run->Finish();
            EXPECT_GE(window->Lanes->Drawn(), window->Lanes->SlotEndSample(s.Slot));
            EXPECT_EQ(window->NarrationLabel->text(), QString::fromStdString(marking.Why));
            window->NextButton->click();
        }
        window->Run->Finish();
        EXPECT_EQ(window->Lanes->Drawn(), window->Lanes->Samples() - 1);
    }
    // Each stop counted once in the session, and the score said.
    EXPECT_EQ(window->ScoreLabel->text(), QString::fromStdString(window->Progress().Summary()));
    EXPECT_TRUE(window->ScoreLabel->text().contains(QStringLiteral("manqué")));
}

TEST_F(ExerciseWindowTest, FindingTheMistakeByClickingItsSlot) {
    for (const Case& c : CasesOf(Kind::FindMistake)) {
        SCOPED_TRACE(Name(c));
        const exercises::Exercise& x = Show(c);
        // A slot away from the mistake first, then the mistake's.
        const int elsewhere = x.Error.FirstSlot > 1 ? 1 : x.Error.LastSlot + 1;
        ClickSlot(elsewhere);
        EXPECT_EQ(window->Picked(), elsewhere);
        window->CheckButton->click();
        const exercises::Marking wrong = exercises::CheckMistake(x, elsewhere);
        ASSERT_FALSE(wrong.AllRight());
        ExpectShown(wrong);

        ClickSlot(x.Error.Slot);
        window->CheckButton->click();
        const exercises::Marking right = exercises::CheckMistake(x, x.Error.Slot);
        ASSERT_TRUE(right.AllRight());
        ExpectShown(right);
        EXPECT_EQ(window->NarrationLabel->text(), QString::fromStdString(right.Why));

        window->RevealButton->click();
        EXPECT_EQ(window->NarrationLabel->text(), QString::fromStdString(x.Error.Why));
        EXPECT_EQ(window->Lanes->Highlighted(), x.Error.Slot);
    }
}

TEST_F(ExerciseWindowTest, CompletingSdaCellByCell) {
    for (const Case& c : CasesOf(Kind::Completion)) {
        SCOPED_TRACE(Name(c));
        const exercises::Exercise& x = Show(c);
        ASSERT_FALSE(x.Cells.empty());
        // The data lane names the slots without their values.
        for (int cell : x.Cells) {
            EXPECT_EQ(window->Lanes->Content().Slots[cell].Value, -1);
        }
        // Every cell set right, through clicks in the SDA lane, but the second one.
        std::vector<int> levels(x.Played.Slots.size(), -1);
        for (std::size_t i = 0; i < x.Cells.size(); ++i) {
            const int cell = x.Cells[i];
            const int right = x.Played.Slots[cell].Value;
            levels[cell] = i == 1 ? 1 - right : right;
            ClickSlot(cell, levels[cell] == 1);
            ASSERT_EQ(window->Lanes->LevelSet(cell), levels[cell]);
        }
        window->CheckButton->click();
        const exercises::Marking wrong = exercises::CheckCompletion(x, levels);
        ASSERT_EQ(wrong.Remarks.size(), 1u);
        EXPECT_EQ(wrong.Remarks.front().Slot, x.Cells[1]);
        ExpectShown(wrong);

        // Set right, and checked again from the keyboard.
        ClickSlot(x.Cells[1], levels[x.Cells[1]] == 0);
        levels[x.Cells[1]] = 1 - levels[x.Cells[1]];
        Press(Qt::Key_Return, Qt::ControlModifier);
        const exercises::Marking right = exercises::CheckCompletion(x, levels);
        ASSERT_TRUE(right.AllRight());
        ExpectShown(right);
    }
    // Only the first check of each exercise counts.
    EXPECT_EQ(window->Progress().Answers(), 2);
}

// "exercice 4217, niveau 3" is the same exercise however it is reached; Suivant gives the
// next number.
TEST_F(ExerciseWindowTest, TheSameNumberAndLevelGiveTheSameExercise) {
    for (Kind kind : exercises::Kinds) {
        SCOPED_TRACE(exercises::KindSlug(kind));
        window->ShowExercise(kind, 3, 4217);
        const QString question = window->QuestionLabel->text();
        const exercises::Exercise& x = window->Current();
        const exercises::Exercise made = exercises::MakeExercise(kind, 4217, 3);
        EXPECT_EQ(x.Question, made.Question);
        EXPECT_EQ(window->Lanes->Content().Slots.size(), made.Played.Slots.size());
        EXPECT_TRUE(window->TitleLabel->text().contains(QStringLiteral("exercice 4217, niveau 3")));

        window->ShowExercise(kind, 2, 11);
        window->ShowExercise(kind, 3, 4217);
        EXPECT_EQ(window->QuestionLabel->text(), question);
    }
    window->ShowExercise(Kind::Completion, 2, 9999);
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window->Current().Seed, 0);
    EXPECT_EQ(window->Current().Level, 2);
    EXPECT_EQ(window->Current().Of, Kind::Completion);
    window->NextButton->click();
    EXPECT_EQ(window->Current().Seed, 1);
}

// A 1366 x 768 laptop at 100 %, and a 1920 x 1080 screen at 200 % (960 x 540 for the program).
TEST_F(ExerciseWindowTest, FitsEachRoomWithItsControlsInReach) {
    const QRect rooms[] = {{0, 0, 1366, 768 - 30}, {0, 0, 960, 540}};
    for (const QRect& room : rooms) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(room.width()).arg(room.height()).toStdString());
        for (Kind kind : exercises::Kinds) {
            window->ShowExercise(kind, 4, 812);
            window->FitToRoom(room);
            QCoreApplication::processEvents();
            EXPECT_LE(window->width() + FrameWidth, room.width());
            EXPECT_LE(window->height() + FrameHeight, room.height());
            const QList<QWidget*> controls{
                window->KindBox,    window->LevelBox,     window->SeedBox,
                window->NewButton,  window->RandomButton, window->CheckButton,
                window->NextButton, window->RevealButton, window->RemarkList};
            for (QWidget* control : controls) {
                SCOPED_TRACE(control->metaObject()->className());
                ASSERT_TRUE(control->isVisible());
                const QRect shown(control->mapTo(window.get(), QPoint(0, 0)), control->size());
                EXPECT_TRUE(window->rect().contains(shown));
            }
            EXPECT_GE(window->Lanes->viewport()->height(), 120);
            // The lane a completion is filled in is in sight.
            if (kind == Kind::Completion) {
                const std::optional<LaneBand> sda = window->Lanes->BandOf(Lane::SdaResult);
                ASSERT_TRUE(sda.has_value());
                EXPECT_GE(sda->Top, 0);
                EXPECT_LT(sda->AxisY, window->Lanes->viewport()->height());
            }
        }
    }
}

// Shown on a real screen (CTest's X displays), the window and its frame lie within the room
// the screen leaves, the lane a completion is filled in in sight.
TEST_F(ExerciseWindowTest, OpensWithinTheScreenItIsShownOn) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "offscreen, the window keeps the size it was laid out for";
    }
    const QRect room = window->screen()->availableGeometry();
    for (Kind kind : exercises::Kinds) {
        SCOPED_TRACE(exercises::KindSlug(kind));
        window->ShowExercise(kind, 4, 812);
        QCoreApplication::processEvents();
        EXPECT_TRUE(room.contains(window->frameGeometry()))
            << room.width() << " x " << room.height() << " room, window "
            << window->frameGeometry().width() << " x " << window->frameGeometry().height();
        if (kind == Kind::Completion) {
            const std::optional<LaneBand> sda = window->Lanes->BandOf(Lane::SdaResult);
            ASSERT_TRUE(sda.has_value());
            EXPECT_GE(sda->Top, 0);
            EXPECT_LT(sda->AxisY, window->Lanes->viewport()->height());
        }
    }
}

TEST(ExerciseWindowOpening, FromTheMainWindowsAndTheWorkshopsContextMenus) {
    const auto item = [](QWidget* area) -> QAction* {
        for (QAction* action : area->actions()) {
            if (action->text() == QStringLiteral("Exercices…")) {
                return action;
            }
        }
        return nullptr;
    };
    TForm1 main;
    QAction* mainItem = item(main.GroupBox1);
    ASSERT_NE(mainItem, nullptr);
    EXPECT_FALSE(mainItem->isVisible());
    main.SetExercisesOpener([] { OpenExercises(); });
    EXPECT_TRUE(mainItem->isVisible());
    mainItem->trigger();
    ASSERT_NE(OpenedExercises(), nullptr);
    EXPECT_TRUE(OpenedExercises()->isVisible());
    EXPECT_EQ(OpenedExercises()->windowTitle(), QStringLiteral("Exercices"));
    delete OpenedExercises();

    TransactionWorkshop workshop;
    QAction* workshopItem = item(workshop.Lanes);
    ASSERT_NE(workshopItem, nullptr);
    workshopItem->trigger();
    ASSERT_NE(OpenedExercises(), nullptr);
    // Opened on a choice, the window shows that exercise.
    OpenExercises(ExerciseChoice{Kind::FindMistake, 3, 4217});
    EXPECT_EQ(OpenedExercises()->Current().Of, Kind::FindMistake);
    EXPECT_EQ(OpenedExercises()->Current().Seed, 4217);
    delete OpenedExercises();
}
