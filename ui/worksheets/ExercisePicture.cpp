// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/worksheets/ExercisePicture.h"

#include "ui/exercises/ExerciseLaneKinds.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

using exercises::Captions;

// Turns an exercise into rows of lanes and, on the question side, covers the slots to be found
// with dashed boxes. The constructor works out the hidden lanes, removes the values the student
// must find and lets EvenRows choose the row width. It then lists the slots to cover, or none for
// an answered picture. PaintRow draws the lanes first and the boxes over them, so a blanked trace
// is painted over, not left out. ExercisePng stacks the unanswered rows into one image.
std::array<bool, LaneCount> HiddenLanes(const exercises::View& view) {
    std::array<bool, LaneCount> hidden;
    hidden.fill(true);
    for (exercises::Lane lane : view.Lanes) {
        hidden[static_cast<int>(LaneFor(lane))] = false;
    }
    // Comes after the loop so that it wins even when the view lists the data lane.
    if (view.SlotCaptions == Captions::None) {
        hidden[static_cast<int>(Lane::Data)] = true;
    }
    return hidden;
}

// The slots as the sheet captions them: without values where the student finds them.
LaneContent ContentOf(const exercises::Exercise& x, bool answered) {
    LaneContent content = LaneContentOf(x.Played);
    content.SetTrace(x.Lines);
    if (answered) {
        return content;
    }
    for (std::size_t i = 0; i < content.Slots.size(); ++i) {
        const bool blank = std::find(x.Drawing.Blanked.begin(), x.Drawing.Blanked.end(),
                                     static_cast<int>(i)) != x.Drawing.Blanked.end();
        // With Captions::Names every slot loses its value; otherwise only the slots listed in
        // Blanked do.
        if (x.Drawing.SlotCaptions == Captions::Names || blank) {
            content.Slots[i].Value = -1;
        }
    }
    return content;
}

// Rows no wider than rows.Width and as even as that many allow: no short tail of a row
// left alone at the end.
LanesPicture EvenRows(LaneContent content, PictureRows rows,
                      const std::array<bool, LaneCount>& hidden) {
    LanesPicture cut(content, rows, hidden);
    if (rows.Width <= 0 || cut.RowCount() < 2) {
        return cut;
    }
    // Cut as a single row with no width limit, only to measure the full length.
    const int whole =
        LanesPicture(content, PictureRows{1, 0, rows.Paper}, hidden).RowSize().width();
    const int count = cut.RowCount();
    // A row's share of the whole, and a clock period for where the slots end.
    constexpr int Period = 56;
    // For example, 2100 pixels in rows of at most 1000 make three rows, the last one short. The
    // new limit is 2100 / 3 + 56 = 756, which spreads them evenly.
    const int even = std::min(rows.Width, whole / count + Period);
    LanesPicture balanced(std::move(content), PictureRows{0, even, rows.Paper}, hidden);
    // Slots may not divide well at the narrower width; if that costs another row, the first cut is
    // kept.
    return balanced.RowCount() == count ? balanced : cut;
}

// The widest row a bitmap of a question takes: a page's printable width.
constexpr int QuestionPictureWidth = 1000;

} // namespace

ExercisePicture::ExercisePicture(const exercises::Exercise& x, bool answered, PictureRows rows)
    : lanes_(EvenRows(ContentOf(x, answered), rows, HiddenLanes(x.Drawing))) {
    if (answered) {
        return;
    }
    for (std::size_t i = 0; i < x.Drawing.Blanked.size(); ++i) {
        Blank blank;
        blank.Slot = x.Drawing.Blanked[i];
        // In a prediction, the blank at index i belongs to the stop at index i, and its number, i
        // + 1, is the one PredictionBoxes prints before the question. Other blanks keep 0 and stay
        // on the SDA lanes.
        if (x.Of == exercises::Kind::Prediction && i < x.Stops.size()) {
            blank.Scl = x.Stops[i].Line == bus::Signal::Scl;
            blank.Number = static_cast<int>(i) + 1;
        }
        blanks_.push_back(blank);
    }
}

void ExercisePicture::PaintRow(QPainter& painter, int row, double scale, bool snap) const {
    lanes_.PaintRow(painter, row, scale, snap);
    for (const Blank& blank : blanks_) {
        PaintBlank(painter, row, blank);
    }
}

void ExercisePicture::PaintBlank(QPainter& painter, int row, const Blank& blank) const {
    const std::vector<LaneSlot>& cells = lanes_.Content().Slots;
    if (blank.Slot < 0 || blank.Slot >= static_cast<int>(cells.size())) {
        return;
    }
    const LaneSlot& slot = cells[static_cast<std::size_t>(blank.Slot)];
    // A slot that ends just where the row begins, or begins just where it ends, is outside the
    // row.
    if (slot.End <= lanes_.RowBegin(row) || slot.Begin >= lanes_.RowEnd(row)) {
        return;
    }
    // Clipped to the row, so a slot cut by a row break gets a box on both rows.
    const long long left = lanes_.XOf(row, std::max(slot.Begin, lanes_.RowBegin(row)));
    const long long right = lanes_.XOf(row, std::min(slot.End, lanes_.RowEnd(row)));
    // The clock has two lanes to cover, so Scl fills the third place. Its second pass starts with
    // the white fill and draws the same box again.
    const Lane lanes[] = {blank.Scl ? Lane::Scl : Lane::SdaMaster,
                          blank.Scl ? Lane::SclSlave : Lane::SdaSlave,
                          blank.Scl ? Lane::Scl : Lane::SdaResult};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (Lane lane : lanes) {
        const LaneBand* band = lanes_.Layout().BandOf(lane);
        if (band == nullptr) {
            continue;
        }
        // Inside the chart, over its line, whose low level lies on the bottom axis: the
        // axis is drawn again under the box.
        painter.fillRect(
            QRectF(QPointF(left + 1, band->ChartTop + 1), QPointF(right, band->AxisY + 2)),
            Qt::white);
        painter.fillRect(QRectF(left, band->AxisY, right - left + 1, 1), Qt::black);
        const QRectF box(QPointF(left + 1, band->ChartTop + 2),
                         QPointF(right - 1, band->AxisY - 3));
        painter.setPen(QPen(QColor(110, 110, 110), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        if (blank.Number > 0) {
            QFont font = painter.font();
            font.setPixelSize(13);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(box, Qt::AlignCenter, QString::number(blank.Number));
        }
    }
    painter.restore();
}

QByteArray ExercisePng(const exercises::Exercise& exercise) {
    const ExercisePicture picture(exercise, false, PictureRows{0, QuestionPictureWidth});
    constexpr int Gap = 10;
    const QSize row = picture.RowSize();
    // The last row has no gap after it: three rows of 120 pixels give 3 * 130 - 10 = 380.
    QImage image(row.width(), picture.RowCount() * (row.height() + Gap) - Gap,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter has its own block so that it has finished with the image before the image is
        // saved.
        QPainter painter(&image);
        for (int i = 0; i < picture.RowCount(); ++i) {
            painter.save();
            painter.translate(0, i * (row.height() + Gap));
            picture.PaintRow(painter, i, 1.0, true);
            painter.restore();
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
