// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a screen with less room than it needs (a scaled screen, a small one):
// its content scrolls, its last button can be reached; where it fits, nothing changes.
#include "support/MainWindowFixture.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Scrolls until button is in view and clicks it where the window shows it.
bool ReachAndClick(TForm1& window, QPushButton* button) {
    if (auto* area = window.findChild<QScrollArea*>()) {
        area->ensureWidgetVisible(button);
    }
    const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
    if (!window.rect().contains(shown)) {
        return false;
    }
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    return clicked.count() == 1;
}

} // namespace

using SmallScreen = MainWindowTest;

// 1920 x 1080 at 150 % leaves 1280 x 720: less than the window and its frame.
TEST_F(SmallScreen, TheContentScrollsOnlyWhereTheWindowDoesNotFit) {
    main->SetAboutWindow(nullptr); // "A propos" is clicked: nothing to open
    ShowMain();
    const QImage designed = main->GrabDiagram();

    main->FitToRoom(QSize(1280, 720));
    ASSERT_TRUE(main->Scrolls());
    EXPECT_LE(main->width(), 1280 - 16);
    EXPECT_LE(main->height(), 720 - 39);
    EXPECT_TRUE(ReachAndClick(*main, main->Button9));
    EXPECT_TRUE(ReachAndClick(*main, main->Button8)); // and back up
    // Tab brings the control it reaches into view.
    auto* area = main->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(0);
    main->Button8->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main->Button9);
    EXPECT_TRUE(main->rect().contains(
        QRect(main->Button9->mapTo(main.get(), QPoint(0, 0)), main->Button9->size())));
    // The diagram copied is the whole of it, whatever is in view.
    EXPECT_EQ(main->GrabDiagram(), designed);

    main->FitToRoom(QSize(1920, 1080));
    EXPECT_FALSE(main->Scrolls());
    EXPECT_EQ(main->size(), QSize(779, 691));
    for (QWidget* child :
         std::initializer_list<QWidget*>{main->GroupBox1, main->GroupBox2, main->Button9}) {
        EXPECT_EQ(child->parentWidget(), main.get());
    }
    EXPECT_EQ(main->findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(main->GrabDiagram(), designed);

    // Only one way short is enough to scroll, in that way.
    main->FitToRoom(QSize(700, 1080));
    EXPECT_TRUE(main->Scrolls());
    EXPECT_EQ(main->width(), 700 - 16);
    EXPECT_TRUE(ReachAndClick(*main, main->Button9));
}

// On the screen the window is shown on (run on a 1920 x 1080 X display at 150 %): the
// window with its frame lies within the screen's room and its last button can be clicked.
TEST_F(SmallScreen, TheLastButtonCanBeReachedOnTheScreenItIsShownOn) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "offscreen, the window keeps its size whatever the screen";
    }
    main->SetAboutWindow(nullptr);
    ShowMain();
    const QRect room = main->screen()->availableGeometry();
    EXPECT_LE(main->width() + 16, room.width());
    EXPECT_LE(main->height() + 39, room.height());
    EXPECT_EQ(main->Scrolls(), room.width() < 795 || room.height() < 730);
    EXPECT_TRUE(ReachAndClick(*main, main->Button9));
}
