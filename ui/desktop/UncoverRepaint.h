// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

// Runs a top-level window's own paint when the window system uncovers it.
//
// The window's own paint is run directly, not by repainting the window: Qt shows the
// uncovered pixels from its saved copy, and what the paint redraws (the data lane, then the
// labels) reaches the screen with them; repainting every control of the window on each
// expose would cost far more, the window's opening among them.
//
// The main window's own paint (FormPaint) is what writes the data lane's labels again,
// and 100 ms later the ACK and RW labels, and an uncovered window is to be painted. Qt
// does not paint it: it shows an uncovered window from its own saved copy of the pixels,
// so labels erased meanwhile (a change of thickness repaints the charts without them)
// would stay away. The window system does tell: Qt delivers an expose event to the
// top-level window's QWindow. This object watches for it and runs the paint once on each
// such expose, and on nothing else, so the clock's ticks cause no paint of the window.
//
// Under X11 without a compositing manager (Xvfb, or a plain window manager), uncovering a
// window sends it Expose events, which Qt gathers and delivers to the QWindow as a paint
// event that it leaves unhandled, then as one expose event; with a compositing manager
// nothing is ever lost and no expose comes.
class UncoverRepaint : public QObject {
    Q_OBJECT
public:
    // Watches window (a top-level widget) and calls paint, the window's own paint, on each
    // uncover; owned by the window.
    UncoverRepaint(QWidget* window, std::function<void()> paint);

    // How many exposes have asked for a paint, the first show's included (for tests).
    long ExposeCount() const { return exposeCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchWindowHandle();

    QWidget* window_;
    std::function<void()> paint_;
    QPointer<QWindow> handle_;
    long exposeCount_ = 0;
    bool painted_ = false;
};
