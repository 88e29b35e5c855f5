// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QRect;
class QSize;
class QWidget;

// The windows were laid out with their outer sizes; their client areas are those sizes less
// a common frame: 8 pixels on each side and a 31-pixel title bar.
constexpr int FrameSide = 8;
constexpr int FrameTitle = 31;
constexpr int ClientWidth(int outerWidth) {
    return outerWidth - 2 * FrameSide;
}
constexpr int ClientHeight(int outerHeight) {
    return outerHeight - FrameSide - FrameTitle;
}

// Places a top-level window at the centre of the screen it is on.
void CentreOnScreen(QWidget* window);

// Sizes a window, with its frame, to the room a screen leaves (its available area), up to the
// size it was laid out for, and places it there.
void FitToRoom(QWidget* window, const QSize& designed, const QRect& room);
// The first time the window is shown on a screen, it fits that screen's room, then the room
// of any screen it is moved to. Offscreen, no one looks at a screen: the window keeps the
// size it was laid out for. fitted says whether that was done.
void FitToScreenOnShow(QWidget* window, const QSize& designed, bool& fitted);
