// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/WidePen.h"

#include "graphxy/ClipSegment.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// A shape is kept only when its scratch picture stays small.
constexpr long long MaxScratchPixels = 1LL << 22;

// Packs the shape into 48 bits, sixteen for each value, so a negative delta cannot spill into its
// neighbours: (-1, 0, 3) gives 0xFFFF00000003. The key is never negative, which leaves -1 free to
// mark an empty Recent slot.
long long KeyOf(int dx, int dy, int width) {
    return (static_cast<long long>(static_cast<std::uint16_t>(dx)) << 32) |
           (static_cast<long long>(static_cast<std::uint16_t>(dy)) << 16) |
           static_cast<std::uint16_t>(width);
}

QPen WidePen(int width, QRgb color) {
    return QPen(QColor::fromRgb(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Qt samples aliased shapes at pixel centres: the pen is centred on the pixels that a
// one-pixel line covers, so a wide line stands symmetrically around it.
void StrokeLine(QPainter& painter, QPointF a, QPointF b, int width, QRgb color) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(0.5, 0.5);
    painter.setPen(WidePen(width, color));
    painter.drawLine(QLineF(a, b));
}

std::vector<TSpan> Rasterise(int dx, int dy, int width) {
    const int margin = width + 2;
    // Moves the first point right when the line runs left, so both ends keep the margin. With dx =
    // -10 and width 3, the margin is 5, the line runs from column 15 to 5, and the picture is 21
    // wide.
    const int originX = margin - std::min(dx, 0);
    const int originY = margin - std::min(dy, 0);
    QImage scratch(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1,
                   QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        StrokeLine(painter, QPointF(originX, originY), QPointF(originX + dx, originY + dy), width,
                   qRgb(0, 0, 0));
    }
    std::vector<TSpan> spans;
    const QRgb ink = qRgb(0, 0, 0);
    // Without antialiasing a pixel is either ink or white, so an exact comparison finds each run.
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        int x = 0;
        while (x < scratch.width()) {
            if (row[x] != ink) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < scratch.width() && row[x] == ink) {
                ++x;
            }
            // x has stopped one past the run, hence the - 1; subtracting the origin makes the span
            // relative to the line's first point.
            spans.push_back({y - originY, start - originX, x - 1 - originX});
        }
    }
    return spans;
}

} // namespace

const std::vector<TSpan>* TWideLineShapes::Spans(int dx, int dy, int width) {
    // The upper limits keep each value within the sixteen bits KeyOf gives it, so two shapes never
    // share a key.
    if (width <= 2 || width > 0x7FFF || std::abs(dx) > 0x7FFF || std::abs(dy) > 0x7FFF) {
        return nullptr;
    }
    // Matches the scratch size in Rasterise, 2 * (width + 2) + 1, and is 64-bit because the
    // product below can exceed an int.
    const long long margin = 2LL * width + 5;
    if ((std::abs(dx) + margin) * (std::abs(dy) + margin) > MaxScratchPixels) {
        return nullptr;
    }
    const long long key = KeyOf(dx, dy, width);
    // The top six bits of the product choose one of the 64 slots. Shapes that collide just replace
    // each other there and are found again in shapes_.
    Recent& recent =
        recent_[static_cast<std::size_t>(
                    static_cast<unsigned long long>(key) * 0x9E3779B97F4A7C15ULL >> 58) %
                RecentSlots];
    if (recent.Key == key) {
        return recent.Spans;
    }
    const auto found = shapes_.find(key);
    if (found != shapes_.end()) {
        recent = Recent{key, &found->second};
        return recent.Spans;
    }
    // Clearing frees every span list, so the recent slots must forget their pointers too. A
    // pointer returned earlier is also dead after this, so callers should finish with it before
    // asking for another shape.
    if (shapes_.size() >= MaxShapes) {
        shapes_.clear();
        for (Recent& r : recent_) {
            r = Recent{};
        }
    }
    recent = Recent{key, &shapes_.emplace(key, Rasterise(dx, dy, width)).first->second};
    return recent.Spans;
}

TWideLineShapes& WideLineShapes() {
    static TWideLineShapes shapes;
    return shapes;
}

void DrawWideLineInPlace(QImage& image, const QRect& clip, QPointF a, QPointF b, int width,
                         QRgb color) {
    // Cutting a full pen width outside the image keeps the round end at a cut, half a width in
    // radius, out of sight.
    const double reach = width;
    if (!ClipSegment(a, b, QRectF(image.rect()).adjusted(-reach, -reach, reach, reach))) {
        return;
    }
    QPainter painter(&image);
    // Set before StrokeLine shifts the painter by half a pixel, so the clip stays in whole image
    // pixels.
    painter.setClipRect(clip);
    StrokeLine(painter, a, b, width, color);
}
