// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A bus sequence described once, as data: what happens on the two wires, element after
// element, and who does it. Everything else (the slots and their names, who drives which
// line, the narration, the timing, the pictures and the signal files) is worked out from it.

#include <string>
#include <vector>

namespace bus {

// What a device on the bus is to the transfer; the list of drivers may grow (a second
// master, a faulty slave) without changing the elements.
enum class Role { Master, Slave };

struct Driver {
    std::string Name; // as the narration and the signal files call it
    Role Kind = Role::Master;
};

using Drivers = std::vector<Driver>;

// The usual pair: one master (index 0) and the slave it addresses (index 1).
constexpr int MasterDriver = 0;
constexpr int SlaveDriver = 1;
inline Drivers UsualDrivers() {
    return {{"maitre", Role::Master}, {"esclave", Role::Slave}};
}

enum class ElementKind {
    Idle,          // both lines released, nothing happens
    Start,         // START: SDA falls while SCL is high
    RepeatedStart, // Sr: a START without a STOP before it
    Stop,          // P: SDA rises while SCL is high
    Address,       // seven address bits and the R/W bit, sent by the master
    Byte,          // eight data bits, sent by Sender
    Acknowledge,   // the ninth bit: ACK (SDA low) or NACK (SDA released), given by Sender
    Stretch,       // the slave holds SCL low for Periods more bit periods
    // A 10-bit address takes two bytes. The first, 11110 A9 A8 and the R/W bit, is
    // acknowledged by every slave whose A9 A8 match; after a write's first byte comes the
    // second, A7 to A0, acknowledged by the one slave addressed. To read, the master
    // writes the whole address, then sends the first byte alone again with R after a
    // repeated START.
    TenBitAddress,    // the first byte of a 10-bit address, sent by the master
    TenBitAddressLow, // the second byte of a 10-bit address, A7 to A0, sent by the master
};

// The elements that address a slave (an address, or one byte of a 10-bit address).
inline bool IsAddress(ElementKind kind) {
    return kind == ElementKind::Address || kind == ElementKind::TenBitAddress ||
           kind == ElementKind::TenBitAddressLow;
}

struct Element {
    ElementKind Kind = ElementKind::Idle;
    int Value = 0;             // address (0..127; 0..1023 for 10 bits), byte (0..255)
    bool Read = false;         // address, first byte of a 10-bit address: the R/W bit
    int Sender = MasterDriver; // byte: who sends it; acknowledge: who gives it
    bool Acknowledged = true;  // acknowledge: ACK rather than NACK
    int Periods = 0;           // stretch: bit periods added to the clock's low time
};

struct Sequence {
    std::vector<Element> Elements;
    Drivers Devices = UsualDrivers();
};

inline Element Idle() {
    return {ElementKind::Idle};
}
inline Element Start() {
    return {ElementKind::Start};
}
inline Element RepeatedStart() {
    return {ElementKind::RepeatedStart};
}
inline Element Stop() {
    return {ElementKind::Stop};
}
inline Element Address(int address, bool read) {
    Element e{ElementKind::Address};
    e.Value = address;
    e.Read = read;
    return e;
}
inline Element TenBitAddress(int address, bool read) {
    Element e = Address(address, read);
    e.Kind = ElementKind::TenBitAddress;
    return e;
}
inline Element TenBitAddressLow(int address) {
    Element e = Address(address, false);
    e.Kind = ElementKind::TenBitAddressLow;
    return e;
}
inline Element Byte(int value, int sender) {
    Element e{ElementKind::Byte};
    e.Value = value;
    e.Sender = sender;
    return e;
}
inline Element Ack(int giver) {
    Element e{ElementKind::Acknowledge};
    e.Sender = giver;
    return e;
}
inline Element Nack(int giver) {
    Element e = Ack(giver);
    e.Acknowledged = false;
    return e;
}
inline Element Stretch(int periods) {
    Element e{ElementKind::Stretch};
    e.Sender = SlaveDriver;
    e.Periods = periods;
    return e;
}

} // namespace bus
