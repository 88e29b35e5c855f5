// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Color.h"

#include <array>
#include <cstdint>
#include <string>

// Kind of bus sequence of the current or last run; each pairs with one BitCount.
enum TMode : std::uint8_t {
    ModeIdle = 0,    // "Bus au repos", BitCount -1
    ModeStart = 1,   // "Prise de ligne", BitCount 0
    ModeByte = 2,    // "Envoyer octet", BitCount 9
    ModeAddress = 3, // "Envoyer adresse", BitCount 9
    ModeWrite = 4,   // "Ecrire donnée", BitCount 18
    ModeRead = 5,    // "Lire donnée", BitCount 18
};

// The whole state of one simulation, shared by the clock tick, the annotations, the data
// lane and the handlers of the window that runs it. Whoever runs a simulation owns one: the
// main window its own (its public member State), which its Chronogram works on by reference;
// the benchmarks and the tests each run one of their own.
struct BusState {
    static constexpr int BitSlots = 32;

    TMode Mode = ModeIdle;
    // Whole bit slots of the sequence: -1 bus idle, 0 START alone, 9 one frame, 18 two.
    std::int32_t BitCount = -1;
    // Number of the sample that the next clock tick draws.
    std::int32_t Tick = 0;
    // 1-based slot holding Tick; 0 before slot 1; keeps the last slot reached afterwards.
    std::int32_t BitIndex = 0;
    // Samples per bit on the signal charts and per cell on the data lane.
    std::int32_t BitPeriod = 40;
    std::int32_t DataBitPeriod = 40;
    // y of a logic 1 (a logic 0 is y = 0).
    std::int32_t HighLevel = 90;
    // Entry k - 1 is the level the master puts on SDA in slot k.
    std::array<std::int32_t, BitSlots> Bits{};
    // Pixel x, from the left edge of the plot area, of the middle of slot 8 (R/W),
    // slot 9 (first acknowledge) and slot 18 (second acknowledge).
    std::int32_t RwX = 0;
    std::int32_t AckX = 0;
    std::int32_t Ack2X = 0;
    // Level of SCL after its latest toggle.
    std::uint8_t SclHigh = 0;
    // Text of a binary entry field just before the key being pressed in it takes effect.
    std::string PreviousEntryText;

    TColor DataLaneColor = clGreen;
    TColor SclColor = clRed;
    TColor SdaMasterColor = clBlue;
    TColor SdaSlaveColor = clBlue;
    TColor SdaResultColor = clBlack;
};
