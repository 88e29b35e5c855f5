// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

// Places and sizes windows by their outer frame, title bar included, against a screen's available
// area. FitToScreenOnShow makes the first fit, then leaves a screenChanged connection that calls
// FitToRoom for each later screen. The caller owns the fitted flag, and it keeps that connection
// from being made twice.
void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(available.center());
    window->move(frame.topLeft());
}

void FitToRoom(QWidget* window, const QSize& designed, const QRect& room) {
    const QSize frame(2 * FrameSide, FrameSide + FrameTitle);
    // The minimum hint is applied last, so it wins over a room that is too small. In a room 1000
    // wide the client gets at most 1000 - 16 = 984.
    const QSize size =
        designed.boundedTo(room.size() - frame).expandedTo(window->minimumSizeHint());
    window->resize(size);
    QRect placed(QPoint(), size + frame);
    placed.moveCenter(room.center());
    // A frame larger than its room would be centred past the top left corner; the max keeps that
    // corner, and so the title bar, in the room.
    window->move(std::max(placed.left(), room.left()), std::max(placed.top(), room.top()));
}

void FitToScreenOnShow(QWidget* window, const QSize& designed, bool& fitted) {
    if (fitted || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return;
    }
    fitted = true;
    FitToRoom(window, designed, window->screen()->availableGeometry());
    // The native window handle exists only once the window has been created, hence the call at
    // show time.
    QObject::connect(window->windowHandle(), &QWindow::screenChanged, window,
                     [window, designed](QScreen* screen) {
                         FitToRoom(window, designed, screen->availableGeometry());
                     });
}
