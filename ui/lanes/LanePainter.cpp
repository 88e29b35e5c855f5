// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/LanePainter.h"

#include "graphxy/Canvas.h"
#include "graphxy/PainterSurface.h"
#include "ui/desktop/AppSetup.h"
#include "ui/lanes/TimeRuler.h"
#include "ui/lanes/TracePoints.h"

#include <QPainter>
#include <algorithm>

namespace {

using namespace LaneMetrics;

// How far a wide line, a text or a tick reaches beside its own x.
constexpr int PenReach = TraceWidth;
// The narrowest cell worth looking at for a label.
constexpr int NarrowestLabel = 6;

TFont SlotFont(int points) {
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = points;
    font.Color = clGreen;
    font.Bold = true;
    return font;
}

void PaintAxes(const LaneScene& s, const LaneBand& band, TSurface& surface) {
    const long long left = s.Scale.XOf(s.Scale.Origin);
    const long long right = s.Scale.XOf(s.End);
    if (left >= s.Area.left() - 1 && left <= s.Area.right() + 1) {
        surface.FillRect(left, band.ChartTop + 1, left, band.AxisY, clBlack);
    }
    const long long from = std::max<long long>(left, s.Area.left() - 1);
    const long long to = std::min<long long>(right - 1, s.Area.right() + 1);
    if (from <= to) {
        surface.FillRect(from, band.AxisY, to, band.AxisY, clBlack);
    }
}

void PaintMarks(const LaneScene& s, const LaneBand& band, TSurface& surface) {
    if (s.Marks == nullptr) {
        return;
    }
    const auto& cells = s.Content->Slots;
    for (const auto& [slot, color] : *s.Marks) {
        if (slot < 0 || slot >= static_cast<int>(cells.size())) {
            continue;
        }
        const long long left =
            std::max<long long>(s.Scale.XOf(cells[slot].Begin), s.Area.left() - 1);
        const long long right =
            std::min<long long>(s.Scale.XOf(cells[slot].End) - 1, s.Area.right() + 1);
        if (left <= right) {
            surface.FillRect(left, band.ChartTop + 1, right, band.AxisY - 1, color);
        }
    }
}

void PaintSlotLabels(const LaneScene& s, const LaneBand& band, TSurface& surface) {
    const auto& cells = s.Content->Slots;
    const TFont nameFont = SlotFont(10);
    const TFont valueFont = SlotFont(12);
    const QFontMetrics names(ToQFont(nameFont));
    const QFontMetrics values(ToQFont(valueFont));
    const bus::Time last = s.Scale.TimeAt(s.Area.right() + 1);
    std::size_t i = s.Content->FirstSlotEndingAfter(s.Scale.TimeAt(s.Area.left()));
    while (i < cells.size() && cells[i].Begin < last) {
        const LaneSlot& slot = cells[i];
        const long long left = s.Scale.XOf(slot.Begin);
        const long long right = s.Scale.XOf(slot.End);
        if (right - left < NarrowestLabel) {
            // Too narrow for any text, and so are its neighbours likely: on past them.
            i = std::max(i + 1,
                         s.Content->FirstSlotEndingAfter(s.Scale.TimeAt(right + NarrowestLabel)));
            continue;
        }
        ++i;
        if (slot.Name.empty() || !Revealed(slot, s.DrawnTo, s.LabelsOnceClockRises)) {
            continue;
        }
        const QString name = QString::fromStdString(slot.Name);
        const QString value = slot.Value >= 0 ? QString::number(slot.Value) : QString();
        if (std::max(names.horizontalAdvance(name), values.horizontalAdvance(value)) >
            right - left) {
            continue;
        }
        const long long centre = s.Scale.Left - s.Scale.Scroll +
                                 std::llround((static_cast<double>(slot.Begin - s.Scale.Origin) +
                                               static_cast<double>(slot.End - s.Scale.Origin)) /
                                              2 * s.Scale.PixelsPerNs);
        surface.Text(static_cast<int>(centre - names.horizontalAdvance(name) / 2),
                     band.ChartTop + SlotNameY, name, nameFont, clWhite);
        if (!value.isEmpty()) {
            surface.Text(static_cast<int>(centre - values.horizontalAdvance(value) / 2),
                         band.ChartTop + SlotValueY, value, valueFont, clWhite);
        }
    }
}

} // namespace

bool Revealed(const LaneSlot& slot, bus::Time drawnTo, bool onceClockRises) {
    const bus::Time at = onceClockRises && slot.SclRise >= 0 ? slot.SclRise : slot.Begin;
    return at <= drawnTo;
}

void PaintShapes(const LaneScene& s, TSurface& surface) {
    surface.FillRect(s.Area.left(), s.Area.top(), s.Area.right(), s.Area.bottom(), clWhite);
    const bus::Time from = std::max(s.Scale.Origin, s.Scale.TimeAt(s.Area.left() - PenReach));
    const bus::Time to =
        std::min({s.DrawnTo, s.End, s.Scale.TimeAt(s.Area.right() + PenReach + 1)});
    for (const LaneBand& band : s.Layout->Bands) {
        if (band.Top > s.Area.bottom() || band.ChartTop + band.ChartHeight <= s.Area.top()) {
            continue;
        }
        PaintAxes(s, band, surface);
        const TPen pen{LookOf(band.Kind).Color, TraceWidth, TPenStyle::Solid};
        const LevelRows rows{band.HighY, band.LowY, band.MiddleY};
        if (band.Kind == Lane::Data) {
            PaintMarks(s, band, surface);
            if (!s.Content->Slots.empty() && from <= to) {
                surface.Polyline(SlotPoints(s.Content->Slots, s.Scale, from, to, rows), pen);
            }
            PaintSlotLabels(s, band, surface);
        } else if (const bus::Line* line = LineOf(*s.Content, band.Kind); line && from <= to) {
            surface.Polyline(LinePoints(*line, s.Scale, from, to, rows), pen);
        }
    }
}

void PaintTexts(const LaneScene& s, QPainter& painter) {
    painter.save();
    painter.setFont(WindowFont(16, true));
    painter.setPen(Qt::black);
    for (const LaneBand& band : s.Layout->Bands) {
        if (band.Top <= s.Area.bottom() && band.Top + NameHeight > s.Area.top()) {
            painter.drawText(QRect(s.NamesX, band.Top, 100000, NameHeight),
                             Qt::AlignLeft | Qt::AlignTop,
                             QString::fromUtf8(LookOf(band.Kind).Name));
        }
    }
    painter.restore();
    if (s.Ruler && s.Layout->RulerTop <= s.Area.bottom()) {
        PaintRuler(painter, s.Scale, s.Zero, s.Layout->RulerTop, s.End, s.Area.left(),
                   s.Area.right(), s.Content->Period);
    }
}

void PaintScene(const LaneScene& s, QPainter& painter, double scale, bool snap) {
    painter.save();
    // The shapes in device pixels, placed by the surface; the texts in the scene's.
    QTransform device = painter.worldTransform();
    device.scale(1.0 / scale, 1.0 / scale);
    painter.setWorldTransform(device);
    TPainterSurface surface(painter, scale, snap, QSize(s.Area.right() + 1, s.Area.bottom() + 1));
    PaintShapes(s, surface);
    painter.restore();
    PaintTexts(s, painter);
}
