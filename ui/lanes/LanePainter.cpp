// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/LanePainter.h"

#include "graphxy/Canvas.h"
#include "graphxy/PainterSurface.h"
#include "ui/desktop/AppSetup.h"
#include "ui/lanes/TimeRuler.h"
#include "ui/lanes/TracePoints.h"

#include <QPainter>
#include <algorithm>
#include <array>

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

// A slot's name and its value: their fonts and, measured once, their texts' widths (a
// handful of names and two values: measuring is the costly part of drawing a cell).
class SlotFonts {
public:
    // The two fonts must be declared before the metrics below, which are built from them: members
    // are initialised in the order of declaration.
    const TFont Name = SlotFont(10);
    const TFont Value = SlotFont(12);

    int NameWidth(const QString& name) { return WidthOf(name, names_, nameWidths_); }
    int ValueWidth(const QString& value) { return WidthOf(value, values_, valueWidths_); }
    int NameHeight() const { return names_.height(); }
    int ValueHeight() const { return values_.height(); }

private:
    // The key is the text alone, so each font needs a map of its own.
    static int WidthOf(const QString& text, const QFontMetrics& metrics,
                       std::map<QString, int>& widths) {
        const auto known = widths.find(text);
        if (known != widths.end()) {
            return known->second;
        }
        return widths[text] = metrics.horizontalAdvance(text);
    }

    const QFontMetrics names_{ToQFont(Name)};
    const QFontMetrics values_{ToQFont(Value)};
    std::map<QString, int> nameWidths_;
    std::map<QString, int> valueWidths_;
};

SlotFonts& Fonts() {
    // Built at the first call rather than at program start, as Qt's font metrics need the
    // application object to exist.
    static SlotFonts fonts;
    return fonts;
}

void PaintAxes(const LaneScene& s, const LaneBand& band, TSurface& surface) {
    const long long left = s.Scale.XOf(s.Scale.Origin);
    const long long right = s.Scale.XOf(s.End);
    if (left >= s.Area.left() - 1 && left <= s.Area.right() + 1) {
        surface.FillRect(left, band.ChartTop + 1, left, band.AxisY, clBlack);
    }
    // Cut to one pixel beyond the area on each side, so a long recording zoomed in does not hand
    // the surface a huge rectangle.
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
        // The marks are kept apart from the content, so an index may have no slot here.
        if (slot < 0 || slot >= static_cast<int>(cells.size())) {
            continue;
        }
        const long long left =
            std::max<long long>(s.Scale.XOf(cells[slot].Begin), s.Area.left() - 1);
        // Stops a pixel short of the next cell's start. A cell less than a pixel wide can end up
        // with right before left, and is not filled.
        const long long right =
            std::min<long long>(s.Scale.XOf(cells[slot].End) - 1, s.Area.right() + 1);
        if (left <= right) {
            // The marks come after the axes, so the fill stops a row above the bottom axis to
            // leave it visible.
            surface.FillRect(left, band.ChartTop + 1, right, band.AxisY - 1, color);
        }
    }
}

// The slot's name and value, where they reach the part painted (the drawing's head passes
// under a cell many times). A cell too narrow for them shows none.
void PaintSlotLabel(const LaneScene& s, const LaneBand& band, const LaneSlot& slot,
                    TSurface& surface) {
    if (slot.Name.empty() || !Revealed(slot, s.DrawnTo, s.LabelsOnceClockRises)) {
        return;
    }
    SlotFonts& fonts = Fonts();
    const QString name = QString::fromStdString(slot.Name);
    const QString value = slot.Value >= 0 ? QString::number(slot.Value) : QString();
    const int nameWidth = fonts.NameWidth(name);
    const int valueWidth = value.isEmpty() ? 0 : fonts.ValueWidth(value);
    // The wider text decides for both: a name of 20 pixels in a cell of 18 hides the value too,
    // even if that one would fit.
    if (std::max(nameWidth, valueWidth) > s.Scale.XOf(slot.End) - s.Scale.XOf(slot.Begin)) {
        return;
    }
    // Worked out from the slot's times rather than from its two rounded edges. A slot from 0 to
    // 10000 ns after Origin at 0.0056 pixels per ns is centred 28 pixels from the scrolled left.
    const long long centre = s.Scale.Left - s.Scale.Scroll +
                             std::llround((static_cast<double>(slot.Begin - s.Scale.Origin) +
                                           static_cast<double>(slot.End - s.Scale.Origin)) /
                                          2 * s.Scale.PixelsPerNs);
    const auto write = [&](const QString& text, int width, int height, const TFont& font, int y) {
        const QRect box(static_cast<int>(centre - width / 2), y, width, height);
        if (!text.isEmpty() && box.intersects(s.Area)) {
            surface.Text(box.left(), y, text, font, clWhite);
        }
    };
    write(name, nameWidth, fonts.NameHeight(), fonts.Name, band.SlotNameY);
    write(value, valueWidth, fonts.ValueHeight(), fonts.Value, band.SlotValueY);
}

void PaintSlotLabels(const LaneScene& s, const LaneBand& band, TSurface& surface) {
    const auto& cells = s.Content->Slots;
    const bus::Time last = s.Scale.TimeAt(s.Area.right() + 1);
    // A binary search finds the first cell in sight, and the loop ends at the first one beginning
    // past the area, so the cost follows what is visible rather than the length of the recording.
    std::size_t i = s.Content->FirstSlotEndingAfter(s.Scale.TimeAt(s.Area.left()));
    while (i < cells.size() && cells[i].Begin < last) {
        const long long right = s.Scale.XOf(cells[i].End);
        // The cells jumped over end within the next 6 pixels, so they are about as narrow; a wide
        // one ends later and is still found. Taking at least i + 1 keeps the loop moving when
        // rounding leads back to the same cell.
        if (right - s.Scale.XOf(cells[i].Begin) < NarrowestLabel) {
            // Too narrow for any text, and so are its neighbours likely: on past them.
            i = std::max(i + 1,
                         s.Content->FirstSlotEndingAfter(s.Scale.TimeAt(right + NarrowestLabel)));
            continue;
        }
        PaintSlotLabel(s, band, cells[i++], surface);
    }
}

bool Reaches(const LaneScene& s, const LaneBand& band) {
    // Covers the name band as well as the chart; the row just under the chart is already outside.
    return band.Top <= s.Area.bottom() && band.ChartTop + band.ChartHeight > s.Area.top();
}

} // namespace

bool Revealed(const LaneSlot& slot, bus::Time drawnTo, bool onceClockRises) {
    // A slot where SCL does not rise shows from its beginning in both modes. With Begin 0, SclRise
    // 5000 and drawnTo 3000, the label shows unless onceClockRises is set.
    const bus::Time at = onceClockRises && slot.SclRise >= 0 ? slot.SclRise : slot.Begin;
    return at <= drawnTo;
}

// The order matters, as each layer covers the one before: white, axes, marks, lines, labels.
// Content and Layout must be set; Marks may be null.
void PaintShapes(const LaneScene& s, TSurface& surface) {
    if (s.FillBackground) {
        surface.FillRect(s.Area.left(), s.Area.top(), s.Area.right(), s.Area.bottom(), clWhite);
    }
    for (const LaneBand& band : s.Layout->Bands) {
        if (Reaches(s, band)) {
            PaintAxes(s, band, surface);
            if (band.Kind == Lane::Data) {
                PaintMarks(s, band, surface);
            }
        }
    }
    PaintLines(s, s.Scale.Origin, s.End, surface);
    if (const LaneBand* data = s.Layout->BandOf(Lane::Data); data && Reaches(s, *data)) {
        PaintSlotLabels(s, *data, surface);
    }
}

QRegion PaintLines(const LaneScene& s, bus::Time from, bus::Time to, TSurface& surface) {
    // The area is widened by the pen's reach, because a line centred just outside it still has an
    // edge inside.
    from = std::max({from, s.Scale.Origin, s.Scale.TimeAt(s.Area.left() - PenReach)});
    to = std::min({to, s.DrawnTo, s.End, s.Scale.TimeAt(s.Area.right() + PenReach + 1)});
    QRegion touched;
    // Nothing to draw when the span lies outside the area or past DrawnTo; equal times still go
    // through.
    if (from > to) {
        return touched;
    }
    const auto draw = [&](const std::vector<QPoint>& points, const TPen& pen) {
        surface.Polyline(points, pen);
        if (!points.empty()) {
            QRect box(points.front(), points.front());
            for (const QPoint& p : points) {
                box |= QRect(p, p);
            }
            // The points are the middle of a thick line, so the box grows by the pen's reach. Each
            // lane adds its own box, which leaves the space between lanes out of the region.
            touched += box.adjusted(-PenReach, -PenReach, PenReach, PenReach);
        }
    };
    for (const LaneBand& band : s.Layout->Bands) {
        if (!Reaches(s, band)) {
            continue;
        }
        const TPen pen{LookOf(band.Kind).Color, TraceWidth, TPenStyle::Solid};
        const LevelRows rows{band.HighY, band.LowY, band.MiddleY};
        // A lane with no slots or no line to draw keeps just its axes, as before anything is
        // played.
        if (band.Kind == Lane::Data) {
            if (!s.Content->Slots.empty()) {
                draw(SlotPoints(s.Content->Slots, s.Scale, from, to, rows), pen);
            }
        } else if (const bus::Line* line = LineOf(*s.Content, band.Kind)) {
            draw(LinePoints(*line, s.Scale, from, to, rows), pen);
        }
    }
    return touched;
}

void PaintSlotLabelOf(const LaneScene& s, std::size_t slot, TSurface& surface) {
    const LaneBand* data = s.Layout->BandOf(Lane::Data);
    // Does nothing when the data lane is hidden or the index is past the end; the test against the
    // area is left to PaintSlotLabel.
    if (data != nullptr && slot < s.Content->Slots.size()) {
        PaintSlotLabel(s, *data, s.Content->Slots[slot], surface);
    }
}

void PaintTexts(const LaneScene& s, QPainter& painter) {
    static const QFont font = WindowFont(16, true);
    static const QFontMetrics metrics(font);
    // Zero means not measured yet. The names and the font are fixed, so a width once measured
    // stays right.
    static std::array<int, LaneCount> widths{};
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const LaneBand& band : s.Layout->Bands) {
        const QString name = QString::fromUtf8(LookOf(band.Kind).Name);
        int& width = widths[static_cast<int>(band.Kind)];
        width = width > 0 ? width : metrics.horizontalAdvance(name) + 2;
        // Runs down to the chart's first row, which the band shares: 25 rows at the window's
        // sizes.
        const QRect box(s.NamesX, band.Top, width, band.ChartTop - band.Top + 1);
        if (box.intersects(s.Area)) {
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, name);
        }
    }
    painter.restore();
    if (s.Ruler && s.Layout->RulerTop <= s.Area.bottom()) {
        PaintRuler(painter, s.Scale, s.Ticks, s.Zero, s.Layout->RulerTop, s.End, s.Area.left(),
                   s.Area.right());
    }
}

void PaintScene(const LaneScene& s, QPainter& painter, double scale, bool snap) {
    painter.save();
    // The shapes in device pixels, placed by the surface; the texts in the scene's.
    QTransform device = painter.worldTransform();
    // Undoes the painter's own scale, since the surface is given the same factor and multiplies by
    // it: at 3, one unit here is a third of a scene pixel.
    device.scale(1.0 / scale, 1.0 / scale);
    painter.setWorldTransform(device);
    // QRect's right and bottom are its last pixels, hence the + 1; the size runs from the scene's
    // origin to the area's far corner.
    TPainterSurface surface(painter, scale, snap, QSize(s.Area.right() + 1, s.Area.bottom() + 1));
    PaintShapes(s, surface);
    // Back to the scene's pixels before the texts, which are placed in them and go over the
    // shapes.
    painter.restore();
    PaintTexts(s, painter);
}
