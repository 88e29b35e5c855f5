// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop on a classroom's screens: a 1366 x 768 laptop at 100 %, a 1920 x 1080 screen
// at 150 % and at 200 % (960 x 540 for the program). It opens within the screen's room, its
// buttons and the lanes' scroll bars in reach, and a long transaction never widens it.
// Offscreen the rooms are given; CTest also runs the suite on X displays of those sizes.
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"
#include "ui/workshop/WorkshopRun.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window's frame as the windows were laid out with it.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 39;

// 32 bytes, a stretch: wider and taller than any of these screens.
QString Longest() {
    QString text = QStringLiteral("S 0x40 W A ~3 0x10");
    for (int i = 0; i < 30; ++i) {
        text += QStringLiteral(" 0x55");
    }
    return text + QStringLiteral(" P");
}

// What a student must reach: the buttons, and the lanes' scroll bars where they show.
void ExpectInReach(TransactionWorkshop& window) {
    const QList<QWidget*> controls{window.PauseButton,
                                   window.NextBitButton,
                                   window.NextPhaseButton,
                                   window.StopButton,
                                   window.PlayButton,
                                   window.LanesArea->horizontalScrollBar(),
                                   window.LanesArea->verticalScrollBar()};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->accessibleName().toStdString() + control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        const QRect shown(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window.rect().contains(shown));
        EXPECT_GE(control->height(), control->minimumSizeHint().height());
    }
    // The lanes keep room for one lane at least.
    EXPECT_GE(window.LanesArea->viewport()->height(), 120);
}

class WorkshopScreens : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TransactionWorkshop>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    std::unique_ptr<TransactionWorkshop> window;
};

TEST_F(WorkshopScreens, FitsEachRoomWithItsControlsInReach) {
    const QRect rooms[] = {{0, 0, 1366, 768 - 30}, {0, 0, 1280, 720}, {0, 0, 960, 540}};
    for (const QRect& room : rooms) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(room.width()).arg(room.height()).toStdString());
        window->FitToRoom(room);
        ASSERT_TRUE(window->PlayText(Longest()));
        window->Lanes->DrawWhole();
        QCoreApplication::processEvents();
        EXPECT_LE(window->width() + FrameWidth, room.width());
        EXPECT_LE(window->height() + FrameHeight, room.height());
        EXPECT_LE(window->minimumSizeHint().width() + FrameWidth, room.width());
        ExpectInReach(*window);
        window->StopRun();
    }
}

TEST_F(WorkshopScreens, ALongTransactionNeverWidensTheWindow) {
    window->FitToRoom({0, 0, 960, 540});
    const int width = window->width();
    ASSERT_TRUE(window->PlayText(Longest()));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), width);
    EXPECT_LE(window->minimumSizeHint().width() + FrameWidth, 960);
    // The band says as much of the title as it can, the whole of it in its tooltip.
    EXPECT_TRUE(window->TitleBand->text().contains(QStringLiteral("…")));
    EXPECT_TRUE(window->Title().startsWith(QStringLiteral("S 0x40 W A ~3 0x10 A 0x55")));
    EXPECT_EQ(window->TitleBand->toolTip(), window->Title());
    EXPECT_LE(window->TitleBand->fontMetrics().horizontalAdvance(window->TitleBand->text()),
              window->TitleBand->width());

    ASSERT_TRUE(window->PlayText(QStringLiteral("S 0x50 W 0x10 P")));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), width);
    EXPECT_EQ(window->TitleBand->text(), window->Title());
}

// The narration's longest sentence is whole at the narrowest width, and its band keeps one
// height through the run.
TEST_F(WorkshopScreens, TheNarrationIsWholeOnTheNarrowestScreen) {
    window->FitToRoom({0, 0, 960, 540});
    ASSERT_TRUE(window->PlayText(QStringLiteral("S 0000000 R N Sr 0x50 W A 0x10 A P")));
    const int height = window->StatusLine->height();
    for (int guard = 0; window->Run->Running() && guard < 100000; ++guard) {
        window->Run->Tick();
        const QRect needed = window->StatusLine->fontMetrics().boundingRect(
            window->StatusLine->contentsRect(), Qt::TextWordWrap, window->StatusLine->text());
        ASSERT_LE(needed.height(), window->StatusLine->contentsRect().height())
            << window->StatusLine->text().toStdString();
        ASSERT_EQ(window->StatusLine->height(), height);
    }
}

// Shown on a real screen (CTest's X displays), the window and its frame lie within the room
// the screen leaves.
TEST_F(WorkshopScreens, OpensWithinTheScreenItIsShownOn) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "offscreen, the window keeps the size it was laid out for";
    }
    const QRect room = window->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window->frameGeometry()))
        << room.width() << " x " << room.height() << " room, window "
        << window->frameGeometry().width() << " x " << window->frameGeometry().height();
    ASSERT_TRUE(window->PlayText(Longest()));
    window->Lanes->DrawWhole();
    QCoreApplication::processEvents();
    EXPECT_TRUE(room.contains(window->frameGeometry()));
    ExpectInReach(*window);
}

} // namespace
