// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/DeducedSides.h"

#include "bus/Slots.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace bus {

namespace {

// From At on, the device that sets SDA.
struct Handover {
    Time At = 0;
    int Device = MasterDriver;
};

// Who sets SDA when, slot after slot. A stretch carries no bit of its own: SDA is set in it
// for the slot after, by that slot's device.
std::vector<Handover> SdaHandovers(const DecodedTransaction& t) {
    std::vector<Handover> handovers;
    int next = MasterDriver;
    for (std::size_t i = t.Slots.size(); i-- > 0;) {
        const DecodedSlot& s = t.Slots[i];
        next = s.DeducedDriver >= 0 ? s.DeducedDriver : next;
        handovers.push_back({s.FirstChange >= s.Begin ? s.FirstChange : s.Begin, next});
    }
    std::reverse(handovers.begin(), handovers.end());
    // A slot's first change is never before the slot before it began; kept in order anyway.
    for (std::size_t i = 1; i < handovers.size(); ++i) {
        handovers[i].At = std::max(handovers[i].At, handovers[i - 1].At);
    }
    return handovers;
}

// A time SCL is held low by the slave beyond the master's usual low time.
struct HeldClock {
    Time Fall = 0;
    Time MasterLetsGo = 0;
    Time Rise = 0;
};

std::vector<HeldClock> StretchesOf(const DecodedTransaction& t) {
    const std::vector<Slot> named = SlotsOf(t.Transaction);
    std::vector<HeldClock> stretches;
    for (std::size_t i = 0; i < t.Slots.size(); ++i) {
        const DecodedSlot& s = t.Slots[i];
        if (s.SclRise < 0 || s.Begin < 0) {
            continue;
        }
        // A stretch written in the notation is a slot of its own, before the bit it delays.
        const bool written = i > 0 && named[i - 1].Kind == SlotKind::Stretch;
        const Time fall = written ? t.Slots[i - 1].Begin : s.Begin;
        if (StretchPeriods(s.SclRise - fall, t) > 0) {
            stretches.push_back({fall, std::min(fall + t.UsualLow, s.SclRise), s.SclRise});
        }
    }
    return stretches;
}

// A line whose level at each time of `times` (sorted) is levelAt(t), from `from` on.
Line Walked(std::string name, Signal signal, int driver, std::vector<Time>& times,
            const std::function<Level(Time)>& levelAt) {
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    Line line(std::move(name), signal, driver, levelAt(times.front()));
    for (std::size_t i = 1; i < times.size(); ++i) {
        line.Set(times[i], levelAt(times[i]));
    }
    return line;
}

// The times of the wire's edges between from and to, from first.
std::vector<Time> EdgeTimes(const Line& wire, Time from, Time to) {
    std::vector<Time> times = {from};
    const std::vector<Edge>& edges = wire.Edges();
    for (std::size_t i = wire.EdgeAfter(from); i < edges.size() && edges[i].At <= to; ++i) {
        times.push_back(edges[i].At);
    }
    return times;
}

// The wire between from and to.
Line Clipped(const Line& wire, const std::string& name, Signal signal, Time from, Time to) {
    std::vector<Time> times = EdgeTimes(wire, from, to);
    return Walked(name, signal, OnTheWires, times, [&](Time t) { return wire.At(t); });
}

} // namespace

Trace DeducedSides(const Trace& wires, const DecodedTransaction& transaction, Time from, Time to) {
    const Line* scl = wires.Find(Signal::Scl);
    const Line* sda = wires.Find(Signal::Sda);
    if (!scl || !sda) {
        throw std::invalid_argument("DeducedSides: the trace has no SCL or no SDA on the wires");
    }
    from = std::max(from, wires.Begin);
    to = std::max(from, std::min(to, wires.End));

    Trace out;
    out.Begin = from;
    out.End = to;
    out.SamplePeriod = wires.SamplePeriod;
    out.Lines.push_back(Clipped(*scl, "SCL", Signal::Scl, from, to));
    out.Lines.push_back(Clipped(*sda, "SDA", Signal::Sda, from, to));

    const std::vector<Handover> handovers = SdaHandovers(transaction);
    const auto sdaSetter = [&](Time t) {
        const auto after =
            std::upper_bound(handovers.begin(), handovers.end(), t,
                             [](Time time, const Handover& h) { return time < h.At; });
        if (handovers.empty()) {
            return MasterDriver;
        }
        return after == handovers.begin() ? handovers.front().Device : std::prev(after)->Device;
    };
    const std::vector<HeldClock> stretches = StretchesOf(transaction);
    // The stretch whose fall is the last at or before t, if t is inside it.
    const auto stretchAt = [&](Time t) -> const HeldClock* {
        const auto after =
            std::upper_bound(stretches.begin(), stretches.end(), t,
                             [](Time time, const HeldClock& s) { return time < s.Fall; });
        if (after == stretches.begin() || t >= std::prev(after)->Rise) {
            return nullptr;
        }
        return &*std::prev(after);
    };

    for (const int device : {MasterDriver, SlaveDriver}) {
        const std::string who = UsualDrivers()[device].Name;
        std::vector<Time> sclTimes = EdgeTimes(*scl, from, to);
        for (const HeldClock& s : stretches) {
            for (const Time t : {s.Fall, s.MasterLetsGo, s.Rise}) {
                if (t >= from && t <= to) {
                    sclTimes.push_back(t);
                }
            }
        }
        out.Lines.push_back(
            Walked("SCL " + who, Signal::Scl, device, sclTimes, [&](Time t) -> Level {
                const HeldClock* s = stretchAt(t);
                if (device == SlaveDriver) {
                    return s ? Level::Low : Level::High;
                }
                return s && t >= s->MasterLetsGo ? Level::High : scl->At(t);
            }));
        std::vector<Time> sdaTimes = EdgeTimes(*sda, from, to);
        for (const Handover& h : handovers) {
            if (h.At >= from && h.At <= to) {
                sdaTimes.push_back(h.At);
            }
        }
        out.Lines.push_back(Walked("SDA " + who, Signal::Sda, device, sdaTimes, [&](Time t) {
            return sdaSetter(t) == device ? sda->At(t) : Level::High;
        }));
    }
    return out;
}

} // namespace bus
