// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSize>

class QWidget;

// On a screen whose room is smaller than the main window (a scaled screen, a small one),
// the window takes the room there is and its content scrolls in it; where it fits, the
// window is as designed and none of this exists.
class MainWindowScroller {
public:
    // content: the window's children, which a scroll area takes over while it is needed.
    MainWindowScroller(QWidget& window, QList<QWidget*> content);

    // Sets the window up for a screen that leaves it this room (frame included).
    void Fit(const QSize& room);
    bool Scrolls() const { return area_ != nullptr; }

private:
    void StartScrolling(const QSize& clientRoom);
    void StopScrolling();

    QWidget& window_;
    QList<QWidget*> content_;
    QSize designed_; // the client area as laid out
    QPointer<QScrollArea> area_;
};
