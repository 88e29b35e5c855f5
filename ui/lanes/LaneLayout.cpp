// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/LaneLayout.h"

#include "common/Round.h"
#include "common/Texts.h"

namespace {

// A level (0 to 100) as a chart's row, as the main window's charts map it: 100 over the
// chart's height less its bottom margin, from the bottom axis up.
int RowOf(int level, int axis) {
    // Rows grow downwards, so the level is taken off the axis: in a chart 73 high the axis is at
    // 68, level 90 at row 7 and level 0 at row 68.
    return axis - Round(static_cast<long double>(level) * axis / 100);
}

} // namespace

const LaneLook& LookOf(Lane lane) {
    // Indexed by the enum's value, so the entries must stay in the order of Lane.
    static const LaneLook looks[LaneCount] = {
        {"Données", clGreen},
        {Texts::LaneScl, clRed},
        {"SCL Maitre", clRed},
        {Texts::LaneSclSlave, clRed},
        {Texts::LaneSdaMaster, clBlue},
        {Texts::LaneSdaSlave, clBlue},
        {Texts::LaneSdaResult, clBlack},
    };
    return looks[static_cast<int>(lane)];
}

const bus::Line* LineOf(const LaneContent& content, Lane lane) {
    const bus::Trace& t = content.Trace();
    switch (lane) {
    case Lane::Data:
        break;
    case Lane::Scl:
        return t.Find(bus::Signal::Scl);
    case Lane::SclMaster:
        return t.Find(bus::Signal::Scl, bus::MasterDriver);
    case Lane::SclSlave:
        return t.Find(bus::Signal::Scl, bus::SlaveDriver);
    case Lane::SdaMaster:
        return t.Find(bus::Signal::Sda, bus::MasterDriver);
    case Lane::SdaSlave:
        return t.Find(bus::Signal::Sda, bus::SlaveDriver);
    case Lane::SdaResult:
        return t.Find(bus::Signal::Sda);
    }
    return nullptr;
}

std::array<bool, LaneCount> LanesOf(const LaneContent& content,
                                    const std::array<bool, LaneCount>& hidden) {
    std::array<bool, LaneCount> shown{};
    if (content.Empty()) {
        // In the order of Lane: everything but the two separate sides of SCL.
        shown = {true, true, false, false, true, true, true};
    } else {
        // The two sides of SCL show together or not at all: the slave's line must have an edge,
        // and the master's must be there to set beside it.
        const bus::Line* slaveScl = LineOf(content, Lane::SclSlave);
        const bool stretched = slaveScl != nullptr && slaveScl->EdgeCount() > 0 &&
                               LineOf(content, Lane::SclMaster) != nullptr;
        for (int lane = 0; lane < LaneCount; ++lane) {
            const Lane kind = static_cast<Lane>(lane);
            shown[lane] = kind == Lane::Data ? !content.Slots.empty()
                          : kind == Lane::SclMaster || kind == Lane::SclSlave
                              ? stretched
                              : LineOf(content, kind) != nullptr;
        }
    }
    // Applied last, so hiding also works on the empty lanes, and can take a lane away but not
    // bring in one the content lacks.
    for (int lane = 0; lane < LaneCount; ++lane) {
        shown[lane] = shown[lane] && !hidden[lane];
    }
    return shown;
}

// Stacks the shown lanes from row 0, each sharing one row with what is above it. With the data
// lane and SCL at the window's sizes: the data chart starts at 24 and is 97 high, so SCL's band
// starts at 120, its chart at 144, and the next band would start at 216. The ruler then starts at
// 217 and the height is 239.
LaneLayout LayOut(const std::array<bool, LaneCount>& shown, const LaneSizes& sizes) {
    using LaneMetrics::Margin;
    using LaneMetrics::RulerHeight;
    LaneLayout layout;
    int y = 0;
    for (int lane = 0; lane < LaneCount; ++lane) {
        if (!shown[lane]) {
            continue;
        }
        LaneBand band;
        band.Kind = static_cast<Lane>(lane);
        band.Top = y;
        band.ChartTop = y + sizes.NameHeight - 1;
        band.ChartHeight = band.Kind == Lane::Data ? sizes.DataChartHeight : sizes.LineChartHeight;
        // The axis counted from the chart's top; the levels are scaled to it, so a lower chart
        // keeps its proportions.
        const int axis = band.ChartHeight - Margin;
        band.AxisY = band.ChartTop + axis;
        band.HighY = band.ChartTop + RowOf(90, axis);
        band.LowY = band.ChartTop + RowOf(0, axis);
        band.MiddleY = band.ChartTop + RowOf(45, axis);
        band.SlotNameY = band.ChartTop + sizes.SlotNameY;
        band.SlotValueY = band.ChartTop + sizes.SlotValueY;
        layout.Bands.push_back(band);
        y = band.ChartTop + band.ChartHeight - 1;
    }
    // With no lane shown y is still 0, which leaves the ruler alone in a height of 23.
    layout.RulerTop = y + 1;
    layout.Height = layout.RulerTop + RulerHeight;
    return layout;
}

// The pointer is into Bands: it lasts only as long as this layout and its list stay as they are.
const LaneBand* LaneLayout::BandOf(Lane lane) const {
    for (const LaneBand& band : Bands) {
        if (band.Kind == lane) {
            return &band;
        }
    }
    return nullptr;
}

LaneLayout LaneLayout::Moved(int dy) const {
    LaneLayout moved = *this;
    for (LaneBand& band : moved.Bands) {
        for (int* y :
             {&band.Top, &band.ChartTop, &band.AxisY, &band.HighY, &band.LowY, &band.MiddleY}) {
            *y += dy;
        }
    }
    moved.RulerTop += dy;
    moved.Height += dy;
    return moved;
}
