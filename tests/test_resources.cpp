// SPDX-License-Identifier: GPL-3.0-or-later
// What a program left running for hours must not do: grow with every run. A thousand runs
// of the six commands, the clock driven by the test, leave the resident size flat.
#include "support/MainWindowFixture.h"
#include "support/ResidentSize.h"
#include "support/RunDriver.h"

#include <QClipboard>
#include <cstdio>

namespace {

class Resources : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ShowMain();
        main->Timer_SCL->setInterval(3'600'000); // the test delivers every tick
        TypeValue(main->octet, "10110001");
        TypeValue(main->adresse, "1010011");
        TypeValue(main->donnee_ecrite, "11001010");
        TypeValue(main->adresse_ecrite, "0110110");
        TypeValue(main->donnee_a_lire, "00111100");
        TypeValue(main->adresse_a_lire, "1111000");
    }

    static void TypeValue(QLineEdit* field, const char* text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // Runs the six commands in turn, `count` runs in all, each to its end, with the
    // settings changed and the picture copied now and then as a class does.
    void Runs(int count) {
        QAbstractButton* const commands[] = {main->Button1, main->Button3, main->envoyer_octet,
                                             main->Button4, main->Button5, main->Button6};
        for (int i = 0; i < count; ++i, ++runs_) {
            QTest::mouseClick(commands[runs_ % 6], Qt::LeftButton);
            const std::string why = run::FinishRun(*main);
            ASSERT_EQ(why, "") << "run " << runs_;
            if (runs_ % 6 == 5) {
                QTest::mouseClick(main->Button8, Qt::LeftButton);
                main->pas_a_pas->setChecked(!main->pas_a_pas->isChecked());
                settings->ComboBox1->setCurrentIndex(runs_ % 4);
                main->repaint();
            }
        }
        QCoreApplication::processEvents();
    }

    int runs_ = 0;
};

} // namespace

TEST_F(Resources, AThousandRunsLeaveTheResidentSizeFlat) {
#ifdef TRAMELINE_SANITIZED
    GTEST_SKIP() << "the sanitizers' own bookkeeping grows with every allocation";
#endif
    Runs(10);
    const long after10 = ResidentBytes();
    Runs(990);
    const long after1000 = ResidentBytes();
    std::printf("resident size: %.1f MB after 10 runs, %.1f MB after 1000 runs\n",
                after10 / 1048576.0, after1000 / 1048576.0);
    EXPECT_EQ(main->State.Tick, run::EndTick(main->State.BitCount));
    // Allocator noise is a few hundred kilobytes; a leak of a run's points or pictures is
    // far more than this over 990 runs.
    EXPECT_LT(after1000 - after10, 4L * 1048576)
        << "grew by " << (after1000 - after10) / 1024 << " KB over 990 runs";
}
