// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/GroupBox.h"

#include <QPainter>

// Draws its own frame and caption instead of the style's: paintEvent lays down two offset
// rectangles, then the caption over them. The constructor makes the widget fill its background
// before each paint.
TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setAutoFillBackground(true);
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int frameTop = metrics.height() / 2;
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);

    // Etched frame: a dark rectangle with a light one a pixel down and to the right.
    painter.setPen(light);
    // For a box 71 high and a font height of 16, frameTop is 8 and the bottom edge falls on 9 + 61
    // = 70, the last row.
    painter.drawRect(1, frameTop + 1, width() - 2, height() - frameTop - 2);
    painter.setPen(shadow);
    painter.drawRect(0, frameTop, width() - 2, height() - frameTop - 2);

    const QString caption = title();
    if (caption.isEmpty()) {
        return;
    }
    const QRect captionBox(8, 0, metrics.horizontalAdvance(caption), metrics.height());
    // Erases the frame line behind the caption, so it must follow the rectangles.
    painter.fillRect(captionBox, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(captionBox, Qt::AlignLeft | Qt::AlignTop, caption);
}
