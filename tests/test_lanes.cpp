// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes of a trace, offscreen: a busy pixel column drawn as a bar with work that follows
// the columns, the lanes a trace has, a recording's lines at their own times, zoom and pan,
// the view following the drawing, slots found from a click and marked, labels held until the
// clock rises, pictures cut into rows, and a long transaction that costs the view no memory.
#include "bus/Decoder.h"
#include "bus/Notation.h"
#include "bus/Timeline.h"
#include "support/ResidentSize.h"
#include "ui/lanes/LanesPicture.h"
#include "ui/lanes/SignalLanes.h"
#include "ui/lanes/TracePoints.h"
#include "ui/output/DiagramFiles.h"
#include "ui/workshop/TransactionDiagram.h"
#include "ui/workshop/TransactionLanes.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <utility>

namespace {

using bus::Level;
using bus::Time;

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 128, 0);

bus::Line LineOf(Level initial, std::initializer_list<bus::Edge> edges,
                 bus::Signal signal = bus::Signal::Other) {
    bus::Line line("line", signal, bus::OnTheWires, initial);
    for (const bus::Edge& e : edges) {
        line.Set(e.At, e.To);
    }
    return line;
}

// A write of `bytes` bytes, each acknowledged.
std::string Write(int bytes) {
    std::string text = "S 0x50 W A";
    for (int i = 1; i < bytes; ++i) {
        text += " 0x" + std::string(1, "0123456789ABCDEF"[i % 16]) + "5 A";
    }
    return text + " P";
}

bus::Timeline Played(const std::string& text, bus::Speed speed = bus::Speed::Standard) {
    const bus::ParsedTransaction parsed = bus::ParseTransaction(text);
    EXPECT_TRUE(parsed.Valid) << parsed.Error.Message();
    return bus::Play(parsed.Transaction, speed);
}

// A scale of 10 ns to the pixel from time 0 at x 0.
const TimeScale TenNsAPixel{0, 0.1, 0, 0};
const LevelRows Rows{10, 60, 35};

TEST(TracePoints, AColumnWithOneEdgeStepsAndOneWithSeveralIsABar) {
    const struct {
        const char* What;
        bus::Line Line;
        std::vector<QPoint> Expected;
    } cases[] = {
        {"two edges, two steps",
         LineOf(Level::High, {{100, Level::Low}, {300, Level::High}}),
         {{0, 10}, {10, 10}, {10, 60}, {30, 60}, {30, 10}, {50, 10}}},
        {"two edges in one column: a bar from high to low",
         LineOf(Level::High, {{100, Level::Low}, {103, Level::High}}),
         {{0, 10}, {10, 10}, {10, 60}, {10, 10}, {50, 10}}},
        {"an unknown level halfway",
         LineOf(Level::Low, {{200, Level::Unknown}}),
         {{0, 60}, {20, 60}, {20, 35}, {50, 35}}},
        {"the level before the first time drawn, edges after the last left out",
         LineOf(Level::High, {{-50, Level::Low}, {700, Level::High}}),
         {{0, 60}, {50, 60}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinePoints(c.Line, TenNsAPixel, 0, 500, Rows), c.Expected) << c.What;
    }
}

// A million edges over a hundred columns: a few points a column, every column a bar, and
// the work done by halves rather than edge after edge.
TEST(TracePoints, AMillionEdgesInAHundredColumnsGiveAFewPointsAColumn) {
    bus::Line busy("busy", bus::Signal::Other);
    busy.Reserve(1000000);
    for (Time t = 0; t < 1000000; ++t) {
        busy.Set(t, t % 2 == 0 ? Level::Low : Level::High);
    }
    const TimeScale scale{0, 100.0 / 1000000, 0, 0};
    const std::vector<QPoint> points = LinePoints(busy, scale, 0, 1000000, Rows);
    EXPECT_LE(points.size(), 4u * 101);
    for (int column = 1; column < 100; ++column) {
        const auto at = [&](int row) {
            return std::find(points.begin(), points.end(), QPoint(column, row)) != points.end();
        };
        ASSERT_TRUE(at(Rows.High) && at(Rows.Low)) << column;
    }
}

LaneContent WithLines(std::vector<bus::Line> lines, std::vector<LaneSlot> cells = {}) {
    LaneContent content;
    bus::Trace trace;
    trace.Lines = std::move(lines);
    trace.End = 100000;
    content.SetTrace(std::move(trace));
    content.Slots = std::move(cells);
    return content;
}

TEST(LaneLayout, EachTraceShowsTheLanesItHasOneUnderTheOther) {
    using L = Lane;
    const auto shown = [](const LaneContent& content, std::array<bool, LaneCount> hidden = {}) {
        std::vector<Lane> lanes;
        for (const LaneBand& band : LayOut(LanesOf(content, hidden)).Bands) {
            lanes.push_back(band.Kind);
        }
        return lanes;
    };
    const bus::Line scl("SCL", bus::Signal::Scl);
    const bus::Line sda("SDA", bus::Signal::Sda);
    const LaneSlot slot{0, 100, 50, "A6", 1, 0};
    EXPECT_EQ(shown(LaneContentOf(Played("S 0x40 R A ~3 0x5A N P"))),
              (std::vector<Lane>{L::Data, L::Scl, L::SclMaster, L::SclSlave, L::SdaMaster,
                                 L::SdaSlave, L::SdaResult}));
    EXPECT_EQ(shown(LaneContentOf(Played("S 0x40 R A 0x5A N P"))),
              (std::vector<Lane>{L::Data, L::Scl, L::SdaMaster, L::SdaSlave, L::SdaResult}));
    // A recording: the wires alone, with its decoder's slots or without.
    EXPECT_EQ(shown(WithLines({scl, sda}, {slot})),
              (std::vector<Lane>{L::Data, L::Scl, L::SdaResult}));
    EXPECT_EQ(shown(WithLines({scl, sda})), (std::vector<Lane>{L::Scl, L::SdaResult}));
    // Nothing played yet: the usual lanes, empty.
    EXPECT_EQ(shown(LaneContent()),
              (std::vector<Lane>{L::Data, L::Scl, L::SdaMaster, L::SdaSlave, L::SdaResult}));
    EXPECT_EQ(shown(WithLines({scl, sda}, {slot}), {true}),
              (std::vector<Lane>{L::Scl, L::SdaResult}));

    // As the main window's charts stand: a name band, then the chart over its last row.
    const LaneLayout layout = LayOut(LanesOf(WithLines({scl, sda}, {slot}), {}));
    ASSERT_EQ(layout.Bands.size(), 3u);
    EXPECT_EQ(layout.Bands[0].ChartTop, 24);
    EXPECT_EQ(layout.Bands[0].HighY - layout.Bands[0].ChartTop, 9);
    EXPECT_EQ(layout.Bands[1].Top, 120);
    EXPECT_EQ(layout.Bands[1].HighY - layout.Bands[1].ChartTop, 7);
    EXPECT_EQ(layout.Bands[1].LowY, layout.Bands[1].AxisY);
    EXPECT_EQ(layout.Bands[2].Top, 216);
    EXPECT_EQ(layout.Height, 216 + 96 + 1 + 22);
}

class LanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        lanes.resize(800, 600);
        lanes.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lanes));
    }
    QImage Screen() { return lanes.viewport()->grab().toImage(); }
    // Whether any pixel of the colour lies in the box.
    static bool Holds(const QImage& image, const QRect& box, QRgb color) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (image.rect().contains(x, y) && image.pixel(x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    }
    int X(Time t) const { return static_cast<int>(lanes.XOf(t)); }

    TransactionLanes lanes;
};

// A recording's SCL and SDA at their own times, with slots from a decoder: the lanes draw
// each edge where it happened, the sides of the devices left out.
TEST_F(LanesTest, ARecordingsLinesAndSlotsShowAtTheirOwnTimes) {
    LaneContent recorded;
    bus::Trace trace;
    trace.Lines = {
        LineOf(Level::High, {{4000, Level::Low}, {9000, Level::High}, {13700, Level::Low}},
               bus::Signal::Scl),
        LineOf(Level::High, {{2000, Level::Low}, {16000, Level::High}}, bus::Signal::Sda)};
    trace.End = 30000;
    recorded.SetTrace(std::move(trace));
    recorded.Period = 10000;
    recorded.Slots = {{0, 4000, -1, "S", -1, 0}, {4000, 13700, 9000, "A6", 0, 1}};
    lanes.SetContent(recorded);
    lanes.DrawWhole();
    EXPECT_FALSE(lanes.BandOf(Lane::SdaMaster));
    EXPECT_FALSE(lanes.BandOf(Lane::SclMaster));
    const QImage screen = Screen();
    const LaneBand scl = *lanes.BandOf(Lane::Scl);
    // SCL low from 4 µs to 9 µs, high again until 13.7 µs.
    for (const auto& [t, high] :
         {std::pair{3000, true}, {6000, false}, {11000, true}, {20000, false}}) {
        EXPECT_EQ(screen.pixel(X(t), scl.HighY) == Red, high) << t;
        EXPECT_EQ(screen.pixel(X(t), scl.LowY) == Red, !high) << t;
    }
    // The edges stand at their times to the pixel, as at the usual zoom (56 pixels for
    // 10 µs).
    EXPECT_EQ(X(9000) - X(4000), 28);
    EXPECT_EQ(screen.pixel(X(9000), scl.HighY + 20), Red);
    // The slot's name written in its cell.
    const LaneBand data = *lanes.BandOf(Lane::Data);
    EXPECT_TRUE(Holds(screen, QRect(X(4000), data.ChartTop + 22, X(13700) - X(4000), 14), Green));
}

// A recording as its decoder reads it: the wires alone, the decoded slots at their times,
// and the transaction found in it as what "fit the transaction" fits.
TEST_F(LanesTest, ADecodedRecordingShowsItsTransactionAmongTheRest) {
    const bus::Timeline played = Played("S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P");
    auto recording = std::make_shared<bus::Trace>();
    recording->End = played.End + 2000000; // quiet bus after it, 2 ms
    for (const bus::Signal signal : {bus::Signal::Scl, bus::Signal::Sda}) {
        recording->Lines.push_back(*played.Lines.Find(signal));
    }
    const bus::Decoded decoded = bus::Decode(*recording);
    ASSERT_EQ(decoded.Transactions.size(), 1u);
    lanes.SetContent(LaneContentOf(recording, decoded.Transactions[0]));
    EXPECT_TRUE(lanes.Shows(Lane::Data) && lanes.Shows(Lane::Scl) && lanes.Shows(Lane::SdaResult));
    EXPECT_FALSE(lanes.Shows(Lane::SdaMaster) || lanes.Shows(Lane::SdaSlave));
    const LaneContent played_ = LaneContentOf(played);
    ASSERT_EQ(lanes.Content().Slots.size(), played_.Slots.size());
    for (std::size_t i = 0; i < played_.Slots.size(); ++i) {
        EXPECT_EQ(lanes.Content().Slots[i].Name, played_.Slots[i].Name);
        EXPECT_EQ(lanes.Content().Slots[i].Value, played_.Slots[i].Value);
    }
    // Fit the transaction: it fills the view, the quiet bus after it out of sight.
    lanes.FitTransaction();
    EXPECT_NEAR(static_cast<double>(X(decoded.Transactions[0].End)), lanes.viewport()->width() - 5,
                2);
    lanes.FitTrace();
    EXPECT_LT(X(decoded.Transactions[0].End), lanes.viewport()->width() / 2);
}

TEST_F(LanesTest, ZoomFitsTheTransactionAndPansAlongIt) {
    lanes.SetTimeline(Played(Write(200)));
    lanes.DrawWhole();
    const Time end = lanes.Content().Trace().End;
    EXPECT_EQ(lanes.PixelsPerPeriod(), SignalLanes::PixelsPerBit);
    EXPECT_GT(lanes.horizontalScrollBar()->maximum(), 0);

    lanes.FitTransaction();
    EXPECT_EQ(lanes.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(X(end), lanes.viewport()->width());

    // The keys, from the usual zoom, by steps of one and a half.
    lanes.setFocus();
    QTest::keyClick(&lanes, Qt::Key_0);
    EXPECT_EQ(lanes.PixelsPerPeriod(), SignalLanes::PixelsPerBit);
    QTest::keyClick(&lanes, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(lanes.PixelsPerPeriod(), SignalLanes::PixelsPerBit * 1.5);
    QTest::keyClick(&lanes, Qt::Key_Minus);
    QTest::keyClick(&lanes, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(lanes.PixelsPerPeriod(), SignalLanes::PixelsPerBit / 1.5);

    // Ctrl+wheel zooms about the mouse: the time under it stays under it.
    lanes.SetScrollX(5000);
    const Time under = lanes.TimeAtX(300);
    QWheelEvent in(QPointF(300, 200), lanes.viewport()->mapToGlobal(QPointF(300, 200)), {},
                   {0, 240}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lanes.viewport(), &in);
    EXPECT_DOUBLE_EQ(lanes.PixelsPerPeriod(), SignalLanes::PixelsPerBit / 1.5 * 1.5 * 1.5);
    EXPECT_NEAR(static_cast<double>(X(under)), 300, 1);

    // The wheel alone and a drag pan along the time.
    const long long before = lanes.ScrollX();
    QWheelEvent along(QPointF(300, 200), lanes.viewport()->mapToGlobal(QPointF(300, 200)), {},
                      {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lanes.viewport(), &along);
    EXPECT_GT(lanes.ScrollX(), before);
    const long long wheeled = lanes.ScrollX();
    QTest::mousePress(lanes.viewport(), Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseMove(lanes.viewport(), QPoint(300, 300));
    QTest::mouseRelease(lanes.viewport(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(lanes.ScrollX(), wheeled + 100);

    // The whole trace in the view, and back to where the bits are read.
    lanes.FitTrace();
    EXPECT_EQ(lanes.ScrollX(), 0);
    EXPECT_LE(X(end), lanes.viewport()->width());
}

// Drawn step by step as the animation runs, the lanes show what a paint of the whole shows.
TEST_F(LanesTest, DrawnStepByStepTheLanesAreDrawnWhole) {
    lanes.SetTimeline(Played("S 0x40 R A ~3 0x5A N Sr 0x21 W A 0x7E A P"));
    for (long sample = 0; sample <= lanes.Samples(); sample += 7) {
        lanes.DrawTo(sample);
        lanes.viewport()->repaint();
    }
    lanes.DrawTo(lanes.Samples());
    const QImage stepped = Screen();
    lanes.SetLabelsOnceClockRises(false); // drawn anew
    EXPECT_EQ(Screen(), stepped);
}

TEST_F(LanesTest, TheViewFollowsTheDrawingUnlessScrolledAway) {
    lanes.SetTimeline(Played(Write(20)));
    const int view = lanes.viewport()->width();
    const auto headInView = [&] {
        const long long head = lanes.XOf(lanes.DrawnTime());
        return head >= 0 && head <= view;
    };
    for (long sample = 0; sample < 2000; sample += 10) {
        lanes.DrawTo(sample);
        ASSERT_TRUE(headInView()) << sample;
    }
    EXPECT_GT(lanes.ScrollX(), 0);
    // Back to the start by the scroll bar: the view stays there while the drawing goes on.
    lanes.horizontalScrollBar()->setValue(0);
    EXPECT_FALSE(lanes.Following());
    lanes.DrawTo(3000);
    EXPECT_EQ(lanes.ScrollX(), 0);
    // Back where the drawing is: it is followed again.
    lanes.SetScrollX(lanes.XOf(lanes.DrawnTime()) + lanes.ScrollX() - view / 2);
    EXPECT_TRUE(lanes.Following());
    lanes.DrawTo(4000);
    EXPECT_TRUE(headInView());
}

TEST_F(LanesTest, ASlotIsFoundFromAClickAndMarked) {
    lanes.SetTimeline(Played("S 0x50 W A 0x10 A P"));
    lanes.DrawWhole();
    const auto& cells = lanes.Content().Slots;
    const int rw = 8; // S, A6…A0, then RW
    ASSERT_EQ(cells[rw].Name, "RW");
    QSignalSpy clicked(&lanes, &SignalLanes::SlotClicked);
    const int middle = (X(cells[rw].Begin) + X(cells[rw].End)) / 2;
    QTest::mouseClick(lanes.viewport(), Qt::LeftButton, {}, QPoint(middle, 300));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), rw);
    EXPECT_EQ(lanes.SlotAtX(X(cells[rw].Begin) - 2), rw - 1);
    EXPECT_EQ(lanes.SlotAtX(-500), -1);

    const LaneBand data = *lanes.BandOf(Lane::Data);
    const QPoint inCell(X(cells[rw].Begin) + 4, data.ChartTop + 70);
    EXPECT_EQ(Screen().pixel(inCell), White);
    lanes.MarkSlot(rw, clYellow);
    EXPECT_EQ(Screen().pixel(inCell), qRgb(255, 255, 0));
    EXPECT_EQ(Screen().pixel(X(cells[rw + 1].Begin) + 4, inCell.y()), White);
    lanes.ClearMarks();
    EXPECT_EQ(Screen().pixel(inCell), White);
}

// A student predicting the acknowledge must not read it before the ninth clock rises.
TEST_F(LanesTest, LabelsCanWaitUntilTheClockRises) {
    lanes.SetTimeline(Played("S 0x50 W N P"));
    lanes.SetLabelsOnceClockRises(true);
    const auto& cells = lanes.Content().Slots;
    const LaneSlot& nack = cells[cells.size() - 2];
    ASSERT_EQ(nack.Name, "NACK");
    const LaneBand data = *lanes.BandOf(Lane::Data);
    const QRect label(X(nack.Begin) + 3, data.ChartTop + 22, X(nack.End) - X(nack.Begin) - 6, 30);
    const long begun = lanes.Content().SampleAtOrAfter(nack.Begin) + 1;
    const long risen = lanes.Content().SampleAtOrAfter(nack.SclRise);
    lanes.DrawTo(begun);
    EXPECT_FALSE(Holds(Screen(), label, Green));
    lanes.DrawTo(risen);
    EXPECT_TRUE(Holds(Screen(), label, Green));
    // As soon as the slot begins, otherwise.
    lanes.SetLabelsOnceClockRises(false);
    lanes.Clear();
    lanes.DrawTo(begun);
    EXPECT_TRUE(Holds(Screen(), label, Green));
}

TEST_F(LanesTest, AHiddenLaneLeavesItsRoomToTheOthers) {
    lanes.SetTimeline(Played("S 0x50 W N P"));
    lanes.SetLaneHidden(Lane::Data, true);
    EXPECT_FALSE(lanes.BandOf(Lane::Data));
    EXPECT_EQ(lanes.BandOf(Lane::Scl)->Top, 0);
    EXPECT_EQ(lanes.LaneAtY(10), Lane::Scl);
    lanes.SetLaneHidden(Lane::Data, false);
    EXPECT_EQ(lanes.LaneAtY(10), Lane::Data);
}

// Rows that fit what they are given, each beginning where a slot ends, with its names and
// its ruler.
TEST(LanesPicture, ALongTransactionIsCutIntoRowsWhereSlotsEnd) {
    const LaneContent content = LaneContentOf(Played(Write(100)));
    const struct {
        const char* What;
        PictureRows Rows;
        int Count;  // rows expected, 0 for any
        int Widest; // the rows' widest, 0 for any
        bool AtSlotEnds = true;
    } cases[] = {
        {"as many rows as asked", {4, 0}, 4, 0},
        {"rows no wider than asked", {0, 1200}, 0, 1200},
        {"rows as wide as an A4 sheet's printable width, landscape", RowsForPage(757), 0, 1009},
        {"rows no wider than a bitmap opens at three times the size", {}, 5, 32767 / 3},
        // The STOP's slot is longer than a period: it is cut.
        {"more rows than clock periods: one period a row", {100000, 0}, 0, 2 * 5 + 56, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const LanesPicture picture(content, c.Rows);
        if (c.Count > 0) {
            EXPECT_EQ(picture.RowCount(), c.Count);
        }
        if (c.Widest > 0) {
            EXPECT_LE(picture.RowSize().width(), c.Widest);
        }
        EXPECT_EQ(picture.RowBegin(0), content.Trace().Begin);
        EXPECT_EQ(picture.RowEnd(picture.RowCount() - 1), content.DrawingEnd());
        for (int row = 1; row < picture.RowCount(); ++row) {
            EXPECT_EQ(picture.RowBegin(row), picture.RowEnd(row - 1));
            const std::size_t slot = content.FirstSlotEndingAfter(picture.RowBegin(row) - 1);
            EXPECT_TRUE(!c.AtSlotEnds || content.Slots[slot].End == picture.RowBegin(row))
                << "row " << row;
        }
    }
    // A short transaction keeps its one row, as wide as its periods.
    const LanesPicture one(LaneContentOf(Played("S 0x50 W A P")), {});
    EXPECT_EQ(one.RowCount(), 1);
    EXPECT_EQ(one.RowSize().width(), 2 * 5 + 12 * 56);

    // Each row with the lanes' names and a ruler that goes on from the row before.
    const LanesPicture three(content, {3, 0});
    QImage image(three.Size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        three.Paint(painter, 1, true);
    }
    const int rowHeight = three.RowSize().height();
    int rowsNamed = 0;
    for (int top = 0; top < image.height(); top += rowHeight) {
        bool named = false;
        for (int y = top; y < top + 20; ++y) {
            for (int x = 0; x < 80; ++x) {
                named = named || qGray(image.pixel(x, y)) < 100;
            }
        }
        rowsNamed += named;
        top += 10; // the white between two rows
    }
    EXPECT_EQ(rowsNamed, 3);
}

TEST(LanesPicture, ABitmapTooLargeIsRefusedWithItsSize) {
    const struct {
        QSize Size;
        int Scale;
        const char* Says; // empty when drawn
    } cases[] = {
        {{11000, 5000}, 1, ""},
        {{11000, 2000}, 3, "pixels de côté"},
        {{40000, 100}, 1, "40\u202F000 × 100 pixels"},
        {{10922, 20000}, 1, "plus de 64 millions"},
        {{10922, 20000}, 1, "en SVG ou en PDF"},
    };
    for (const auto& c : cases) {
        const QString refusal = BitmapRefusal(c.Size, c.Scale);
        EXPECT_EQ(refusal.isEmpty(), c.Says[0] == '\0') << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Says))) << refusal.toStdString();
    }
}

// 1,000 bytes played, drawn whole and looked at from end to end at several zooms: the view
// holds no more than its screenful (once, 400 bytes took 1.1 GB). Its signals and its
// pictures save as vector files; a bitmap of it would be too large even at the window's size.
TEST(LongTransaction, AThousandBytesCostTheViewNoMemoryAndSave) {
    const bus::Sequence transaction = bus::ParseTransaction(Write(1000)).Transaction;
    const bus::Timeline played = bus::Play(transaction, bus::Speed::Standard);
    TransactionLanes lanes;
    lanes.resize(1100, 700);
    lanes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lanes));
    lanes.SetTimeline(played);
    lanes.viewport()->repaint();
    const long loaded = ResidentBytes();
    lanes.DrawWhole();
    for (const double zoom : {56.0, 20.0, 2.0, 56.0 * 8}) {
        lanes.SetPixelsPerPeriod(zoom, 0);
        const long long widest = lanes.horizontalScrollBar()->maximum();
        for (long long x = 0; x <= widest; x += std::max(widest / 40, 1LL)) {
            lanes.SetScrollX(x);
            lanes.viewport()->repaint();
        }
    }
    lanes.FitTrace();
    lanes.viewport()->repaint();
    const long viewed = ResidentBytes();
    std::printf("resident size: %.1f MB with the transaction loaded, %.1f MB once viewed\n",
                loaded / 1048576.0, viewed / 1048576.0);
#ifndef TRAMELINE_SANITIZED
    // A few screenfuls and the allocator's noise; a picture of the lanes' width would be
    // gigabytes.
    EXPECT_LT(viewed - loaded, 24L * 1048576);
#endif

    const auto diagram = TransactionDiagramOf(transaction, bus::Speed::Standard);
    EXPECT_FALSE(diagram->BitmapRefusal(1).isEmpty());
    const auto twoHundred =
        TransactionDiagramOf(bus::ParseTransaction(Write(200)).Transaction, bus::Speed::Standard);
    EXPECT_TRUE(twoHundred->BitmapRefusal(1).isEmpty());
    const QByteArray vcd = DiagramFileContents(*diagram, DiagramFormat::Vcd);
    // The STOP's SDA edge, the transaction's last, is in the dump.
    const bus::Line& sda = *played.Lines.Find(bus::Signal::Sda);
    EXPECT_TRUE(vcd.contains("\n#" + QByteArray::number(sda.Edges().back().At) + "\n1\""));
    EXPECT_TRUE(QSvgRenderer(DiagramFileContents(*diagram, DiagramFormat::Svg)).isValid());
    EXPECT_TRUE(DiagramFileContents(*diagram, DiagramFormat::Pdf).startsWith("%PDF-"));
}

} // namespace
