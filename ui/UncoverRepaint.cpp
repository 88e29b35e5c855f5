#include "ui/UncoverRepaint.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

UncoverRepaint::UncoverRepaint(QWidget* window) : QObject(window), window_(window) {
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
    } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
        // Runs before Qt copies its saved pixels back: the paint asked for here is made
        // in the same expose, so the saved copy is never shown first. At the first show
        // the whole window is to be painted anyway, and this adds nothing.
        ++exposeCount_;
        window_->update();
    }
    return false;
}
