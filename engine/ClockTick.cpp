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
const char* const StopText = "Fin de transmission - BUS au repos";

std::string BitText(char kind, int number, const char* by) {
    return std::string("Ecriture de ") + kind + std::to_string(number) + by;
}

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
        host_.SetTimerEnabled(Timer::Clock, false);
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
            SingleFrameNarration(plotX);
        }
        SingleFrameMasterLevel(plotX);
    }
    StopAndAfter();
    if (s.BitCount > 0) {
        // The slave only pulls SDA low in the acknowledge slot.
        Plot(Chart::SdaSlave, plotX, s.BitIndex == 9 ? 0 : s.HighLevel);
    }
    ClockGenerator();
    // A frame ends one slot after its acknowledge; a START alone, half a slot in.
    const int slotsToEnd = s.BitCount + (s.BitCount > 0 ? 1 : 0);
    if (s.Tick > schedule::HalfPeriod(s.BitPeriod) + slotsToEnd * s.BitPeriod) {
        EndOfRun();
        host_.ProcessPendingEvents();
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
            TwoFrameNarration(plotX);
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
    if (state_.Tick == schedule::FirstSlot(state_.BitPeriod) - 1 && host_.IsStepByStep()) {
        host_.SetTimerEnabled(Timer::Clock, false);
    }
}

bool Chronogram::EnterSlot() {
    BusState& s = state_;
    s.BitIndex = schedule::SlotIndex(s.Tick, s.BitPeriod);
    const bool slotEnd = schedule::SlotSample(s.Tick, s.BitPeriod) == s.BitPeriod - 1;
    if (slotEnd && host_.IsStepByStep()) {
        host_.SetTimerEnabled(Timer::Clock, false);
    }
    return slotEnd;
}

void Chronogram::SingleFrameNarration(int plotX) {
    BusState& s = state_;
    const auto slotMiddle = [&] {
        return schedule::AnnotationX(plotX, s.BitPeriod, host_.Geometry(Chart::SdaSlave));
    };
    if (s.Mode == ModeAddress && s.BitIndex == 7) {
        s.RwX = slotMiddle();
    }
    if (s.Mode == ModeAddress && s.BitIndex == 8) {
        host_.ShowLineState(RwText);
        LabelRw();
    }
    if (s.Mode == ModeByte && s.BitIndex <= 8) {
        host_.ShowLineState(BitText('D', 8 - s.BitIndex, ByMaster));
    }
    if (s.Mode == ModeAddress && s.BitIndex <= 7) {
        host_.ShowLineState(BitText('A', 7 - s.BitIndex, ByMaster));
    }
    if (s.BitIndex == 8) {
        s.AckX = slotMiddle();
    }
    if (s.BitIndex == 9) {
        host_.ShowLineState(AckText);
        LabelAck();
    }
}

void Chronogram::TwoFrameNarration(int plotX) {
    BusState& s = state_;
    const auto slotMiddle = [&] {
        return schedule::AnnotationX(plotX, s.BitPeriod, host_.Geometry(Chart::SdaSlave));
    };
    if (s.BitIndex == 7) {
        s.RwX = slotMiddle();
    }
    if (s.BitIndex == 8) {
        host_.ShowLineState(RwText);
        s.AckX = slotMiddle();
        LabelRw();
    }
    if (s.BitIndex <= 7) {
        host_.ShowLineState(BitText('A', 7 - s.BitIndex, ByMaster));
    }
    if (s.BitIndex == 9) {
        host_.ShowLineState(AckText);
        LabelAck();
    }
    if (s.BitIndex >= 10 && s.BitIndex <= 17) {
        if (s.Mode == ModeWrite) {
            host_.ShowLineState(BitText('D', 17 - s.BitIndex, ByMaster));
        } else if (s.Mode == ModeRead) {
            host_.ShowLineState(BitText('D', 17 - s.BitIndex, BySlave));
        }
    }
    if (s.BitIndex == 17) {
        s.Ack2X = slotMiddle();
    }
    if (s.BitIndex == 18) {
        host_.ShowLineState(AckText);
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
        PlotResult(plotX, s.BitIndex == 9 ? 0 : s.HighLevel);
    }
}

bool Chronogram::InReadDataSlot() const {
    return state_.Mode == ModeRead && state_.BitIndex >= 10 && state_.BitIndex <= 17;
}

void Chronogram::TwoFrameMasterSide(int plotX) {
    const BusState& s = state_;
    const int bit = s.Bits[s.BitIndex - 1];
    const bool readData = InReadDataSlot();
    const bool acknowledge = s.BitIndex == 9 || s.BitIndex == 18;
    // In a read data slot the master leaves SDA high and the slave side draws SDAR.
    if (bit == 0) {
        Plot(Chart::SdaMaster, plotX, readData ? s.HighLevel : 0);
        if (!readData) {
            PlotResult(plotX, 0);
        }
    } else if (bit == 1) {
        Plot(Chart::SdaMaster, plotX, s.HighLevel);
        if (!readData) {
            PlotResult(plotX, acknowledge ? 0 : s.HighLevel);
        }
    }
}

void Chronogram::TwoFrameSlaveSide(int plotX) {
    const BusState& s = state_;
    int level = s.HighLevel;
    if (s.BitIndex == 9 || s.BitIndex == 18) {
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
        if (host_.IsShown(Chart::SdaMaster)) {
            host_.ShowLineState(StopText);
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
