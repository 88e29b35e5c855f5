// SPDX-License-Identifier: GPL-3.0-or-later
// Pause and step-by-step on the real main window.
#include "support/CommandRig.h"

namespace {

class PauseAndStep : public CommandTest {
protected:
    // Clicks "Pas à pas" at every stop until the run ends; returns the number of clicks.
    int StepToTheEnd() {
        int clicks = 0;
        while (clicks < 100) {
            if (!WaitForClockStop()) {
                ADD_FAILURE() << "the clock never stopped";
                return clicks;
            }
            if (main->Button1->isEnabled()) {
                return clicks; // the run has ended
            }
            EXPECT_TRUE(main->pas_pas->isEnabled());
            EXPECT_FALSE(main->pause->isEnabled());
            Click(main->pas_pas);
            ++clicks;
        }
        return clicks;
    }

    void ExpectPauseAgrees() {
        const bool down = main->pause->isChecked();
        EXPECT_EQ(main->pause->text(), down ? "Continuer" : "Pause");
        if (down) {
            EXPECT_FALSE(main->Timer_SCL->isActive());
        }
    }
};

} // namespace

TEST_F(PauseAndStep, ASingleFrameTakesTenStepsAfterTheStartCondition) {
    main->pas_a_pas->setChecked(true);
    Type(main->octet, "10110001");
    Click(main->envoyer_octet);
    EXPECT_TRUE(main->pas_pas->isEnabled());
    EXPECT_FALSE(main->pause->isEnabled());
    ASSERT_TRUE(WaitForClockStop());
    EXPECT_EQ(main->State.Tick, 30); // held with the START condition drawn
    EXPECT_EQ(StepToTheEnd(), 10);
    EXPECT_FALSE(main->pas_pas->isEnabled());
    EXPECT_FALSE(main->pause->isEnabled());
    EXPECT_TRUE(main->pas_a_pas->isEnabled());
    EXPECT_TRUE(main->pas_a_pas->isChecked());
    ExpectSameTracesAsTheEngine(*main, ModeByte, {1, 0, 1, 1, 0, 0, 0, 1});
}

TEST_F(PauseAndStep, TwoFramesTakeNineteenSteps) {
    main->pas_a_pas->setChecked(true);
    Type(main->donnee_ecrite, "00001111");
    Type(main->adresse_ecrite, "1100110");
    Click(main->Button5);
    EXPECT_EQ(StepToTheEnd(), 19);
    ExpectSameTracesAsTheEngine(*main, ModeWrite, {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
}

TEST_F(PauseAndStep, AStepClickWhileTheClockRunsChangesNothing) {
    main->pas_a_pas->setChecked(true);
    main->Timer_SCL->setInterval(5);
    Type(main->octet, "11111111");
    Click(main->envoyer_octet);
    ASSERT_TRUE(WaitForClockStop());
    Click(main->pas_pas);
    Click(main->pas_pas); // the clock already runs: still one slot per stop
    ASSERT_TRUE(WaitForClockStop());
    EXPECT_EQ(main->State.Tick, 70);
}

TEST_F(PauseAndStep, StartConditionInStepModeRunsToItsEnd) {
    main->pas_a_pas->setChecked(true);
    Click(main->Button3);
    ASSERT_TRUE(WaitForClockStop());
    EXPECT_EQ(main->State.Tick, 22);
    EXPECT_FALSE(main->pas_pas->isEnabled());
    EXPECT_TRUE(main->pause->isEnabled()); // left enabled by the end of a START run
    EXPECT_TRUE(main->pas_a_pas->isEnabled());
}

TEST_F(PauseAndStep, PauseHoldsTheRunAndContinueResumesWithTheNextSample) {
    main->Timer_SCL->setInterval(2);
    Type(main->donnee_ecrite, "10101010");
    Type(main->adresse_ecrite, "0011001");
    Click(main->Button5);
    ASSERT_TRUE(WaitFor([&] { return main->State.Tick > 100; }));

    Click(main->pause);
    EXPECT_TRUE(main->pause->isChecked());
    EXPECT_EQ(main->pause->text(), "Continuer");
    EXPECT_FALSE(main->Timer_SCL->isActive());
    const int held = main->State.Tick;
    QTest::qWait(60);
    EXPECT_EQ(main->State.Tick, held);

    Click(main->pause);
    EXPECT_FALSE(main->pause->isChecked());
    EXPECT_EQ(main->pause->text(), "Pause");
    EXPECT_TRUE(main->Timer_SCL->isActive());
    main->Timer_SCL->setInterval(1);
    ASSERT_TRUE(WaitForRunEnd());
    ExpectSameTracesAsTheEngine(*main, ModeWrite, {0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
}

TEST_F(PauseAndStep, AReleaseThatIsNotAClickLeavesThePauseButtonAlone) {
    main->Timer_SCL->setInterval(5);
    Type(main->octet, "00000000");
    Click(main->envoyer_octet);
    ASSERT_TRUE(main->Timer_SCL->isActive());

    QTest::mouseClick(main->pause, Qt::RightButton);
    QTest::mousePress(main->pause, Qt::LeftButton);
    QTest::mouseRelease(main->pause, Qt::LeftButton, {}, QPoint(-20, -20)); // ends outside
    EXPECT_FALSE(main->pause->isChecked());
    EXPECT_EQ(main->pause->text(), "Pause");
    EXPECT_TRUE(main->Timer_SCL->isActive());

    main->Timer_SCL->setInterval(1);
    ASSERT_TRUE(WaitForRunEnd());
}

TEST_F(PauseAndStep, ANewRunNeverStartsWithThePauseButtonDown) {
    // After a START run in step mode the pause button stays enabled; pressing it then,
    // and starting another command, must not leave "Continuer" over a running clock.
    main->pas_a_pas->setChecked(true);
    Click(main->Button3);
    ASSERT_TRUE(WaitForClockStop());
    Click(main->pause);
    ExpectPauseAgrees();
    EXPECT_TRUE(main->pause->isChecked());

    Click(main->Button1);
    ExpectPauseAgrees();
    EXPECT_FALSE(main->pause->isChecked());
    ASSERT_TRUE(WaitForClockStop());

    main->pas_a_pas->setChecked(false);
    Click(main->Button3);
    ASSERT_TRUE(WaitForClockStop());
    Type(main->octet, "11001100");
    Click(main->envoyer_octet);
    ExpectPauseAgrees();
    EXPECT_TRUE(main->Timer_SCL->isActive());
    ASSERT_TRUE(WaitForRunEnd());
}

TEST_F(PauseAndStep, StepByStepCannotChangeDuringADataRun) {
    main->Timer_SCL->setInterval(5);
    Type(main->octet, "00000000");
    Click(main->envoyer_octet);
    EXPECT_FALSE(main->pas_a_pas->isEnabled());
    QTest::mouseClick(main->pas_a_pas, Qt::LeftButton);
    EXPECT_FALSE(main->pas_a_pas->isChecked());
    main->Timer_SCL->setInterval(1);
    ASSERT_TRUE(WaitForRunEnd());

    // During a short run it can.
    main->Timer_SCL->setInterval(20);
    Click(main->Button3);
    EXPECT_TRUE(main->pas_a_pas->isEnabled());
    QTest::mouseClick(main->pas_a_pas, Qt::LeftButton);
    EXPECT_TRUE(main->pas_a_pas->isChecked());
}

TEST_F(PauseAndStep, AnEndedRunCannotBeResumed) {
    // At the end of a START run in step mode the pause button is left enabled.
    main->pas_a_pas->setChecked(true);
    Click(main->Button3);
    ASSERT_TRUE(WaitForClockStop());
    ASSERT_TRUE(main->pause->isEnabled());
    for (QAbstractButton* command : {main->Button3, main->Button1}) {
        Click(command);
        ASSERT_TRUE(WaitForClockStop());
        const int endTick = main->State.Tick;
        const std::vector<XY> sda = PointsOf(main->SDAM);

        Click(main->pause);
        ExpectPauseAgrees();
        Click(main->pause); // "Continuer": there is nothing left to continue
        ExpectPauseAgrees();
        EXPECT_FALSE(main->Timer_SCL->isActive());
        QTest::qWait(20);
        EXPECT_EQ(main->State.Tick, endTick);
        EXPECT_EQ(PointsOf(main->SDAM), sda);
    }
}

TEST_F(PauseAndStep, AStepClickDuringACommandDoesNotResumeTheRunItReplaces) {
    main->pas_a_pas->setChecked(true);
    Type(main->octet, "10110001");
    Click(main->envoyer_octet);
    StepToTheEnd();

    // The next command enables "Pas à pas" before it paints its texts, and a click that
    // is waiting is handled then, as is a clock event that falls due.
    QTimer::singleShot(0, main.get(), [&] {
        Click(main->pas_pas);
        if (main->Timer_SCL->isActive()) {
            main->Timer_SCLTimer();
        }
    });
    Click(main->envoyer_octet);
    EXPECT_EQ(main->State.Tick, 0);
    EXPECT_FALSE(main->pas_a_pas->isEnabled());
    EXPECT_TRUE(main->pas_pas->isEnabled());
    EXPECT_FALSE(main->Button1->isEnabled());
    EXPECT_EQ(StepToTheEnd(), 10);
    ExpectSameTracesAsTheEngine(*main, ModeByte, {1, 0, 1, 1, 0, 0, 0, 1});
}
