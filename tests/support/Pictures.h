// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Comparing two pictures: how many pixels differ, and by how much at most.
#include <QImage>
#include <algorithm>
#include <cstdlib>

// How many pixels differ between two pictures (all of them if their sizes do).
inline int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return std::max(a.width() * a.height(), b.width() * b.height());
    }
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            differing += x.pixel(col, row) != y.pixel(col, row) ? 1 : 0;
        }
    }
    return differing;
}

// The largest difference of one colour channel (alpha included) between two pictures of
// the same size.
inline int LargestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}
