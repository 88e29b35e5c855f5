// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Timeline.h"

#include <algorithm>
#include <utility>

namespace bus {

bool Timeline::Stretches() const {
    return std::any_of(Slots.begin(), Slots.end(),
                       [](const Slot& s) { return s.Kind == SlotKind::Stretch; });
}

int Timeline::SlotAt(Time t) const {
    // The first slot that ends after t.
    const auto holding = std::upper_bound(
        Times.begin(), Times.end(), t, [](Time time, const SlotTime& s) { return time < s.End; });
    return std::min(static_cast<int>(holding - Times.begin()), static_cast<int>(Times.size()) - 1);
}

namespace {

class Player {
public:
    Player(const Sequence& sequence, Speed speed) {
        line_.BusSpeed = speed;
        line_.Timing = TimingOf(speed);
        line_.Devices = sequence.Devices;
        line_.Slots = SlotsOf(sequence);
        for (int d = 0; d < static_cast<int>(line_.Devices.size()); ++d) {
            const std::string& who = line_.Devices[d].Name;
            sclDrive_.emplace_back("SCL " + who, Signal::Scl, d);
            sdaDrive_.emplace_back("SDA " + who, Signal::Sda, d);
            // A slot moves each side of each line twice at most.
            sclDrive_.back().Reserve(2 * line_.Slots.size());
            sdaDrive_.back().Reserve(2 * line_.Slots.size());
        }
        line_.Times.reserve(line_.Slots.size());
    }

    Timeline Play() {
        const BusTiming& timing = line_.Timing;
        Time t = 0;
        bool dataSet = false;   // the slot's SDA was set during the stretch before it
        bool stretched = false; // the slave holds SCL until the slot's rising edge
        for (std::size_t i = 0; i < line_.Slots.size(); ++i) {
            const Slot& slot = line_.Slots[i];
            SlotTime time;
            time.Begin = t;
            switch (slot.Kind) {
            case SlotKind::Idle:
                time.End = t + timing.Period();
                break;
            case SlotKind::Start:
                // From a free bus: both lines high for tBUF, then SDA falls.
                time.Condition = t + timing.BusFree;
                Drive(sdaDrive_, MasterDriver, time.Condition, true);
                time.End = time.Condition + timing.HoldStart;
                Drive(sclDrive_, MasterDriver, time.End, true);
                break;
            case SlotKind::RepeatedStart:
            case SlotKind::Stop: {
                const bool stop = slot.Kind == SlotKind::Stop;
                time.DataChange = dataSet ? -1 : t + timing.DataChange;
                if (!dataSet) {
                    SetData(slot, time.DataChange);
                }
                time.SclRise = t + timing.Low;
                ReleaseClock(time.SclRise, stretched);
                time.Condition = time.SclRise + (stop ? timing.SetupStop : timing.SetupStart);
                Drive(sdaDrive_, MasterDriver, time.Condition, !stop);
                if (stop) {
                    time.End = time.Condition + timing.BusFree;
                } else {
                    time.End = time.Condition + timing.HoldStart;
                    Drive(sclDrive_, MasterDriver, time.End, true);
                }
                break;
            }
            case SlotKind::Stretch:
                // The slave holds SCL from the fall that ends the acknowledge; the master
                // lets go after its usual low time and waits. The next slot's SDA is set
                // meanwhile, as it would be in that low time.
                Drive(sclDrive_, SlaveDriver, t, true);
                if (i + 1 < line_.Slots.size()) {
                    time.DataChange = t + timing.DataChange;
                    SetData(line_.Slots[i + 1], time.DataChange);
                }
                Drive(sclDrive_, MasterDriver, t + timing.Low, false);
                time.End = t + slot.Periods * timing.Period();
                break;
            default: // a bit slot
                if (!dataSet) {
                    time.DataChange = t + timing.DataChange;
                    SetData(slot, time.DataChange);
                }
                time.SclRise = t + timing.Low;
                ReleaseClock(time.SclRise, stretched);
                time.End = time.SclRise + timing.High;
                Drive(sclDrive_, MasterDriver, time.End, true);
                break;
            }
            dataSet = slot.Kind == SlotKind::Stretch;
            stretched = slot.Kind == SlotKind::Stretch;
            line_.Times.push_back(time);
            t = time.End;
        }
        // A sequence that does not end with a STOP (a START alone) is shown a while longer.
        if (!line_.Slots.empty() && line_.Slots.back().Kind != SlotKind::Stop &&
            line_.Slots.back().Kind != SlotKind::Idle) {
            line_.Times.back().End += timing.Period() / 2;
            t = line_.Times.back().End;
        }
        line_.End = t;
        Trace& lines = line_.Lines;
        lines.End = t;
        lines.Lines.push_back(WiredAnd("SCL", Signal::Scl, Sides(sclDrive_)));
        lines.Lines.push_back(WiredAnd("SDA", Signal::Sda, Sides(sdaDrive_)));
        for (std::size_t d = 0; d < sclDrive_.size(); ++d) {
            lines.Lines.push_back(std::move(sclDrive_[d]));
            lines.Lines.push_back(std::move(sdaDrive_[d]));
        }
        return std::move(line_);
    }

private:
    static void Drive(std::vector<Line>& sides, int driver, Time t, bool low) {
        if (driver >= 0 && driver < static_cast<int>(sides.size())) {
            sides[driver].Set(t, low ? Level::Low : Level::High);
        }
    }

    static std::vector<const Line*> Sides(const std::vector<Line>& lines) {
        std::vector<const Line*> sides;
        for (const Line& line : lines) {
            sides.push_back(&line);
        }
        return sides;
    }

    // The slot's sender drives its level; every other driver lets SDA go.
    void SetData(const Slot& slot, Time t) {
        for (int d = 0; d < static_cast<int>(sdaDrive_.size()); ++d) {
            bool low = false;
            if (d == slot.Sender) {
                low = slot.Kind == SlotKind::Stop || slot.Value == 0;
            }
            Drive(sdaDrive_, d, t, low);
        }
    }

    void ReleaseClock(Time t, bool stretched) {
        Drive(sclDrive_, MasterDriver, t, false);
        if (stretched) {
            Drive(sclDrive_, SlaveDriver, t, false);
        }
    }

    Timeline line_;
    // Each device's side of SCL and of SDA, in the order of the devices.
    std::vector<Line> sclDrive_;
    std::vector<Line> sdaDrive_;
};

} // namespace

Timeline Play(const Sequence& sequence, Speed speed) {
    return Player(sequence, speed).Play();
}

} // namespace bus
