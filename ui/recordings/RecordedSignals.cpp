// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordedSignals.h"

#include "bus/DeducedSides.h"
#include "bus/FrenchNumbers.h"
#include "bus/Notation.h"
#include "bus/Slots.h"
#include "capture/Wording.h"
#include "export/SequenceSignals.h"

#include <algorithm>
#include <filesystem>

namespace {

// The line from `from` on, its times counted from there. The files know no unknown level:
// there a line reads as released.
bus::Line FromSpan(const bus::Line& line, bus::Time from) {
    const auto level = [](bus::Level l) {
        return l == bus::Level::Low ? bus::Level::Low : bus::Level::High;
    };
    bus::Line out(line.Name, line.Of, line.Driver);
    out.Set(0, level(line.Initial()));
    for (const bus::Edge& e : line.Edges()) {
        // With from at 100, an edge at 130 lands at 30; one at 90 is held at 0 rather than given a
        // negative time.
        out.Set(std::max<bus::Time>(e.At - from, 0), level(e.To));
    }
    return out;
}

} // namespace

// Deduces the sides over exactly the transaction's span, then counts the six lines and the data
// lane from the same sides.Begin, which keeps them aligned with one another.
BusSignals RecordedSignals(const RecordingAnalysis& analysis, std::size_t index,
                           const std::string& laneName) {
    const bus::DecodedTransaction& t = analysis.Decoded.Transactions.at(index);
    const bus::Trace sides = bus::DeducedSides(analysis.Bus, t, t.Begin, t.End);
    const auto line = [&](bus::Signal signal, int driver) {
        // Relies on the deduced trace holding a line for each of the six signal and driver pairs
        // asked for below.
        return FromSpan(*sides.Find(signal, driver), sides.Begin);
    };
    BusSignals out;
    out.BitTime = t.UsualPeriod;
    // The frequency of the speed the transaction was judged at, while BitTime is the period usual
    // in the recording: one need not be the inverse of the other.
    out.Frequency = bus::SpeedFrequency(analysis.Judged.at(index).JudgedAt);
    out.Duration = sides.End - sides.Begin;
    out.Scl = line(bus::Signal::Scl, bus::OnTheWires);
    out.Sda = line(bus::Signal::Sda, bus::OnTheWires);
    out.SclMaster = line(bus::Signal::Scl, bus::MasterDriver);
    out.SclSlave = line(bus::Signal::Scl, bus::SlaveDriver);
    out.SdaMaster = line(bus::Signal::Sda, bus::MasterDriver);
    out.SdaSlave = line(bus::Signal::Sda, bus::SlaveDriver);
    out.LaneName = laneName;
    const std::vector<bus::Slot> slots = bus::SlotsOf(t.Transaction);
    // Names, kinds and values come from the transaction's own slots, times from the decoded ones,
    // paired by position. The loop stops at the shorter list, so a slot without a recorded time is
    // left out.
    for (std::size_t i = 0; i < slots.size() && i < t.Slots.size(); ++i) {
        const bus::Slot& slot = slots[i];
        // An acknowledge slot is a bit too, but its kind already says which level it had; it gets
        // -1, the mark for no value, like the slots that are not bits.
        const bool showsValue = bus::IsBitSlot(slot.Kind) && slot.Kind != bus::SlotKind::Ack &&
                                slot.Kind != bus::SlotKind::Nack;
        out.Lane.push_back({t.Slots[i].Begin - sides.Begin, t.Slots[i].End - sides.Begin, slot.Name,
                            showsValue ? slot.Value : -1});
    }
    return out;
}

SequenceDescription DescribeRecorded(const RecordingAnalysis& analysis, std::size_t index) {
    const bus::DecodedTransaction& t = analysis.Decoded.Transactions.at(index);
    SequenceDescription out =
        DescribeTransaction(t.Transaction, analysis.Judged.at(index).JudgedAt);
    const WrittenTransaction written = WrittenOf(t);
    const std::string file = std::filesystem::path(analysis.Recording.File).filename().string();
    // Replaces only the command's words; the rest of the description stays as DescribeTransaction
    // made it. When the notation cannot write the transaction, its plain text is given with the
    // reason in brackets.
    out.Command =
        "Transaction " + std::to_string(index + 1) + " de " + capture::Quoted(file) + ", à " +
        bus::InstantText(StartOf(t)) + " du début : " +
        (written.Text.empty() ? bus::TransactionText(t.Transaction) + " (" + written.Refusal + ")"
                              : written.Text) +
        " ; les lignes enregistrées, les côtés du maître et de l'esclave déduits du "
        "protocole";
    return out;
}
