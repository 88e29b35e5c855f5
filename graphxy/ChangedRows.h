// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

// The pixels that one drawing operation changed, kept row by row as the leftmost and
// rightmost changed column of each row, and given back as rectangles (rows with the same
// extent merged). A wide segment added to a trace changes a few pixels beside those of the
// previous segment; reporting them row by row, rather than as one box, keeps the screen
// updates of consecutive segments from overlapping.
class TChangedRows {
public:
    void Clear() { rows_.clear(); }
    bool Empty() const { return rows_.empty(); }

    void Add(int x, int y) { AddRun(x, x, y); }
    void AddRun(int left, int right, int y) {
        if (rows_.empty()) {
            top_ = y;
            rows_.assign(1, {left, right});
            return;
        }
        if (y < top_) {
            rows_.insert(rows_.begin(), static_cast<std::size_t>(top_ - y), Nothing());
            top_ = y;
        } else if (y - top_ >= static_cast<int>(rows_.size())) {
            rows_.resize(static_cast<std::size_t>(y - top_ + 1), Nothing());
        }
        auto& row = rows_[static_cast<std::size_t>(y - top_)];
        row.first = std::min(row.first, left);
        row.second = std::max(row.second, right);
    }
    void AddBox(const QRect& box) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            AddRun(box.left(), box.right(), y);
        }
    }

    template <typename F> void ForEachRect(F f) const {
        std::size_t i = 0;
        while (i < rows_.size()) {
            const auto extent = rows_[i];
            std::size_t j = i + 1;
            while (j < rows_.size() && rows_[j] == extent) {
                ++j;
            }
            if (extent.first <= extent.second) {
                f(QRect(QPoint(extent.first, top_ + static_cast<int>(i)),
                        QPoint(extent.second, top_ + static_cast<int>(j) - 1)));
            }
            i = j;
        }
    }

private:
    static std::pair<int, int> Nothing() { return {INT_MAX, INT_MIN}; }

    int top_ = 0;
    std::vector<std::pair<int, int>> rows_;
};
