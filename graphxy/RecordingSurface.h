// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphxy/DrawingStyle.h"
#include "graphxy/Surface.h"

#include <vector>

// Passes every drawing operation on to a surface and keeps it, so that what was drawn on a
// chart since its last full paint (the segments of PlotPoint, the texts written on it) can be
// drawn again on another surface: a bitmap at another resolution, a vector file. A full paint
// starts the record afresh, which keeps it bounded by what is on screen; a record that grows
// past its limit is dropped and says so.
class TRecordingSurface : public TSurface {
public:
    static constexpr std::size_t MaxOperations = 200000;

    void SetTarget(TSurface* target) { target_ = target; }

    void FillRect(long long x1, long long y1, long long x2, long long y2, TColor color) override;
    void Line(QPoint from, QPoint to, const TPen& pen) override;
    void Text(int x, int y, const QString& text, const TFont& font, TColor background) override;

    void Clear();
    // False when operations were dropped since the last Clear().
    bool Complete() const { return complete_; }
    std::size_t Size() const { return operations_.size(); }
    void ReplayOn(TSurface& surface) const;

private:
    enum class Kind { Fill, Line, Text };
    // Kept small and plain: one is added for each segment a waveform grows by.
    struct Operation {
        Kind What;
        long long X1, Y1, X2, Y2; // a fill's box; a line's ends; a text's corner
        TColor Color;             // a fill's colour; a text's background
        TPen Pen;
        std::size_t Text; // the text's place in texts_
    };
    struct Words {
        QString Text;
        TFont Font;
    };
    bool Keep(const Operation& operation);

    TSurface* target_ = nullptr;
    std::vector<Operation> operations_;
    std::vector<Words> texts_;
    bool complete_ = true;
};
