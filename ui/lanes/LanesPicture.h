// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture of the whole of a trace's lanes at the usual zoom (a clock period on 56 pixels):
// one row of lanes while it fits, several one under the other when it is long, each with its
// lanes' names and its ruler, cut where a slot ends so that no bit is split. Drawn from the
// content on any surface, a row at a time: nothing of its whole size is kept.

#include "ui/lanes/LaneLayout.h"
#include "ui/lanes/TimeScale.h"

#include <QSize>
#include <QString>
#include <array>
#include <vector>

class QPainter;

// How a picture is cut into rows.
struct PictureRows {
    // That many rows, as even as the slots allow; 0 lets the picture choose.
    int Count = 0;
    // Rows no wider than this (logical pixels, 96 to an inch): as many as the trace needs.
    // 0 for a bitmap's widest.
    int Width = 0;
    // Lanes laid out for a sheet: lower charts, the same texts.
    bool Paper = false;
};

// Rows that fit a page's printable width (in points) at the window's size, laid out for
// paper: labels never smaller than the screen's at 100 %.
PictureRows RowsForPage(double printableWidthPoints);

class LanesPicture {
public:
    // Without a count or a width, one row while the picture stays within what any program
    // opens as a bitmap (32,767 pixels at three times the window's size), else as few rows
    // as keep it so.
    // hidden leaves lanes out (a worksheet's lanes to read without their data lane).
    explicit LanesPicture(LaneContent content, PictureRows rows = {},
                          const std::array<bool, LaneCount>& hidden = {});

    // The rows one under the other, and one row of lanes with its ruler, in logical pixels.
    QSize Size() const;
    QSize RowSize() const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The times a row covers.
    bus::Time RowBegin(int row) const { return rows_[row].first; }
    bus::Time RowEnd(int row) const { return rows_[row].second; }
    // Where a row's lanes stand, and the x of a time in it, in the row's own pixels: what a
    // page draws over a row (a box to fill in) goes there.
    const LaneLayout& Layout() const { return layout_; }
    const LaneContent& Content() const { return content_; }
    long long XOf(int row, bus::Time t) const;

    // The rows with the top-left corner at the painter's origin, scale device pixels to a
    // logical one; snap puts straight edges on whole device pixels (a bitmap), else lines
    // stay lines (a vector page).
    void Paint(QPainter& painter, double scale, bool snap) const;
    // One row from the painter's origin.
    void PaintRow(QPainter& painter, int row, double scale, bool snap) const;

private:
    int Top(int row) const;
    TimeScale ScaleOf(int row) const;

    LaneContent content_;
    LaneLayout layout_;
    // Each row's first and last time.
    std::vector<std::pair<bus::Time, bus::Time>> rows_;
    int rowWidth_ = 0;
};

// The widest and the tallest bitmap that every program opens (PNG readers, Qt's painting).
constexpr int WidestBitmap = 32767;
// The most pixels a bitmap may hold: 256 MB of memory while it is drawn and written (4 bytes
// a pixel), about 200 bytes of transaction at the window's size, cut into rows. Longer ones
// go to the vector formats, whose size follows what is drawn.
constexpr long long LargestBitmap = 64'000'000;

// Why a picture of that size (logical pixels) cannot be drawn as one bitmap at scale times
// it, in French; empty when it can.
QString BitmapRefusal(QSize size, int scale);
