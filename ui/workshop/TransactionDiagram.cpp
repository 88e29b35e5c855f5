// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TransactionDiagram.h"

#include "bus/Timeline.h"
#include "export/SequenceSignals.h"
#include "ui/workshop/WorkshopTexts.h"

#include <QLabel>
#include <QPainter>

namespace {

class TransactionDiagram : public DiagramSource {
public:
    TransactionDiagram(const bus::Sequence& transaction, bus::Speed speed, PictureRows rows)
        : transaction_(transaction), speed_(speed), timeline_(bus::Play(transaction, speed)),
          lanes_(LaneContentOf(timeline_), rows) {
        StyleTitleBand(title_);
        title_.setFixedSize(lanes_.Size().width(), TitleBandHeight);
        // However long the transaction, its title stays in the band: its middle elided.
        const QString title = TitleOf(transaction, speed);
        title_.setText(
            title_.fontMetrics().horizontalAdvance(title) <= title_.width()
                ? title
                : title_.fontMetrics().elidedText(title, Qt::ElideMiddle, title_.width()));
    }

    QSize Size() const override {
        return {lanes_.Size().width(), title_.height() + lanes_.Size().height()};
    }

    void Paint(QPainter& painter, double scale, bool snap) const override {
        title_.render(&painter, QPoint(0, 0), QRegion(title_.rect()),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.save();
        painter.translate(0, title_.height());
        lanes_.Paint(painter, scale, snap);
        painter.restore();
    }

    QImage Picture() const override { return {}; }

    int RowCount() const override { return lanes_.RowCount(); }
    QSize RowSize() const override { return lanes_.RowSize(); }
    void PaintRow(QPainter& painter, int row, double scale, bool snap) const override {
        lanes_.PaintRow(painter, row, scale, snap);
    }

    QString BitmapRefusal(int scale) const override { return ::BitmapRefusal(Size(), scale); }

    BusSignals Signals() const override {
        return SignalsOf(timeline_, DataLaneName().toStdString());
    }

    SequenceDescription Description() const override {
        return DescribeTransaction(transaction_, speed_);
    }

private:
    bus::Sequence transaction_;
    bus::Speed speed_;
    bus::Timeline timeline_;
    LanesPicture lanes_;
    // Drawn on, never shown: mutable as a painter needs it.
    mutable QLabel title_;
};

} // namespace

std::unique_ptr<DiagramSource> TransactionDiagramOf(const bus::Sequence& transaction,
                                                    bus::Speed speed, PictureRows rows) {
    return std::make_unique<TransactionDiagram>(transaction, speed, rows);
}
