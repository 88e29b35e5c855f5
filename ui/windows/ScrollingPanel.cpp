// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ScrollingPanel.h"

#include <QFontMetrics>
#include <QPainter>

// Scrolls a block of centred text lines upwards by moving a single number, textTop_, and
// repainting. While the panel is active the timer calls Step, which lowers textTop_ by one pixel
// and decides what follows once the block has left the top. paintEvent places each line from that
// same value, and a deactivated panel keeps its last position until the next activation resets it.
ScrollingPanel::ScrollingPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, &ScrollingPanel::Step);
}

void ScrollingPanel::SetLines(const QStringList& lines) {
    lines_ = lines;
    textTop_ = StartTop();
    update();
}

void ScrollingPanel::SetColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

int ScrollingPanel::LineHeight() const {
    return QFontMetrics(font()).lineSpacing();
}

// The first line starts fully visible at the bottom edge, so the panel is never blank
// when it opens.
int ScrollingPanel::StartTop() const {
    return height() - LineHeight();
}

void ScrollingPanel::SetActive(bool active) {
    if (active) {
        textTop_ = StartTop();
        timer_.start();
        update();
    } else {
        timer_.stop();
    }
}

void ScrollingPanel::Step() {
    --textTop_;
    const int textBottom = textTop_ + LineHeight() * static_cast<int>(lines_.size());
    // Three lines of 15 pixels are gone when textTop_ reaches -45; a cycled panel then restarts
    // just below the bottom edge.
    if (textBottom <= 0) {
        if (cycled_) {
            textTop_ = height();
        } else {
            timer_.stop();
        }
    }
    update();
}

void ScrollingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = LineHeight();
    for (int i = 0; i < lines_.size(); ++i) {
        const QRect line(0, textTop_ + i * lineHeight, width(), lineHeight);
        if (line.bottom() >= 0 && line.top() < height()) {
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, lines_[i]);
        }
    }
}
