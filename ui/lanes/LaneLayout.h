// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lanes one under the other, as the main window draws its charts: each lane's name on
// a band, then its chart (white, an axis on the left and at the bottom, the line in the
// lane's colour three pixels wide), then the ruler of real times under the last one.

#include "common/Color.h"
#include "ui/lanes/LaneContent.h"

#include <array>
#include <vector>

enum class Lane { Data, Scl, SclMaster, SclSlave, SdaMaster, SdaSlave, SdaResult };
constexpr int LaneCount = 7;

struct LaneLook {
    const char* Name;
    TColor Color;
};
const LaneLook& LookOf(Lane lane);

// Where things stand inside a lane's chart, and the chart's levels: a line high at 90 and
// low at 0 of 100, as in the main window; a cell of the data lane without a bit value
// halfway.
namespace LaneMetrics {
constexpr int Margin = 5; // left and right of the drawing, and under each chart's axis
constexpr int NameHeight = 25;
constexpr int DataChartHeight = 97;
constexpr int LineChartHeight = 73;
constexpr int RulerHeight = 22;
constexpr int TraceWidth = 3;
// The slot's name, then its value, from the data chart's top.
constexpr int SlotNameY = 22;
constexpr int SlotValueY = 44;
} // namespace LaneMetrics

// The heights lanes are laid out at: the window's, or a sheet's, where the charts are lower
// so that more rows go on a page while every text keeps its size.
struct LaneSizes {
    int NameHeight = LaneMetrics::NameHeight;
    int DataChartHeight = LaneMetrics::DataChartHeight;
    int LineChartHeight = LaneMetrics::LineChartHeight;
    int SlotNameY = LaneMetrics::SlotNameY;
    int SlotValueY = LaneMetrics::SlotValueY;
};
constexpr LaneSizes WindowLaneSizes{};
constexpr LaneSizes PaperLaneSizes{20, 58, 32, 11, 26};

// One lane as laid out: the top of its name band and of its chart (which overlaps the
// band's last row), the chart's height, and the rows of its levels.
struct LaneBand {
    Lane Kind = Lane::Data;
    int Top = 0;
    int ChartTop = 0;
    int ChartHeight = 0;
    // The row of the bottom axis, and the rows of a high, a low and a middle level.
    int AxisY = 0;
    int HighY = 0;
    int LowY = 0;
    int MiddleY = 0;
    // The rows of a slot's name and of its value (the data lane).
    int SlotNameY = 0;
    int SlotValueY = 0;
};

struct LaneLayout {
    std::vector<LaneBand> Bands;
    int RulerTop = 0;
    int Height = 0;

    // The band of a lane shown, or null.
    const LaneBand* BandOf(Lane lane) const;
    // The same lanes dy pixels lower (higher for a negative dy): a view scrolled down.
    LaneLayout Moved(int dy) const;
};

// Which lanes a content has (hidden ones left out): the data lane when it has slots, each
// line that its trace holds, and each side of SCL only where the slave stretches the clock.
// Before anything is played (an empty trace), the usual lanes, empty.
std::array<bool, LaneCount> LanesOf(const LaneContent& content,
                                    const std::array<bool, LaneCount>& hidden);
LaneLayout LayOut(const std::array<bool, LaneCount>& shown,
                  const LaneSizes& sizes = WindowLaneSizes);

// The line a lane draws, or null (the data lane draws the slots).
const bus::Line* LineOf(const LaneContent& content, Lane lane);
