// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SequenceSignals.h"

#include "bus/Narration.h"
#include "bus/Notation.h"

namespace {

SignalLine LineOf(const bus::Wire& wire) {
    SignalLine line;
    for (const bus::Change& change : wire) {
        const Level to = change.Low ? Level::Low : Level::High;
        if (line.Changes.empty() ? to == Level::Low : line.Changes.back().To != to) {
            line.Changes.push_back({change.Time, to});
        }
    }
    return line;
}

} // namespace

BusSignals SignalsOf(const bus::Timeline& timeline, const std::string& laneName) {
    BusSignals out;
    out.BitTime = timeline.Timing.Period();
    out.Frequency = bus::SpeedFrequency(timeline.BusSpeed);
    out.Duration = timeline.End;
    const auto driver = [&](const std::vector<bus::Wire>& wires, int index) {
        return index < static_cast<int>(wires.size()) ? LineOf(wires[index]) : SignalLine{};
    };
    out.SclMaster = driver(timeline.SclDrive, bus::MasterDriver);
    out.SclSlave = driver(timeline.SclDrive, bus::SlaveDriver);
    out.SdaMaster = driver(timeline.SdaDrive, bus::MasterDriver);
    out.SdaSlave = driver(timeline.SdaDrive, bus::SlaveDriver);
    out.Scl = LineOf(timeline.Scl);
    out.Sda = LineOf(timeline.Sda);
    out.LaneName = laneName;
    for (std::size_t i = 0; i < timeline.Slots.size(); ++i) {
        const bus::Slot& slot = timeline.Slots[i];
        if (slot.Kind == bus::SlotKind::Idle) {
            continue;
        }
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
