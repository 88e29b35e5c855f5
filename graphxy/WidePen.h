// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <unordered_map>
#include <vector>

// Wide pens as Qt's aliased rasteriser draws them: a solid line with round ends and round
// joins, centred on the pixels that a one-pixel line covers. The charts' pictures were made
// that way, so every wide segment must cover exactly those pixels.

// One row of pixels of a wide line, relative to the line's first point: row Dy, columns
// X0 to X1 included.
struct TSpan {
    int Dy;
    int X0;
    int X1;
};

// The pixels of a wide line, by its shape. For all widths but 2 the pixels of a line depend
// only on its width and on the vector from its first point to its last, not on where it
// stands, so each shape is rasterised once and then written as rows of pixels. At width 2 the
// round ends pass exactly through pixel centres, and which of those Qt takes varies with the
// position: such lines are drawn in place.
class TWideLineShapes {
public:
    // The rows of the line from (0, 0) to (dx, dy) at this width (2 or more), or nullptr when
    // that line must be drawn in place (width 2, or a shape too large to keep).
    const std::vector<TSpan>* Spans(int dx, int dy, int width);

    // Shapes kept at most; beyond, the cache starts afresh.
    static constexpr std::size_t MaxShapes = 4096;

private:
    std::unordered_map<long long, std::vector<TSpan>> shapes_;
    // The last shapes asked for, by a hash of their key: a trace uses a handful of shapes
    // over and over (a step across, an edge up, an edge down).
    struct Recent {
        long long Key = -1;
        const std::vector<TSpan>* Spans = nullptr;
    };
    static constexpr std::size_t RecentSlots = 64;
    Recent recent_[RecentSlots];
};

// The shapes shared by every chart of the program (pure data, user-interface thread only).
TWideLineShapes& WideLineShapes();

// Draws the wide line from a to b in place with Qt, clipped to clip; the segment is first cut
// to the image with room for the pen so that far-off ends stay harmless.
void DrawWideLineInPlace(QImage& image, const QRect& clip, QPointF a, QPointF b, int width,
                         QRgb color);
