// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TransactionDiagram.h"

#include "bus/Timeline.h"
#include "export/SequenceSignals.h"
#include "ui/workshop/TitledLanes.h"
#include "ui/workshop/WorkshopTexts.h"

namespace {

// Offers one transaction as a diagram source for saving or copying. The constructor plays the
// transaction once into a timeline, from which both the titled picture and the signals are made,
// while the description is made from the transaction and speed themselves. The whole picture
// includes the title band; the row methods go to the lanes alone.
class TransactionDiagram : public DiagramSource {
public:
    TransactionDiagram(const bus::Sequence& transaction, bus::Speed speed, PictureRows rows)
        : transaction_(transaction), speed_(speed), timeline_(bus::Play(transaction, speed)),
          picture_(LaneContentOf(timeline_), rows, TitleOf(transaction, speed)) {}

    QSize Size() const override { return picture_.Size(); }
    void Paint(QPainter& painter, double scale, bool snap) const override {
        picture_.Paint(painter, scale, snap);
    }
    // A null image: this source has no ready-made bitmap and is drawn through Paint or PaintRow.
    QImage Picture() const override { return {}; }

    int RowCount() const override { return picture_.Lanes().RowCount(); }
    QSize RowSize() const override { return picture_.Lanes().RowSize(); }
    void PaintRow(QPainter& painter, int row, double scale, bool snap) const override {
        picture_.Lanes().PaintRow(painter, row, scale, snap);
    }

    // The leading :: is needed, as the member's own name hides the free function inside the class.
    QString BitmapRefusal(int scale) const override { return ::BitmapRefusal(Size(), scale); }

    BusSignals Signals() const override {
        return SignalsOf(timeline_, DataLaneName().toStdString());
    }

    SequenceDescription Description() const override {
        return DescribeTransaction(transaction_, speed_);
    }

private:
    // Members are initialised in this order, whatever the constructor's list says: timeline_ must
    // stay before picture_, which is built from it.
    bus::Sequence transaction_;
    bus::Speed speed_;
    bus::Timeline timeline_;
    TitledLanes picture_;
};

} // namespace

std::unique_ptr<DiagramSource> TransactionDiagramOf(const bus::Sequence& transaction,
                                                    bus::Speed speed, PictureRows rows) {
    return std::make_unique<TransactionDiagram>(transaction, speed, rows);
}
