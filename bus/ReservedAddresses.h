// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 7-bit addresses that the bus keeps for its own uses (UM10204's table of reserved
// addresses): no slave may take them as its own.

namespace bus {

enum class ReservedUse {
    None,                // an ordinary slave address
    GeneralCall,         // 0000000 W: every slave that supports it listens
    StartByte,           // 0000000 R: wakes slaves that watch SDA slowly; nobody answers
    Cbus,                // 0000001: CBUS receivers
    OtherBusFormat,      // 0000010: a different bus format
    Future,              // 0000011: kept for future purposes
    HighSpeedMasterCode, // 00001xx: the high-speed mode's master codes; nobody answers
    TenBitAddressing,    // 11110xx: the first byte of a 10-bit address
    DeviceId,            // 11111xx: reading a device's identification (Device ID)
};

inline ReservedUse ReservedUseOf(int address, bool read) {
    if (address == 0) {
        return read ? ReservedUse::StartByte : ReservedUse::GeneralCall;
    }
    if (address == 1) {
        return ReservedUse::Cbus;
    }
    if (address == 2) {
        return ReservedUse::OtherBusFormat;
    }
    if (address == 3) {
        return ReservedUse::Future;
    }
    if ((address & 0x7C) == 0x04) {
        return ReservedUse::HighSpeedMasterCode;
    }
    if ((address & 0x7C) == 0x78) {
        return ReservedUse::TenBitAddressing;
    }
    if ((address & 0x7C) == 0x7C) {
        return ReservedUse::DeviceId;
    }
    return ReservedUse::None;
}

} // namespace bus
