// SPDX-License-Identifier: GPL-3.0-or-later
// The clock tick: one sample of SCL, SDAM, SDAE and SDAR per call, with the narration of
// each completed slot, the step points and the end of the run.
#include "engine/Chronogram.h"
#include "engine/Schedule.h"

#include <string>

namespace {

const char* const RwText = "Ecriture du bit RW par le maitre";
const char* const AckText =
    "Ecriture du bit ACK par le maitre, mise à zéro du bit ACK par l'esclave";
// The master does not acknowledge the last byte it reads: it leaves SDA high, and the STOP
// follows.
const char* const NackText =
    "Ecriture du bit NACK par le maitre, SDA laissée à 1 : fin de la lecture";
const char* const StopText = "Fin de transmission - BUS au repos";

const char* const ByMaster = " par le maitre";
const char* const BySlave = " par l'esclave";

} // namespace

void Chronogram::BusIdleTick() {
    const BusState& s = state_;
    if (s.Tick <= schedule::StartEdge(s.BitPeriod)) {
        Plot(Chart::Scl, s.Tick, s.HighLevel);
        Plot(Chart::SdaMaster, s.Tick, s.HighLevel);
    } else {
        runGoingOn_ = false;
        controls_.SetTimerEnabled(Timer::Clock, false);
    }
}

void Chronogram::SingleFrameTick() {
    if (state_.BitCount < 0) {
        BusIdleTick();
        return;
    }
    const BusState& s = state_;
    const int plotX = schedule::PlotX(s.Tick, s.BitPeriod, s.BitCount);
    StartPhase();
    StepPointBeforeFirstSlot();
    if (s.Tick >= schedule::FirstSlot(s.BitPeriod) &&
        s.Tick < schedule::StopTick(s.BitPeriod, s.BitCount)) {
        if (EnterSlot()) {
            Narration(plotX);
        }
        SingleFrameMasterLevel(plotX);
    }
    StopAndAfter();
    if (s.BitCount > 0) {
        // The slave only pulls SDA low in the acknowledge slot.
        Plot(Chart::SdaSlave, plotX, IsAcknowledged(s.BitIndex) ? 0 : s.HighLevel);
    }
    ClockGenerator();
    // A frame ends one slot after its acknowledge; a START alone, half a slot in.
    const int slotsToEnd = s.BitCount + (s.BitCount > 0 ? 1 : 0);
    if (s.Tick > schedule::HalfPeriod(s.BitPeriod) + slotsToEnd * s.BitPeriod) {
        EndOfRun();
        controls_.ProcessPendingEvents();
    }
}

void Chronogram::TwoFrameTick() {
    const BusState& s = state_;
    const int plotX = schedule::PlotX(s.Tick, s.BitPeriod, s.BitCount);
    StartPhase();
    StepPointBeforeFirstSlot();
    if (s.Tick >= schedule::FirstSlot(s.BitPeriod) &&
        s.Tick < schedule::StopTick(s.BitPeriod, s.BitCount)) {
        if (EnterSlot()) {
            Narration(plotX);
        }
        TwoFrameMasterSide(plotX);
    }
    StopAndAfter();
    TwoFrameSlaveSide(plotX);
    ClockGenerator();
    if (s.Tick >= schedule::ClockEnd(s.BitPeriod, s.BitCount)) {
        EndOfRun();
    }
}

void Chronogram::StartPhase() {
    const BusState& s = state_;
    const int startEdge = schedule::StartEdge(s.BitPeriod);
    if (s.Tick <= startEdge) {
        Plot(Chart::SdaMaster, s.Tick, s.HighLevel);
        PlotResult(s.Tick, s.HighLevel);
    }
    // SDA falls while SCL is still high: the START condition.
    if (s.Tick == startEdge) {
        Plot(Chart::SdaMaster, s.Tick, 0);
        PlotResult(s.Tick, 0);
    }
    if (s.Tick > startEdge && s.Tick < schedule::FirstSlot(s.BitPeriod)) {
        Plot(Chart::SdaMaster, s.Tick, 0);
        PlotResult(s.Tick, 0);
    }
}

void Chronogram::StepPointBeforeFirstSlot() {
    if (state_.Tick == schedule::FirstSlot(state_.BitPeriod) - 1 && controls_.IsStepByStep()) {
        controls_.SetTimerEnabled(Timer::Clock, false);
    }
}

bool Chronogram::EnterSlot() {
    BusState& s = state_;
    s.BitIndex = schedule::SlotIndex(s.Tick, s.BitPeriod);
    const bool slotEnd = schedule::SlotSample(s.Tick, s.BitPeriod) == s.BitPeriod - 1;
    if (slotEnd && controls_.IsStepByStep()) {
        controls_.SetTimerEnabled(Timer::Clock, false);
    }
    return slotEnd;
}

void Chronogram::Narration(int plotX) {
    BusState& s = state_;
    const auto slotMiddle = [&] {
        return schedule::AnnotationX(plotX, s.BitPeriod, charts_.Geometry(Chart::SdaSlave));
    };
    const bus::SlotKind kind = KindOfSlot(s.BitIndex);
    const bus::SlotKind next = KindOfSlot(s.BitIndex + 1);
    if (next == bus::SlotKind::ReadWrite) {
        s.RwX = slotMiddle();
    }
    if (kind == bus::SlotKind::ReadWrite) {
        controls_.ShowLineState(RwText);
        LabelRw();
    }
    if (kind == bus::SlotKind::AddressBit || kind == bus::SlotKind::DataBit) {
        const bus::Slot& slot = slots_[s.BitIndex - 1];
        controls_.ShowLineState("Ecriture de " + slot.Name +
                                (slot.Sender == bus::SlaveDriver ? BySlave : ByMaster));
    }
    if (IsAcknowledgeSlot(s.BitIndex + 1)) {
        // The label of the first acknowledge, or of the second.
        (AcknowledgesUpTo(s.BitIndex) == 0 ? s.AckX : s.Ack2X) = slotMiddle();
    }
    if (IsAcknowledgeSlot(s.BitIndex)) {
        controls_.ShowLineState(kind == bus::SlotKind::Ack ? AckText : NackText);
        LabelAck();
    }
}

void Chronogram::SingleFrameMasterLevel(int plotX) {
    const BusState& s = state_;
    const int bit = s.Bits[s.BitIndex - 1];
    if (bit == 0) {
        Plot(Chart::SdaMaster, plotX, 0);
        PlotResult(plotX, 0);
    } else if (bit == 1) {
        // The master releases SDA in the acknowledge slot; the slave holds it low.
        Plot(Chart::SdaMaster, plotX, s.HighLevel);
        PlotResult(plotX, IsAcknowledged(s.BitIndex) ? 0 : s.HighLevel);
    }
}

bool Chronogram::InReadDataSlot() const {
    return KindOfSlot(state_.BitIndex) == bus::SlotKind::DataBit &&
           slots_[state_.BitIndex - 1].Sender == bus::SlaveDriver;
}

void Chronogram::TwoFrameMasterSide(int plotX) {
    const BusState& s = state_;
    const int bit = s.Bits[s.BitIndex - 1];
    const bool readData = InReadDataSlot();
    const bool acknowledged = IsAcknowledged(s.BitIndex);
    // In a read data slot the master leaves SDA high and the slave side draws SDAR.
    if (bit == 0) {
        Plot(Chart::SdaMaster, plotX, readData ? s.HighLevel : 0);
        if (!readData) {
            PlotResult(plotX, 0);
        }
    } else if (bit == 1) {
        Plot(Chart::SdaMaster, plotX, s.HighLevel);
        if (!readData) {
            PlotResult(plotX, acknowledged ? 0 : s.HighLevel);
        }
    }
}

void Chronogram::TwoFrameSlaveSide(int plotX) {
    const BusState& s = state_;
    // The slave pulls SDA low for its acknowledges, and lets it go for the master's NACK.
    int level = s.HighLevel;
    if (IsAcknowledged(s.BitIndex)) {
        level = 0;
    }
    const bool readData = InReadDataSlot();
    if (readData) {
        level = s.Bits[s.BitIndex - 1] == 0 ? 0 : s.HighLevel;
    }
    Plot(Chart::SdaSlave, plotX, level);
    if (readData) {
        Plot(Chart::SdaResult, plotX, level);
    }
}

void Chronogram::StopAndAfter() {
    const BusState& s = state_;
    const int stopTick = schedule::StopTick(s.BitPeriod, s.BitCount);
    // SDA rises while SCL is high: the STOP condition, one unit left as a slot edge.
    if (s.Tick == stopTick) {
        if (charts_.IsShown(Chart::SdaMaster)) {
            controls_.ShowLineState(StopText);
            Plot(Chart::SdaMaster, s.Tick - 1, s.HighLevel);
        }
        PlotResult(s.Tick - 1, s.HighLevel);
    }
    if (s.Tick > stopTick) {
        Plot(Chart::SdaMaster, s.Tick, s.HighLevel);
        PlotResult(s.Tick, s.HighLevel);
    }
}

void Chronogram::ClockGenerator() {
    BusState& s = state_;
    const int half = schedule::HalfPeriod(s.BitPeriod);
    if (s.Tick <= half) {
        Plot(Chart::Scl, s.Tick, s.HighLevel);
    }
    const bool toggle = s.Tick % half == 1;
    if (toggle) {
        s.SclHigh = s.SclHigh ? 0 : 1;
    }
    if (s.Tick > half && s.Tick < schedule::ClockEnd(s.BitPeriod, s.BitCount)) {
        // Both levels at the same x: every toggle is a vertical edge.
        if (toggle) {
            Plot(Chart::Scl, s.Tick, s.SclHigh ? 0 : s.HighLevel);
        }
        if (s.BitCount != 0) {
            Plot(Chart::Scl, s.Tick, s.SclHigh ? s.HighLevel : 0);
        }
    }
}
