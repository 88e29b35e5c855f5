// SPDX-License-Identifier: GPL-3.0-or-later
// The "ACK" and "RW" labels written over the acknowledge and read/write slots of the SDA
// charts. They are not chart data: a repaint erases them and the one-shot redraw timer
// writes them again.
#include "common/Round.h"
#include "engine/Chronogram.h"

#include <algorithm>

namespace {

bool TwoFrames(const BusState& s) {
    return s.BitCount > 10;
}

TextStyle LabelStyle(const BusState& s) {
    return {"Arial", TwoFrames(s) ? 10 : 12, clBlue, true};
}

// Offsets that centre the word over the slot's middle. "NACK", a letter wider, stands
// further left so as to end inside its slot, clear of the edge that may follow it.
int AckOffset(const BusState& s, const std::string& word) {
    if (word == "NACK") {
        return TwoFrames(s) ? 20 : 24;
    }
    return TwoFrames(s) ? 8 : 12;
}
int RwOffset(const BusState& s) {
    return TwoFrames(s) ? 6 : 12;
}

// The second acknowledge's label is written from slot 16 on, as soon as the run is past
// the first frame's labels, at the position that slot 17 leaves.
constexpr int SecondAckLabelAfter = 15;

int LabelY(const ChartGeometry& g) {
    return Round(static_cast<long double>(g.Height) / 2);
}

} // namespace

void Chronogram::WriteAck(Chart chart, bool first, bool second) {
    if (!charts_.IsShown(chart)) {
        return;
    }
    const BusState& s = state_;
    const TextStyle style = LabelStyle(s);
    const int y = LabelY(charts_.Geometry(chart));
    const auto write = [&](int x, const std::string& word) {
        if (!word.empty()) {
            charts_.WriteText(chart, x - AckOffset(s, word), y, word, style);
        }
    };
    if (first) {
        write(s.AckX, AckWord(chart, 1));
    }
    if (second && s.BitIndex > SecondAckLabelAfter) {
        write(s.Ack2X, AckWord(chart, 2));
    }
}

std::string Chronogram::AckWord(Chart chart, int n) const {
    int seen = 0;
    for (const bus::Slot& slot : slots_) {
        const bool nack = slot.Kind == bus::SlotKind::Nack;
        if ((nack || slot.Kind == bus::SlotKind::Ack) && ++seen == n) {
            return !nack ? "ACK" : chart == Chart::SdaMaster ? "NACK" : "";
        }
    }
    return "ACK";
}

void Chronogram::WriteRw(Chart chart) {
    if (!charts_.IsShown(chart)) {
        return;
    }
    const BusState& s = state_;
    charts_.WriteText(chart, s.RwX - RwOffset(s), LabelY(charts_.Geometry(chart)), "RW",
                      LabelStyle(s));
}

void Chronogram::ShowMasterAck() {
    WriteAck(Chart::SdaMaster, true, true);
}

void Chronogram::ShowSlaveAck() {
    WriteAck(Chart::SdaSlave, true, true);
}

void Chronogram::ShowMasterRw() {
    WriteRw(Chart::SdaMaster);
}

void Chronogram::ShowSlaveRw() {
    WriteRw(Chart::SdaSlave);
}

void Chronogram::LabelRw() {
    rwWritten_ = true;
    ShowMasterRw();
    ShowSlaveRw();
}

void Chronogram::LabelAck() {
    ackWritten_ = true;
    // The acknowledge of slot 18 writes the second label as well.
    if (state_.BitIndex > SecondAckLabelAfter) {
        ack2Written_ = true;
    }
    ShowMasterAck();
    ShowSlaveAck();
}

void Chronogram::RedrawAnnotations() {
    const BusState& s = state_;
    // Positions the current run has not recomputed yet belong to an earlier run.
    if (s.BitCount > 0) {
        WriteAck(Chart::SdaSlave, ackWritten_, ack2Written_);
        WriteAck(Chart::SdaMaster, ackWritten_, ack2Written_);
    }
    const bool hasRw = std::any_of(slots_.begin(), slots_.end(), [](const bus::Slot& slot) {
        return slot.Kind == bus::SlotKind::ReadWrite;
    });
    if (hasRw && rwWritten_) {
        WriteRw(Chart::SdaMaster);
        WriteRw(Chart::SdaSlave);
    }
    controls_.SetTimerEnabled(Timer::Annotations, false);
}
