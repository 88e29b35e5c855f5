// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
