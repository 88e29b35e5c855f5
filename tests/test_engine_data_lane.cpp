// SPDX-License-Identifier: GPL-3.0-or-later
// The data lane: its cell waveform, where its labels stand and what they say.
#include "support/FakeEngineHost.h"

#include <gtest/gtest.h>

namespace {

// Checks the data lane by loading a sequence into a fresh rig, calling DrawDataLane once and
// reading what the fake host recorded; no clock tick is involved. Cell k runs from x = 29 + 40 *
// (k - 1) to 29 + 40 * k, at 90 for a 1 and at 0 for a 0. Stored points give the waveform, texts
// give the labels, and the call log gives the order between them. Labels use their own horizontal
// scale, so their x values are not those of the points.
const TextStyle LaneFont{"Arial", 12, 0x008000, true};

std::vector<XY> LanePoints(const EngineRig& rig) {
    return rig.host.Points(Chart::DataLane);
}

// Keeps the order in which the points were added, so an edge reads as level before, then level
// after. The exact comparison of doubles works because the x values asked for are whole numbers.
std::vector<XY> PointsAt(const std::vector<XY>& points, double x) {
    std::vector<XY> out;
    for (const XY& p : points) {
        if (p.X == x) {
            out.push_back(p);
        }
    }
    return out;
}

TEST(DataLane, ByteCellsRunFrom29To349WithAnEdgeOfTwoPointsAtEachBoundary) {
    const std::vector<int> bits = {1, 0, 1, 1, 0, 0, 0, 1};
    EngineRig rig;
    LoadSequence(rig.state, rig.host, ModeByte, bits);
    rig.engine.DrawDataLane();

    const std::vector<XY> lane = LanePoints(rig);
    // Eight cells of 40 points each.
    ASSERT_EQ(lane.size(), 320u);
    EXPECT_EQ(lane.front(), (XY{29, 90}));
    EXPECT_EQ(lane.back(), (XY{349, 90}));
    // Only the seven inner boundaries. At k = 1, x is 69 and the bits go 1 to 0, giving (69, 90)
    // then (69, 0). At k = 3, x is 149 between two ones, and there are still two points, both at
    // 90.
    for (int k = 1; k < 8; ++k) {
        const double x = 29 + 40 * k;
        SCOPED_TRACE(x);
        EXPECT_EQ(PointsAt(lane, x),
                  (std::vector<XY>{{x, bits[k - 1] * 90.0}, {x, bits[k] * 90.0}}));
    }
    EXPECT_EQ(rig.host.Count(CallKind::PlotPoint), 0); // stored, drawn by the repaint
}

TEST(DataLane, ClearsAndRepaintsBeforeTheCellsThenRepaintsBeforeTheLabels) {
    EngineRig rig;
    LoadSequence(rig.state, rig.host, ModeByte, {1, 0, 1, 1, 0, 0, 0, 1});
    rig.engine.DrawDataLane();

    std::vector<CallKind> order;
    for (const RecordedCall& c : rig.host.Calls()) {
        EXPECT_EQ(c.OnChart, Chart::DataLane);
        // Runs of the same kind count once, so the 320 added points become a single entry. The log
        // also covers LoadSequence, which therefore must not record a call of its own.
        if (order.empty() || order.back() != c.Kind) {
            order.push_back(c.Kind);
        }
    }
    EXPECT_EQ(order, (std::vector<CallKind>{CallKind::ClearTrace, CallKind::RepaintChart,
                                            CallKind::AddPoint, CallKind::RepaintChart,
                                            CallKind::WriteText}));
}

TEST(DataLane, AddressFrameShowsSevenCellsEvenWithReadBitOne) {
    EngineRig rig;
    LoadSequence(rig.state, rig.host, ModeAddress, {1, 1, 0, 0, 1, 0, 0, 1});
    rig.engine.DrawDataLane();
    const std::vector<XY> lane = LanePoints(rig);
    // Seven cells of 40 points. The eighth bit is a 1, so a cell drawn for it would end high at
    // 349; the lane ends instead at 309, low like A0.
    EXPECT_EQ(lane.size(), 280u);
    EXPECT_EQ(lane.back(), (XY{309, 0}));
    EXPECT_EQ(rig.host.Texts(Chart::DataLane).size(), 14u);
}

TEST(DataLane, TwoFramesHaveALowGapOverTheReadWriteAndAcknowledgeCells) {
    for (TMode mode : {ModeWrite, ModeRead}) {
        SCOPED_TRACE(int(mode));
        EngineRig rig;
        // A0 = 1, R/W = 1 (the acknowledge entry is 1 too), D7 = 1.
        LoadSequence(rig.state, rig.host, mode, {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1});
        rig.engine.DrawDataLane();
        const std::vector<XY> lane = LanePoints(rig);
        EXPECT_EQ(lane.front(), (XY{29, 0}));
        EXPECT_EQ(lane.back(), (XY{709, 90}));
        EXPECT_EQ(PointsAt(lane, 309), (std::vector<XY>{{309, 90}, {309, 0}}));
        EXPECT_EQ(PointsAt(lane, 389), (std::vector<XY>{{389, 0}, {389, 90}}));
        for (const XY& p : lane) {
            // The bounds are strict because each edge of the gap also has a point at 90, at 309
            // and at 389.
            if (p.X > 309 && p.X < 389) {
                ASSERT_EQ(p.Y, 0) << p.X;
            }
        }
    }
}

struct LabelCase {
    TMode mode;
    std::vector<int> labelX;
    std::vector<std::string> names;
};

TEST(DataLane, LabelsStandOverTheCellCentresValueThenName) {
    // Neighbouring labels are about 54 apart with one frame and about 30 with two. The jump from
    // 216 to 306 is three steps, as the two cells between A0 and D7 carry no label.
    const std::vector<int> oneFrame = {67, 121, 176, 230, 285, 339, 393, 448};
    const std::vector<int> twoFrames = {37,  67,  97,  127, 156, 186, 216, 306,
                                        336, 366, 396, 426, 456, 486, 516};
    const std::vector<std::string> address = {"A6", "A5", "A4", "A3", "A2", "A1", "A0"};
    std::vector<std::string> addressAndData = address;
    for (const char* d : {"D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}) {
        addressAndData.push_back(d);
    }
    const LabelCase cases[] = {
        {ModeByte, oneFrame, {"D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}},
        {ModeAddress, {oneFrame.begin(), oneFrame.end() - 1}, address},
        {ModeWrite, twoFrames, addressAndData},
        {ModeRead, twoFrames, addressAndData},
    };
    const std::vector<int> bits = {1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1};
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EngineRig rig;
        LoadSequence(rig.state, rig.host, c.mode, bits);
        rig.engine.DrawDataLane();

        std::vector<WrittenText> expected;
        for (std::size_t i = 0; i < c.labelX.size(); ++i) {
            // With two frames, i = 7 is D7, which is bits[8] because bits[7] is the read/write
            // bit. A byte has a cell for all eight of its bits, so it takes bits[i] directly.
            const int bit = bits[i < 7 ? i : i + 1]; // the read/write bit has no cell
            const std::string value =
                c.mode == ModeByte ? std::to_string(bits[i]) : std::to_string(bit);
            expected.push_back({c.labelX[i], 48, value, LaneFont});
            expected.push_back({c.labelX[i] - 5, 28, c.names[i], LaneFont});
        }
        const std::vector<WrittenText> written = rig.host.Texts(Chart::DataLane);
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(written[i].X, expected[i].X);
            EXPECT_EQ(written[i].Y, expected[i].Y);
            EXPECT_EQ(written[i].Text, expected[i].Text);
            EXPECT_EQ(written[i].Style, expected[i].Style);
        }
    }
}

TEST(DataLane, ValuesAlwaysMatchTheCellsDrawnBelowThem) {
    // The values come from the run's bits, whatever the entry fields hold later; a value
    // that is neither 0 nor 1 is written as loaded over a cell with no points.
    EngineRig rig;
    // The 5 is bits[12], which is D3 and stands in cell 14.
    LoadSequence(rig.state, rig.host, ModeWrite, {1, 1, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 5, 1, 0, 0});
    rig.engine.DrawDataLane();
    const std::vector<XY> lane = LanePoints(rig);
    const std::vector<WrittenText> texts = rig.host.Texts(Chart::DataLane);
    // Cells 8 and 9, read/write and acknowledge, are left out. Each cell writes its value and then
    // its name, so the value of entry i is texts[2 * i].
    const int cells[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 15; ++i) {
        const int k = cells[i];
        SCOPED_TRACE(k);
        const double middle = 49 + 40 * (k - 1);
        const std::string& value = texts[2 * i].Text;
        if (k == 14) {
            EXPECT_EQ(value, "5");
            EXPECT_TRUE(PointsAt(lane, middle).empty());
        } else {
            EXPECT_EQ(value, LevelAfter(lane, middle) == 90 ? "1" : "0");
        }
    }
}

TEST(DataLane, NotShownMeansNotTouched) {
    EngineRig rig;
    rig.host.SetShown(Chart::DataLane, false);
    LoadSequence(rig.state, rig.host, ModeByte, {1, 0, 1, 1, 0, 0, 0, 1});
    rig.engine.DrawDataLane();
    // Not even a clear or a repaint is recorded.
    EXPECT_TRUE(rig.host.Calls().empty());
}

TEST(DataLane, SequencesWithoutCellsLeaveItClearedAndUnlabelled) {
    for (TMode mode : {ModeIdle, ModeStart}) {
        EngineRig rig;
        LoadSequence(rig.state, rig.host, mode);
        rig.engine.DrawDataLane();
        // The clear still takes place, so cells of an earlier sequence do not stay on the lane.
        EXPECT_EQ(rig.host.Count(CallKind::ClearTrace, Chart::DataLane), 1);
        EXPECT_EQ(rig.host.Count(CallKind::AddPoint), 0);
        EXPECT_EQ(rig.host.Count(CallKind::WriteText), 0);
    }
}

} // namespace
