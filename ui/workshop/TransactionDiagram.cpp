// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TransactionDiagram.h"

#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "export/SequenceSignals.h"
#include "ui/desktop/AppSetup.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/WorkshopTexts.h"

#include <QLabel>
#include <QPainter>

namespace {

class TransactionDiagram : public DiagramSource {
public:
    TransactionDiagram(const bus::Sequence& transaction, bus::Speed speed)
        : transaction_(transaction), speed_(speed) {
        lanes_.SetTimeline(bus::Play(transaction, speed));
        lanes_.DrawWhole();
        title_.setText(TitleOf(transaction, speed));
        StyleTitleBand(title_);
        title_.setFixedSize(lanes_.width(), TitleBandHeight);
    }

    QSize Size() const override { return {lanes_.width(), title_.height() + lanes_.height()}; }

    void Paint(QPainter& painter, double scale, bool snap) const override {
        title_.render(&painter, QPoint(0, 0), QRegion(title_.rect()),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.save();
        painter.translate(0, title_.height());
        lanes_.PaintOn(painter, scale, snap);
        painter.restore();
    }

    QImage Picture() const override { return {}; }

    BusSignals Signals() const override {
        return SignalsOf(lanes_.Timeline(), DataLaneName().toStdString());
    }

    SequenceDescription Description() const override {
        return DescribeTransaction(transaction_, speed_);
    }

private:
    bus::Sequence transaction_;
    bus::Speed speed_;
    // Drawn on, never shown: mutable as a painter needs them.
    mutable QLabel title_;
    mutable TransactionLanes lanes_;
};

} // namespace

std::unique_ptr<DiagramSource> TransactionDiagramOf(const bus::Sequence& transaction,
                                                    bus::Speed speed) {
    return std::make_unique<TransactionDiagram>(transaction, speed);
}

int BytesOf(const bus::Sequence& transaction) {
    int bytes = 0;
    for (const bus::Element& e : transaction.Elements) {
        bytes += bus::IsAddress(e.Kind) || e.Kind == bus::ElementKind::Byte;
    }
    return bytes;
}
