// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Timeline.h"

#include <algorithm>
#include <set>

namespace bus {

bool LowAt(const Wire& wire, long t) {
    bool low = false;
    for (const Change& c : wire) {
        if (c.Time > t) {
            break;
        }
        low = c.Low;
    }
    return low;
}

Wire Resulting(const std::vector<Wire>& drivers) {
    std::set<long> times;
    for (const Wire& w : drivers) {
        for (const Change& c : w) {
            times.insert(c.Time);
        }
    }
    Wire result;
    bool low = false;
    for (long t : times) {
        const bool now =
            std::any_of(drivers.begin(), drivers.end(), [t](const Wire& w) { return LowAt(w, t); });
        if (now != low) {
            result.push_back({t, now});
            low = now;
        }
    }
    return result;
}

bool Timeline::Stretches() const {
    return std::any_of(Slots.begin(), Slots.end(),
                       [](const Slot& s) { return s.Kind == SlotKind::Stretch; });
}

int Timeline::SlotAt(long t) const {
    for (int i = 0; i < static_cast<int>(Times.size()); ++i) {
        if (t < Times[i].End) {
            return i;
        }
    }
    return static_cast<int>(Times.size()) - 1;
}

namespace {

class Player {
public:
    Player(const Sequence& sequence, Speed speed) {
        line_.BusSpeed = speed;
        line_.Timing = TimingOf(speed);
        line_.Devices = sequence.Devices;
        line_.Slots = SlotsOf(sequence);
        line_.SclDrive.resize(line_.Devices.size());
        line_.SdaDrive.resize(line_.Devices.size());
    }

    Timeline Play() {
        const BusTiming& timing = line_.Timing;
        long t = 0;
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
                Drive(line_.SdaDrive, MasterDriver, time.Condition, true);
                time.End = time.Condition + timing.HoldStart;
                Drive(line_.SclDrive, MasterDriver, time.End, true);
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
                Drive(line_.SdaDrive, MasterDriver, time.Condition, !stop);
                if (stop) {
                    time.End = time.Condition + timing.BusFree;
                } else {
                    time.End = time.Condition + timing.HoldStart;
                    Drive(line_.SclDrive, MasterDriver, time.End, true);
                }
                break;
            }
            case SlotKind::Stretch:
                // The slave holds SCL from the fall that ends the acknowledge; the master
                // lets go after its usual low time and waits. The next slot's SDA is set
                // meanwhile, as it would be in that low time.
                Drive(line_.SclDrive, SlaveDriver, t, true);
                if (i + 1 < line_.Slots.size()) {
                    time.DataChange = t + timing.DataChange;
                    SetData(line_.Slots[i + 1], time.DataChange);
                }
                Drive(line_.SclDrive, MasterDriver, t + timing.Low, false);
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
                Drive(line_.SclDrive, MasterDriver, time.End, true);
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
        line_.Scl = Resulting(line_.SclDrive);
        line_.Sda = Resulting(line_.SdaDrive);
        return line_;
    }

private:
    static void Drive(std::vector<Wire>& wires, int driver, long t, bool low) {
        if (driver < 0 || driver >= static_cast<int>(wires.size())) {
            return;
        }
        Wire& wire = wires[driver];
        if (!wire.empty() && wire.back().Time == t) {
            wire.pop_back();
        }
        const bool before = wire.empty() ? false : wire.back().Low;
        if (before != low) {
            wire.push_back({t, low});
        }
    }

    // The slot's sender drives its level; every other driver lets SDA go.
    void SetData(const Slot& slot, long t) {
        for (int d = 0; d < static_cast<int>(line_.SdaDrive.size()); ++d) {
            bool low = false;
            if (d == slot.Sender) {
                low = slot.Kind == SlotKind::Stop || slot.Value == 0;
            }
            Drive(line_.SdaDrive, d, t, low);
        }
    }

    void ReleaseClock(long t, bool stretched) {
        Drive(line_.SclDrive, MasterDriver, t, false);
        if (stretched) {
            Drive(line_.SclDrive, SlaveDriver, t, false);
        }
    }

    Timeline line_;
};

} // namespace

Timeline Play(const Sequence& sequence, Speed speed) {
    return Player(sequence, speed).Play();
}

} // namespace bus
