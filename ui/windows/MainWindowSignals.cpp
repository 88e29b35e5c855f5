// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/MainWindowSignals.h"

#include "bus/Timeline.h"
#include "common/Texts.h"
#include "engine/CommandSequences.h"
#include "export/SequenceSignals.h"

#include <algorithm>
#include <cstdio>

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

DescribedBits Field(const BusState& state, const char* name, int first, int count) {
    DescribedBits out{name, {}, {}};
    unsigned value = 0;
    bool bits = true;
    for (int i = first; i < first + count; ++i) {
        const int digit = state.Bits[i];
        bits = bits && (digit == 0 || digit == 1);
        out.Binary += digit >= 0 && digit <= 9 ? static_cast<char>('0' + digit) : '?';
        value = value * 2 + (digit != 0);
    }
    if (bits) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", value);
        out.Hex = hex;
    }
    return out;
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

SequenceDescription DescribeRun(const BusState& state) {
    SequenceDescription out;
    out.Program = ProgramName();
    switch (state.Mode) {
    case ModeIdle:
        out.Command = "Bus au repos";
        break;
    case ModeStart:
        out.Command = "Prise de ligne";
        break;
    case ModeByte:
        out.Command = "Envoyer octet";
        out.Bits = {Field(state, "octet", 0, 8)};
        break;
    case ModeAddress:
        out.Command = state.Bits[7] ? "Envoyer adresse (Lecture)" : "Envoyer adresse (Ecriture)";
        out.Bits = {Field(state, "adresse", 0, 7)};
        break;
    case ModeWrite:
    case ModeRead:
        out.Command = state.Mode == ModeWrite ? "Ecrire donnée" : "Lire donnée";
        out.Bits = {Field(state, "adresse", 0, 7), Field(state, "donnée", 9, 8)};
        break;
    }
    return out;
}
