// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TitledLanes.h"

#include "ui/workshop/WorkshopTexts.h"

#include <QPainter>

// Stacks a title label over a picture of lanes and paints both as one. The constructor builds the
// lanes first, since their width fixes the band's width, and styles the label before measuring the
// title, so that the text is fitted in the font it is drawn with. Paint renders the label at the
// origin, then the lanes below it.
TitledLanes::TitledLanes(LaneContent content, PictureRows rows, const QString& title)
    : lanes_(std::move(content), rows) {
    StyleTitleBand(title_);
    title_.setFixedSize(lanes_.Size().width(), TitleBandHeight);
    // However long the transaction, its title stays in the band: its middle elided.
    title_.setText(title_.fontMetrics().horizontalAdvance(title) <= title_.width()
                       ? title
                       : title_.fontMetrics().elidedText(title, Qt::ElideMiddle, title_.width()));
}

QSize TitledLanes::Size() const {
    return {lanes_.Size().width(), title_.height() + lanes_.Size().height()};
}

void TitledLanes::Paint(QPainter& painter, double scale, bool snap) const {
    title_.render(&painter, QPoint(0, 0), QRegion(title_.rect()),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The shift by the band's height is undone afterwards, so the caller gets its painter back
    // with the transform it had.
    painter.save();
    painter.translate(0, title_.height());
    lanes_.Paint(painter, scale, snap);
    painter.restore();
}
