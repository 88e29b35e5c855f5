// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/LanesPicture.h"

#include "ui/lanes/LanePainter.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

using LaneMetrics::Margin;

constexpr int PixelsPerPeriod = 56;
// White between two rows.
constexpr int RowGap = 10;
// A bitmap is drawn at up to three times the window's size.
constexpr int LargestScale = 3;

// The longest row (ns) that the rows may take.
bus::Time LongestRow(const LaneContent& content, const PictureRows& rows) {
    const int width = rows.Width > 0 ? rows.Width : WidestBitmap / LargestScale;
    const bus::Time periods = std::max(1, (width - 2 * Margin) / PixelsPerPeriod);
    return periods * content.Period;
}

// The rows from the content's start, each up to `longest` and ending where a slot ends
// (unless a slot is longer than a row).
std::vector<std::pair<bus::Time, bus::Time>> CutRows(const LaneContent& content,
                                                     bus::Time longest) {
    std::vector<std::pair<bus::Time, bus::Time>> rows;
    const bus::Time end = content.DrawingEnd();
    for (bus::Time from = content.Trace().Begin; from < end;) {
        bus::Time to = from + longest;
        if (to >= end) {
            to = end;
        } else {
            const std::size_t after = content.FirstSlotEndingAfter(to);
            if (after > 0 && content.Slots[after - 1].End > from) {
                to = content.Slots[after - 1].End;
            }
        }
        rows.emplace_back(from, to);
        from = to;
    }
    if (rows.empty()) {
        rows.emplace_back(content.Trace().Begin, end);
    }
    return rows;
}

QString Number(long long n) {
    return QLocale(QLocale::French).toString(n);
}

} // namespace

PictureRows RowsForPage(double printableWidthPoints) {
    PictureRows rows;
    rows.Width = static_cast<int>(printableWidthPoints * 96 / 72);
    rows.Paper = true;
    return rows;
}

LanesPicture::LanesPicture(LaneContent content, PictureRows rows,
                           const std::array<bool, LaneCount>& hidden)
    : content_(std::move(content)) {
    content_.Period = std::max<bus::Time>(content_.Period, 1);
    layout_ = LayOut(LanesOf(content_, hidden), rows.Paper ? PaperLaneSizes : WindowLaneSizes);
    const bus::Time span = content_.DrawingEnd() - content_.Trace().Begin;
    // A row holds one clock period at least, however many rows are asked for.
    bus::Time longest =
        std::max(content_.Period, rows.Count > 0 ? (span + rows.Count - 1) / rows.Count
                                                 : LongestRow(content_, rows));
    rows_ = CutRows(content_, longest);
    // So many rows asked for: each a little longer until the slots' ends allow them.
    while (rows.Count > 0 && static_cast<int>(rows_.size()) > rows.Count) {
        longest += content_.Period;
        rows_ = CutRows(content_, longest);
    }
    bus::Time widest = 0;
    for (const auto& [from, to] : rows_) {
        widest = std::max(widest, to - from);
    }
    rowWidth_ = 2 * Margin + static_cast<int>(std::ceil(static_cast<double>(widest) *
                                                        PixelsPerPeriod / content_.Period));
}

QSize LanesPicture::RowSize() const {
    return {rowWidth_, layout_.Height};
}

QSize LanesPicture::Size() const {
    return {rowWidth_, Top(RowCount() - 1) + layout_.Height};
}

int LanesPicture::Top(int row) const {
    return row * (layout_.Height + RowGap);
}

TimeScale LanesPicture::ScaleOf(int row) const {
    return {rows_[row].first, static_cast<double>(PixelsPerPeriod) / content_.Period, 0, Margin};
}

long long LanesPicture::XOf(int row, bus::Time t) const {
    return ScaleOf(row).XOf(t);
}

void LanesPicture::PaintRow(QPainter& painter, int row, double scale, bool snap) const {
    LaneScene scene;
    scene.Content = &content_;
    scene.Layout = &layout_;
    scene.Scale = ScaleOf(row);
    scene.Zero = content_.Trace().Begin;
    scene.End = rows_[row].second;
    // Drawn whole, to the last sample as the animation ends.
    scene.DrawnTo = content_.TimeOfSample(content_.Samples());
    scene.Ticks = TicksFor(content_.Period, scene.Scale.PixelsPerNs,
                           content_.DrawingEnd() - content_.Trace().Begin);
    scene.Ruler = !content_.Empty();
    scene.Area = QRect(QPoint(0, 0), RowSize());
    // A slot's label that begins where the row ends belongs to the next row.
    painter.save();
    painter.setClipRect(scene.Area, Qt::IntersectClip);
    PaintScene(scene, painter, scale, snap);
    painter.restore();
}

void LanesPicture::Paint(QPainter& painter, double scale, bool snap) const {
    for (int row = 0; row < RowCount(); ++row) {
        painter.save();
        painter.translate(0, Top(row));
        PaintRow(painter, row, scale, snap);
        painter.restore();
    }
}

QString BitmapRefusal(QSize size, int scale) {
    const long long width = static_cast<long long>(size.width()) * scale;
    const long long height = static_cast<long long>(size.height()) * scale;
    if (width > WidestBitmap || height > WidestBitmap) {
        return QStringLiteral("l'image ferait %1 × %2 pixels, et les programmes d'images n'en "
                              "ouvrent pas de plus de %3 pixels de côté")
            .arg(Number(width), Number(height), Number(WidestBitmap));
    }
    if (width * height > LargestBitmap) {
        return QStringLiteral("l'image ferait %1 × %2 pixels, plus de %3 millions : la "
                              "dessiner prendrait plus de %4 Mo de mémoire ; en SVG ou en PDF, "
                              "elle s'enregistre")
            .arg(Number(width), Number(height), Number(LargestBitmap / 1000000),
                 Number(LargestBitmap * 4 / 1000000));
    }
    return {};
}
