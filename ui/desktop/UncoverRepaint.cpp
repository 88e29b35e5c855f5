// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/UncoverRepaint.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

UncoverRepaint::UncoverRepaint(QWidget* window, std::function<void()> paint)
    : QObject(window), window_(window), paint_(std::move(paint)) {
    setObjectName(QStringLiteral("UncoverRepaint"));
    window_->installEventFilter(this);
    WatchWindowHandle();
}

// The QWindow exists from the first show on (and is made anew if the widget's native
// window is ever recreated), so it is looked up again at every show.
void UncoverRepaint::WatchWindowHandle() {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle == handle_) {
        return;
    }
    if (handle_ != nullptr) {
        handle_->removeEventFilter(this);
    }
    handle_ = handle;
    handle_->installEventFilter(this);
}

bool UncoverRepaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        WatchWindowHandle();
    } else if (watched == window_ && event->type() == QEvent::Paint) {
        painted_ = true;
    } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
        // Runs before Qt copies its saved pixels back, so what the window's paint redraws
        // is shown with them. Until the window has painted once its first paint is on its
        // way (the X server's first expose follows it at once).
        ++exposeCount_;
        if (painted_) {
            paint_();
        }
    }
    return false;
}
