// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SequenceSignals.h"

#include "bus/Narration.h"
#include "bus/Notation.h"

// Converts a played timeline into plain levels and named cells, and a transaction into words.
// SignalsOf copies the lines on the wires and those of each driver, then makes the lane's cells
// from the slots. DescribeTransaction needs no timeline: it walks the transaction's elements in
// order, and the speed only goes into the command's text.
BusSignals SignalsOf(const bus::Timeline& timeline, const std::string& laneName) {
    BusSignals out;
    out.BitTime = timeline.Timing.Period();
    out.Frequency = bus::SpeedFrequency(timeline.BusSpeed);
    out.Duration = timeline.End;
    // A line the timeline lacks is released throughout.
    const auto line = [&](bus::Signal signal, int driver) {
        const bus::Line* found = timeline.Lines.Find(signal, driver);
        return found != nullptr ? *found : bus::Line();
    };
    out.Scl = line(bus::Signal::Scl, bus::OnTheWires);
    out.Sda = line(bus::Signal::Sda, bus::OnTheWires);
    out.SclMaster = line(bus::Signal::Scl, bus::MasterDriver);
    out.SclSlave = line(bus::Signal::Scl, bus::SlaveDriver);
    out.SdaMaster = line(bus::Signal::Sda, bus::MasterDriver);
    out.SdaSlave = line(bus::Signal::Sda, bus::SlaveDriver);
    out.LaneName = laneName;
    for (std::size_t i = 0; i < timeline.Slots.size(); ++i) {
        const bus::Slot& slot = timeline.Slots[i];
        // Idle slots make no cell, so a cell's index in Lane can be lower than its slot's. Times
        // is read with the slot's index and must have an entry for each slot drawn.
        if (slot.Kind == bus::SlotKind::Idle) {
            continue;
        }
        // Acknowledges are ruled out by name as well, because a value of -1 makes the WaveJSON
        // writer label the cell with its name alone, where a data bit reads "D7=1".
        const bool showsValue = bus::IsBitSlot(slot.Kind) && slot.Kind != bus::SlotKind::Ack &&
                                slot.Kind != bus::SlotKind::Nack;
        out.Lane.push_back({timeline.Times[i].Begin, timeline.Times[i].End, slot.Name,
                            showsValue ? slot.Value : -1});
    }
    return out;
}

SequenceDescription DescribeTransaction(const bus::Sequence& transaction, bus::Speed speed) {
    SequenceDescription out;
    out.Program = ProgramName();
    out.Command = "Transaction " + bus::TransactionText(transaction) + " (bus " +
                  bus::SpeedFrenchName(speed) + ")";
    // Elements that match no branch add no field, so a transaction without addresses or bytes
    // leaves Bits empty.
    for (const bus::Element& e : transaction.Elements) {
        if (e.Kind == bus::ElementKind::Address) {
            out.Bits.push_back({"adresse", bus::Binary(e.Value, 7), bus::Hex(e.Value)});
        } else if (e.Kind == bus::ElementKind::TenBitAddress) {
            // Once, with its ten bits: its second byte only carries the rest of them.
            out.Bits.push_back({"adresse", bus::Binary(e.Value, 10), bus::Hex(e.Value, 3)});
        } else if (e.Kind == bus::ElementKind::Byte) {
            out.Bits.push_back({"octet", bus::Binary(e.Value, 8), bus::Hex(e.Value)});
        }
    }
    return out;
}
