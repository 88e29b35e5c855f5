// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RunSignals.h"

#include "bus/Timeline.h"
#include "common/Texts.h"
#include "engine/CommandSequences.h"
#include "export/SequenceSignals.h"

#include <algorithm>

namespace {

// The sequence cut short at end: nothing changes from there on.
void EndAt(BusSignals& bus, long long end) {
    for (SignalLine* line :
         {&bus.Scl, &bus.Sda, &bus.SclMaster, &bus.SclSlave, &bus.SdaMaster, &bus.SdaSlave}) {
        auto& changes = line->Changes;
        changes.erase(std::remove_if(changes.begin(), changes.end(),
                                     [end](const LevelChange& c) { return c.Time >= end; }),
                      changes.end());
    }
    bus.Duration = std::min(bus.Duration, end);
}

} // namespace

std::string CommandLaneName(TMode mode) {
    switch (mode) {
    case ModeByte:
        return Texts::LaneByte;
    case ModeAddress:
        return Texts::LaneAddress;
    case ModeWrite:
    case ModeRead:
        return Texts::LaneAddressAndData;
    case ModeIdle:
    case ModeStart:
        break;
    }
    return {};
}

BusSignals RunBusSignals(const BusState& state) {
    const bus::Timeline timeline =
        bus::Play(commands::SequenceOf(state.Mode, state.Bits), bus::Speed::Standard);
    const std::string laneName = CommandLaneName(state.Mode);
    BusSignals out = SignalsOf(timeline, laneName);
    // The window draws no data lane for the idle bus nor for a START alone.
    if (laneName.empty()) {
        out.Lane.clear();
    }
    // A START alone takes the line and stops there: the sequence ends with the START's hold,
    // before the master would pull SCL low for a first bit, and SCL stays high as the window
    // draws it.
    if (state.Mode == ModeStart && !timeline.Times.empty()) {
        EndAt(out, timeline.Times.front().Condition + timeline.Timing.HoldStart);
    }
    return out;
}
