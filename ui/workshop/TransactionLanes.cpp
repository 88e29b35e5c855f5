// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TransactionLanes.h"

#include "common/Texts.h"
#include "graphxy/GraphXY.h"
#include "ui/desktop/AppSetup.h"
#include "ui/output/DiagramPicture.h"
#include "ui/workshop/TimeRuler.h"

#include <QLabel>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {

// Levels in the charts' units, as in the main window: a line high at 90, low at 0; a data
// cell without a bit value (a condition, a stretch) halfway.
constexpr int High = 90;
constexpr int Low = 0;
constexpr int NoValue = 45;

// Shared by the charts' side margins, XOf and the ruler's first tick; they line up because all
// three use it.
constexpr int Margin = 5;
constexpr int LabelHeight = 25;
constexpr int DataChartHeight = 97;
constexpr int LineChartHeight = 73;
constexpr int RulerHeight = 22;
constexpr int TraceWidth = 3;
// Before the first transaction: empty lanes as wide as a short one, whole names, no times.
constexpr int EmptyPeriods = 13;

// Where the slot labels sit in the data lane: the name above the value, both between the
// lane's high and low lines.
constexpr int NameY = 22;
constexpr int ValueY = 44;

struct LaneLook {
    const char* Name;
    TColor Color;
};

const LaneLook& LookOf(TransactionLanes::Lane lane) {
    // Indexed by Lane, so the rows must keep the enum's order.
    static const LaneLook looks[TransactionLanes::LaneCount] = {
        {"Données", clGreen},
        {Texts::LaneScl, clRed},
        {"SCL Maitre", clRed},
        {Texts::LaneSclSlave, clRed},
        {Texts::LaneSdaMaster, clBlue},
        {Texts::LaneSdaSlave, clBlue},
        {Texts::LaneSdaResult, clBlack},
    };
    return looks[lane];
}

TGraphXY* MakeChart(QWidget* parent, TColor color) {
    auto* chart = new TGraphXY(parent);
    chart->SetBackColor(clWhite);
    chart->SetGridColor(clWhite);
    chart->SetEchelle(true);
    chart->SetStyleOscillo(false);
    // A horizontal division is one clock period; Layout sets as many divisions as there are
    // periods.
    chart->SetEchX(TransactionLanes::SamplesPerBit);
    chart->SetEchY(10);
    chart->SetXMin(0);
    chart->SetYMin(0);
    chart->SetNbYDiv(10);
    chart->SetMargeGauche(Margin);
    chart->SetMargeDroite(Margin);
    chart->SetMargeBasse(Margin);
    chart->SetMargeHaute(0);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = 8;
    font.Color = clWhite;
    chart->SetFont(font);
    chart->SetTraceColor(0, color);
    chart->SetTraceWidth(0, TraceWidth);
    chart->SetStyleGraphique(true);
    return chart;
}

QLabel* MakeLaneLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(WindowFont(16, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

TransactionLanes::TransactionLanes(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The labels first: where a label and a chart overlap, the chart lies on top.
    for (int lane = 0; lane < LaneCount; ++lane) {
        labels_[lane] = MakeLaneLabel(this, QString::fromUtf8(LookOf(Lane(lane)).Name));
    }
    for (int lane = 0; lane < LaneCount; ++lane) {
        charts_[lane] = MakeChart(this, LookOf(Lane(lane)).Color);
    }
    ruler_ = new TimeRuler(this);
    // An empty timeline gives the lanes their first layout. It comes last because Layout and Clear
    // reach every label, every chart and the ruler.
    SetTimeline(bus::Timeline());
}

TransactionLanes::~TransactionLanes() = default;

// Each side of SCL only where the slave stretches the clock; otherwise SCL is the master's.
bool TransactionLanes::Shows(Lane lane) const {
    return (lane != SclMaster && lane != SclSlave) || timeline_.Stretches();
}

double TransactionLanes::SampleAt(long time) const {
    // At least 1, so that a timeline without a period doesn't divide by zero. With a period of
    // 10000 ns, a time of 2500 is sample 10.
    const long period = std::max(timeline_.Timing.Period(), 1L);
    return static_cast<double>(time) * SamplesPerBit / static_cast<double>(period);
}

long TransactionLanes::TimeOf(long sample) const {
    return std::lround(static_cast<double>(sample) * timeline_.Timing.Period() / SamplesPerBit);
}

int TransactionLanes::XOf(double sample) const {
    // Sample 0 is at x 5, sample 20 at 33 and sample 40, one period on, at 61.
    return Margin + static_cast<int>(std::lround(sample * PixelsPerBit / SamplesPerBit));
}

long TransactionLanes::SlotEndSample(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(timeline_.Times.size())) {
        // A slot out of range, negative or past the last, ends with the transaction.
        return samples_;
    }
    return std::min(samples_, static_cast<long>(std::ceil(SampleAt(timeline_.Times[slot].End))));
}

// Turns the timeline into one list of levels per lane, in samples, then resizes and wipes the
// charts. Drawing reads these lists, not the wires. Nothing is drawn until DrawTo or DrawWhole is
// called.
void TransactionLanes::SetTimeline(const bus::Timeline& timeline) {
    timeline_ = timeline;
    // Rounded up, so that a last, partly filled sample is still drawn.
    samples_ = static_cast<long>(std::ceil(SampleAt(timeline_.End)));

    // Each lane's levels: released (high) at first, then every change of its wire.
    const auto fromWire = [this](const bus::Wire& wire) {
        Levels levels{{0.0, High}};
        for (const bus::Change& change : wire) {
            levels.push_back({SampleAt(change.Time), change.Low ? Low : High});
        }
        return levels;
    };
    const auto driven = [](const std::vector<bus::Wire>& wires, int driver) {
        // A driver with no wire of its own gets an empty one, which fromWire turns into a line
        // that stays high.
        return driver < static_cast<int>(wires.size()) ? wires[driver] : bus::Wire();
    };
    levels_[Scl] = fromWire(timeline_.Scl);
    levels_[SclMaster] = fromWire(driven(timeline_.SclDrive, bus::MasterDriver));
    levels_[SclSlave] = fromWire(driven(timeline_.SclDrive, bus::SlaveDriver));
    levels_[SdaMaster] = fromWire(driven(timeline_.SdaDrive, bus::MasterDriver));
    levels_[SdaSlave] = fromWire(driven(timeline_.SdaDrive, bus::SlaveDriver));
    levels_[SdaResult] = fromWire(timeline_.Sda);
    Levels& data = levels_[DataLane];
    data.clear();
    for (std::size_t i = 0; i < timeline_.Slots.size(); ++i) {
        const int value = timeline_.Slots[i].Value;
        const int level = value == 1 ? High : value == 0 ? Low : NoValue;
        // Adjacent slots at the same level share one step: values 1, 1, 0 give a step at the first
        // slot and one at the third.
        if (data.empty() || data.back().Level != level) {
            data.push_back({SampleAt(timeline_.Times[i].Begin), level});
        }
    }
    // No list may be empty: DrawSamples reads the level before the next change, which is entry 0
    // at the start.
    if (data.empty()) {
        data.push_back({0.0, NoValue});
    }
    Layout();
    Clear();
}

void TransactionLanes::Layout() {
    const bool empty = samples_ == 0;
    // Rounded up to whole periods: 41 samples take two. The width follows, here 2 * 5 + 2 * 56 =
    // 122 pixels.
    const int periods =
        empty ? EmptyPeriods
              : std::max(
                    1, static_cast<int>(std::ceil(static_cast<double>(samples_) / SamplesPerBit)));
    const int width = 2 * Margin + periods * PixelsPerBit;
    int y = 0;
    for (int lane = 0; lane < LaneCount; ++lane) {
        const bool shown = Shows(Lane(lane));
        labels_[lane]->setVisible(shown);
        charts_[lane]->setVisible(shown);
        if (!shown) {
            // A hidden lane takes no height, so the lanes below it move up.
            continue;
        }
        const int height = lane == DataLane ? DataChartHeight : LineChartHeight;
        labels_[lane]->setGeometry(0, y, width, LabelHeight);
        charts_[lane]->setGeometry(0, y + LabelHeight - 1, width, height);
        charts_[lane]->SetNbXDiv(periods);
        // Each chart overlaps its label by one pixel, and the next label overlaps the chart by
        // one. The data lane thus takes 24 + 96 = 120 pixels and a line lane 24 + 72 = 96.
        y += LabelHeight - 1 + height - 1;
    }
    ruler_->setVisible(!empty);
    ruler_->setGeometry(0, y + 1, width, RulerHeight);
    ruler_->SetScale(Margin, PixelsPerBit, periods, timeline_.Timing.Period());
    setFixedSize(width, y + 1 + RulerHeight);
}

void TransactionLanes::SetNamesAt(int x) {
    for (QLabel* label : labels_) {
        // Only the text moves inside the label; the label itself still spans the lanes' full
        // width.
        label->setContentsMargins(x, 0, 0, 0);
    }
}

void TransactionLanes::Clear() {
    for (int lane = 0; lane < LaneCount; ++lane) {
        charts_[lane]->ClearTrace(0);
        charts_[lane]->Paint();
        // Entry 0 is the starting level, so the first change to look for is entry 1.
        nextChange_[lane] = 1;
    }
    // One before the first sample, so that DrawTo begins at sample 0.
    drawn_ = -1;
    slotsLabelled_ = 0;
}

// PlotPoint serves the step-by-step drawing of DrawTo. AddPoint serves DrawWhole, which paints
// each chart once when all its points are in.
void TransactionLanes::Plot(Lane lane, double x, int level, bool immediate) {
    if (immediate) {
        charts_[lane]->PlotPoint(0, x, level);
    } else {
        charts_[lane]->AddPoint(0, x, level);
    }
}

// Every change of a lane is drawn where it happens, between the samples, so that an edge
// is upright whatever the sampling.
void TransactionLanes::DrawSamples(long from, long to, bool immediate) {
    for (long sample = from; sample <= to; ++sample) {
        for (int lane = 0; lane < LaneCount; ++lane) {
            if (!Shows(Lane(lane))) {
                continue;
            }
            const Levels& levels = levels_[lane];
            // A reference, so the position in the list is kept between calls. Samples must
            // therefore come in rising order; going back takes a Clear first.
            std::size_t& next = nextChange_[lane];
            // A loop, as several changes may fall between two samples. For a fall at 10.5, sample
            // 11 plots (10.5, 90), (10.5, 0), then (11, 0).
            while (next < levels.size() && levels[next].X <= sample) {
                Plot(Lane(lane), levels[next].X, levels[next - 1].Level, immediate);
                Plot(Lane(lane), levels[next].X, levels[next].Level, immediate);
                ++next;
            }
            Plot(Lane(lane), sample, levels[next - 1].Level, immediate);
        }
    }
}

// Adds just the samples not drawn yet. A sample already reached changes nothing, and one past the
// end stops at the end.
void TransactionLanes::DrawTo(long sample) {
    sample = std::min(sample, samples_);
    if (sample <= drawn_) {
        return;
    }
    DrawSamples(drawn_ + 1, sample, true);
    drawn_ = sample;
    // A slot is named as soon as its drawing begins.
    const int slotCount = static_cast<int>(timeline_.Slots.size());
    // The count moves past idle slots too, though they get no text, and a large step may name
    // several slots at once.
    while (slotsLabelled_ < slotCount &&
           SampleAt(timeline_.Times[slotsLabelled_].Begin) <= static_cast<double>(drawn_)) {
        WriteSlotLabels(slotsLabelled_++);
    }
}

void TransactionLanes::DrawWhole() {
    // Wipes what an animation has drawn so far and resets the change positions, so that sample 0
    // can be drawn again.
    Clear();
    DrawSamples(0, samples_, false);
    drawn_ = samples_;
    for (int lane = 0; lane < LaneCount; ++lane) {
        charts_[lane]->Paint();
    }
    // The names go on after the charts are painted, so they lie over the curve. The count ends at
    // the number of slots, leaving a later DrawTo nothing to name.
    for (slotsLabelled_ = 0; slotsLabelled_ < static_cast<int>(timeline_.Slots.size());
         ++slotsLabelled_) {
        WriteSlotLabels(slotsLabelled_);
    }
}

void TransactionLanes::WriteSlotLabels(int slot) {
    const bus::Slot& s = timeline_.Slots[slot];
    if (s.Kind == bus::SlotKind::Idle) {
        return;
    }
    const bus::SlotTime& time = timeline_.Times[slot];
    // The middle of the slot's time: with a period of 10000 ns, a slot from 10000 to 20000 runs
    // from sample 40 to 80, so its centre is sample 60, x 89.
    const int centre = XOf((SampleAt(time.Begin) + SampleAt(time.End)) / 2);
    TCanvas& canvas = charts_[DataLane]->Canvas();
    canvas.BrushColor = clWhite;
    canvas.Font.Name = QStringLiteral("Arial");
    canvas.Font.Color = clGreen;
    canvas.Font.Bold = true;
    // The size is set before the text is measured, here and for the value below, as the centring
    // needs the width in the font that is written.
    canvas.Font.Size = 10;
    const QString name = QString::fromStdString(s.Name);
    canvas.TextOut(centre - canvas.TextWidth(name) / 2, NameY, name);
    // A negative value means that the slot has none, so just its name is written.
    if (s.Value >= 0) {
        canvas.Font.Size = 12;
        const QString value = QString::number(s.Value);
        canvas.TextOut(centre - canvas.TextWidth(value) / 2, ValueY, value);
    }
}

void TransactionLanes::PaintOn(QPainter& painter, double scale, bool snap) {
    // Children come in the order they were created, labels, then charts, then the ruler, so the
    // charts cover the labels here as they do on screen.
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // isHidden rather than isVisible: in a window never shown no child is visible, yet those
        // that Layout has turned on are not hidden and must be painted.
        if (control == nullptr || control->isHidden()) {
            continue;
        }
        PaintControl(painter, *control, control->pos(), scale, snap);
    }
}
