// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/MainWindowScroller.h"

#include "ui/windows/WindowFrame.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

MainWindowScroller::MainWindowScroller(QWidget& window, QList<QWidget*> content)
    : window_(window), content_(std::move(content)), designed_(window.size()) {}

void MainWindowScroller::Fit(const QSize& room) {
    // The frame the desktop adds, at least the one the layout was designed with (it is not
    // known before the window is first shown, nor without a window manager).
    const QSize frame = (window_.frameGeometry().size() - window_.geometry().size())
                            .expandedTo(QSize(2 * FrameSide, FrameSide + FrameTitle));
    const QSize clientRoom = room - frame;
    if (designed_.width() <= clientRoom.width() && designed_.height() <= clientRoom.height()) {
        StopScrolling();
    } else {
        StartScrolling(clientRoom);
    }
}

void MainWindowScroller::StartScrolling(const QSize& clientRoom) {
    if (area_ == nullptr) {
        area_ = new QScrollArea(&window_);
        area_->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        content->setFixedSize(designed_);
        content->setBackgroundRole(QPalette::Window);
        content->setAutoFillBackground(true);
        for (QWidget* child : content_) {
            child->setParent(content); // in order: the later ones lie on top, as before
            child->show();
        }
        area_->setWidget(content);
    }
    // A scroll bar for each direction that lacks room, each taking room from the other.
    const int bar = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    bool across = designed_.width() > clientRoom.width();
    bool down = designed_.height() > clientRoom.height();
    across = across || (down && designed_.width() + bar > clientRoom.width());
    down = down || (across && designed_.height() + bar > clientRoom.height());
    const QSize size(qMin(designed_.width() + (down ? bar : 0), clientRoom.width()),
                     qMin(designed_.height() + (across ? bar : 0), clientRoom.height()));
    window_.setFixedSize(size);
    area_->setGeometry(0, 0, size.width(), size.height());
    area_->show();
}

void MainWindowScroller::StopScrolling() {
    if (area_ == nullptr) {
        return;
    }
    for (QWidget* child : content_) {
        child->setParent(&window_); // at the same place in the client area
        child->show();
    }
    delete area_;
    window_.setFixedSize(designed_);
}
