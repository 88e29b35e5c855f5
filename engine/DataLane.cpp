// SPDX-License-Identifier: GPL-3.0-or-later
// The data lane: one cell per transmitted bit as a step waveform, with the bit's name and
// value written over each cell. It is rebuilt whole at each call.
#include "common/Round.h"
#include "engine/Chronogram.h"
#include "engine/Schedule.h"

#include <array>
#include <string>

void Chronogram::DrawDataLane() {
    if (!host_.IsShown(Chart::DataLane)) {
        return;
    }
    host_.ClearTrace(Chart::DataLane);
    host_.RepaintChart(Chart::DataLane);

    const BusState& s = state_;
    const ChartGeometry g = host_.Geometry(Chart::DataLane);
    const int period = s.DataBitPeriod;
    const int laneStart = schedule::FirstSlot(period);
    // First sample of cell n: where the lane's cells before it end.
    const auto startOfCell = [period](int n) {
        return Round(static_cast<long double>(n) * period - static_cast<long double>(period) / 4);
    };
    // Canvas x of each cell's labels, by 1-based cell number.
    std::array<int, 19> labelX{};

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
            host_.AddPoint(Chart::DataLane, x, 0);
        } else if (bit == 1) {
            host_.AddPoint(Chart::DataLane, x, s.HighLevel);
        }
    };

    const TextStyle style{"Arial", 12, clGreen, true};
    const int valueY = Round(static_cast<long double>(g.Height) / 2);
    // The value comes from the run's own bits, so it always matches the cell below it.
    const auto writeLabels = [&](int firstCell, int lastCell, char kind, int topNumber) {
        for (int cell = firstCell; cell <= lastCell; ++cell) {
            const std::string name = kind + std::to_string(topNumber - cell);
            host_.WriteText(Chart::DataLane, labelX[cell], valueY, std::to_string(s.Bits[cell - 1]),
                            style);
            host_.WriteText(Chart::DataLane, labelX[cell] - 5, valueY - 20, name, style);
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
        host_.RepaintChart(Chart::DataLane);
        if (s.Mode == ModeByte) {
            writeLabels(1, limit - 1, 'D', 8);
        } else if (s.Mode == ModeAddress) {
            writeLabels(1, limit - 1, 'A', 7);
        }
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
        host_.RepaintChart(Chart::DataLane);
        if (s.Mode == ModeWrite || s.Mode == ModeRead) {
            writeLabels(1, 7, 'A', 7);
            writeLabels(10, 17, 'D', 17);
        }
    } else {
        host_.RepaintChart(Chart::DataLane);
    }
}
