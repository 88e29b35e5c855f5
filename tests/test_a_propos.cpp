// SPDX-License-Identifier: GPL-3.0-or-later
// The about window and its scrolling text.
#include "support/MainWindowFixture.h"

using AboutWindow = MainWindowTest;

TEST_F(AboutWindow, HoldsItsNineLinesOnTheInfoBackground) {
    EXPECT_EQ(about->windowTitle(), "A propos");
    EXPECT_EQ(about->size(), QSize(231, 155));
    ScrollingPanel* panel = about->SecretPanel1;
    EXPECT_EQ(panel->geometry(), about->rect());
    const QStringList& lines = panel->Lines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "Nom du Produit : TRAMELINE");
    EXPECT_EQ(lines[2], "Création : 17-09-2011");
    EXPECT_EQ(lines[4], "Version 1");
    EXPECT_TRUE(lines[6].contains('@'));
    EXPECT_TRUE(lines[8].contains("http"));
    for (int blank : {1, 3, 5, 7}) {
        EXPECT_TRUE(lines[blank].isEmpty());
    }
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(panel->Interval(), 50);
    EXPECT_TRUE(panel->Cycled());
    EXPECT_FALSE(panel->Active());
}

TEST_F(AboutWindow, ScrollsWhileShownStopsWhenClosedAndRestartsFromTheTop) {
    ScrollingPanel* panel = about->SecretPanel1;
    about->show();
    // Read before any event is processed, so the timer has not yet moved the text.
    const int start = panel->TextTop();
    EXPECT_TRUE(panel->Active());
    // The text climbs, so TextTop falls; three moves at 50 ms take far less than the 2000 ms
    // allowed.
    EXPECT_TRUE(WaitFor([&] { return panel->TextTop() <= start - 3; }, 2000));

    about->close();
    EXPECT_FALSE(panel->Active());
    const int stopped = panel->TextTop();
    // Four intervals of 50 ms: a timer still running would have moved the text.
    QTest::qWait(200);
    EXPECT_EQ(panel->TextTop(), stopped);

    about->show();
    EXPECT_EQ(panel->TextTop(), start);
    about->close();
}

TEST(ScrollingPanelCycle, ComesBackFromTheBottomOnceTheTextHasLeft) {
    ScrollingPanel panel;
    panel.resize(100, 40);
    panel.SetLines({"a", "b"});
    // Activating puts the text at its start and deactivating stops the timer, so that only the
    // Step() calls below move it.
    panel.SetActive(true);
    panel.SetActive(false);
    const int travel = panel.TextTop() + 2 * panel.LineHeight();
    for (int i = 0; i < travel; ++i) {
        panel.Step();
    }
    EXPECT_EQ(panel.TextTop(), panel.height()); // re-entering at the bottom edge
    panel.SetCycled(false);
    panel.SetActive(true);
    for (int i = 0; i < travel; ++i) {
        panel.Step();
    }
    EXPECT_FALSE(panel.Active()); // not cycled: stops once the text is gone
}
