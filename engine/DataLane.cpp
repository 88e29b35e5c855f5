// SPDX-License-Identifier: GPL-3.0-or-later
// The data lane: one cell per transmitted bit as a step waveform, with the bit's name and
// value written over each cell. It is rebuilt whole at each call.
#include "common/Round.h"
#include "engine/Chronogram.h"
#include "engine/Schedule.h"

#include <algorithm>
#include <string>
#include <vector>

void Chronogram::DrawDataLane() {
    if (!charts_.IsShown(Chart::DataLane)) {
        return;
    }
    charts_.ClearTrace(Chart::DataLane);
    charts_.RepaintChart(Chart::DataLane);

    Describe();
    const BusState& s = state_;
    const ChartGeometry g = charts_.Geometry(Chart::DataLane);
    const int period = s.DataBitPeriod;
    const int laneStart = schedule::FirstSlot(period);
    // First sample of cell n: where the lane's cells before it end.
    const auto startOfCell = [period](int n) {
        return Round(static_cast<long double>(n) * period - static_cast<long double>(period) / 4);
    };
    // Canvas x of each cell's labels, by 1-based cell number (one past the last slot too).
    std::vector<int> labelX(std::max<std::size_t>(slots_.size(), std::max(s.BitCount, 0)) + 2, 0);

    const auto visit = [&](int sample, bool plot, bool forceLow) {
        const int cell = (sample - laneStart) / period + 1;
        const bool cellStart = (sample - laneStart) % period == 0;
        // A new cell's level begins one sample early, so that its edge is vertical.
        const int x = cellStart ? sample - 1 : sample;
        if (cellStart) {
            labelX[cell] = schedule::AnnotationX(x, period, g);
        }
        if (!plot) {
            return;
        }
        const int bit = forceLow ? 0 : s.Bits[cell - 1];
        if (bit == 0) {
            charts_.AddPoint(Chart::DataLane, x, 0);
        } else if (bit == 1) {
            charts_.AddPoint(Chart::DataLane, x, s.HighLevel);
        }
    };

    const TextStyle style{"Arial", 12, clGreen, true};
    const int valueY = Round(static_cast<long double>(g.Height) / 2);
    // The value comes from the run's own bits, so it always matches the cell below it.
    // Only the address and data bits are named on the lane.
    const auto writeLabels = [&](int firstCell, int lastCell) {
        for (int cell = firstCell; cell <= lastCell; ++cell) {
            const bus::SlotKind kind = KindOfSlot(cell);
            if (kind != bus::SlotKind::AddressBit && kind != bus::SlotKind::DataBit) {
                continue;
            }
            const std::string& name = slots_[cell - 1].Name;
            charts_.WriteText(Chart::DataLane, labelX[cell], valueY,
                              std::to_string(s.Bits[cell - 1]), style);
            charts_.WriteText(Chart::DataLane, labelX[cell] - 5, valueY - 20, name, style);
        }
    };

    if (s.BitCount < 10) {
        // The lane stops where cell `limit` would begin: an address frame shows only its
        // seven address cells, not the read/write bit.
        int limit = 0;
        if (s.Mode == ModeByte) {
            limit = s.BitCount;
        } else if (s.Mode == ModeAddress) {
            limit = s.BitCount - 1;
        }
        const int end = startOfCell(limit);
        // The end sample only places the labels of cell `limit`, which is not drawn.
        for (int sample = laneStart; sample <= end; ++sample) {
            visit(sample, sample < end, false);
        }
        charts_.RepaintChart(Chart::DataLane);
        writeLabels(1, limit - 1);
    } else if (s.BitCount > 10) {
        const int addressEnd = startOfCell(8);
        const int gapEnd = startOfCell(10);
        const int dataEnd = startOfCell(s.BitCount);
        for (int sample = laneStart; sample < addressEnd; ++sample) {
            visit(sample, true, false);
        }
        // The read/write and acknowledge cells stay low and carry no label.
        for (int sample = addressEnd; sample < gapEnd; ++sample) {
            visit(sample, true, true);
        }
        for (int sample = gapEnd; sample <= startOfCell(18); ++sample) {
            visit(sample, sample < dataEnd, false);
        }
        charts_.RepaintChart(Chart::DataLane);
        writeLabels(1, static_cast<int>(slots_.size()));
    } else {
        charts_.RepaintChart(Chart::DataLane);
    }
}
