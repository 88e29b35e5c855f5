// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Prediction.h"

#include "bus/Narration.h"
#include "exercises/Draw.h"
#include "exercises/Places.h"

#include <algorithm>

namespace exercises {

namespace {

// Draws the places where a run stops, writes the question for each, and marks the student's
// prediction. StopsOf picks slot indexes and hands each to StopBefore, which stores the expected
// level, the driver and the explanation in a Stop. CheckPrediction reads that stored answer back
// through exercise.Stops instead of working it out again. Slot indexes refer to the timeline's
// Slots throughout, so a Stop is only meaningful with the timeline it was made from.
Who WhoOf(int driver) {
    if (driver == bus::MasterDriver) {
        return Who::Master;
    }
    // Any driver other than the master or the slave counts as nobody.
    return driver == bus::SlaveDriver ? Who::Slave : Who::Nobody;
}

} // namespace

Stop StopBefore(const bus::Sequence& transaction, const bus::Timeline& played, int at) {
    const bus::Slot& slot = played.Slots[static_cast<std::size_t>(at)];
    const std::string phase = bus::PhaseSentence(transaction, slot.Element);
    const std::string sda = " : quel niveau aura SDA quand SCL montera, et qui le pilote ?";
    Stop stop;
    stop.Slot = at;
    stop.Why = phase;
    switch (slot.Kind) {
    case bus::SlotKind::RepeatedStart:
        // The question is about the end of the slot: SDA has fallen by then while SCL is high, so
        // the answer is 0 and the master pulls the line.
        stop.Level = 0;
        stop.Driver = Who::Master;
        stop.Question = "Le déroulement s'arrête après un acquittement : quel niveau aura SDA "
                        "à la fin du temps suivant, pendant que SCL est haut, et qui le pilote ?";
        break;
    case bus::SlotKind::Stretch:
        // Only a stretch is asked about SCL; the other kinds leave Line at its default.
        stop.Line = bus::Signal::Scl;
        stop.Level = 0;
        stop.Driver = Who::Slave;
        stop.Question = "Le déroulement s'arrête après un acquittement : quel niveau aura SCL "
                        "juste après, et qui le pilote ?";
        break;
    case bus::SlotKind::Ack:
    case bus::SlotKind::Nack:
        stop.Level = slot.Value;
        stop.Driver = WhoOf(slot.Sender);
        stop.Question =
            "Le déroulement s'arrête avant le neuvième bit, " + PlaceOf(transaction, slot) + sda;
        break;
    default: // a bit of an address or a byte
        stop.Level = slot.Value;
        stop.Driver = WhoOf(slot.Sender);
        stop.Question = "Le déroulement s'arrête avant le bit " + slot.Name + sda;
        // A bit's explanation starts with the sentence for the slot itself; the other kinds keep
        // the phase sentence alone.
        stop.Why = bus::SlotSentence(transaction, slot) + ". " + phase;
        break;
    }
    return stop;
}

namespace {

// START, STOP and plain address bits never become stops. Data bits are refused here too, but
// StopsOf collects them apart.
bool Matters(bus::SlotKind kind) {
    return kind == bus::SlotKind::ReadWrite || kind == bus::SlotKind::Ack ||
           kind == bus::SlotKind::Nack || kind == bus::SlotKind::RepeatedStart ||
           kind == bus::SlotKind::Stretch;
}

} // namespace

std::vector<Stop> StopsOf(const bus::Sequence& transaction, const bus::Timeline& played,
                          std::mt19937& rng) {
    std::vector<int> candidates, dataBits;
    for (int i = 0; i < static_cast<int>(played.Slots.size()); ++i) {
        const bus::SlotKind kind = played.Slots[static_cast<std::size_t>(i)].Kind;
        if (Matters(kind)) {
            candidates.push_back(i);
        } else if (kind == bus::SlotKind::DataBit &&
                   (i == 0 ||
                    played.Slots[static_cast<std::size_t>(i) - 1].Kind != bus::SlotKind::Stretch)) {
            // Not the bit after a stretch: its level is set during the stretch already.
            dataBits.push_back(i);
        }
    }
    // At most one data bit joins the draw: with 16 data bits and 3 acknowledges the pool holds 4
    // candidates, not 19. The test keeps Pick from an empty list.
    if (!dataBits.empty()) {
        candidates.push_back(Pick(rng, dataBits));
    }
    Shuffle(rng, candidates);
    // The first three after the shuffle are a random choice, and a shorter list is kept whole.
    // Sorting then restores the order of the run: 17, 8, 12, 9 is cut to 17, 8, 12 and becomes 8,
    // 12, 17.
    candidates.resize(std::min<std::size_t>(candidates.size(), 3));
    std::sort(candidates.begin(), candidates.end());
    std::vector<Stop> stops;
    for (int at : candidates) {
        stops.push_back(StopBefore(transaction, played, at));
    }
    return stops;
}

Marking CheckPrediction(const Exercise& exercise, int stop, int level, Who driver) {
    const Stop& s = exercise.Stops.at(static_cast<std::size_t>(stop));
    const bus::Slot& slot = exercise.Played.Slots[static_cast<std::size_t>(s.Slot)];
    const std::string line = s.Line == bus::Signal::Scl ? "SCL" : "SDA";
    Marking marking;
    // Level and driver are worth a point each and are marked independently, so a right level with
    // a wrong driver gives 1 out of 2.
    marking.OutOf = 2;
    marking.Why = s.Why;
    if (level == s.Level) {
        ++marking.Right;
    } else {
        // A negative level means no answer, so there is no wrong level to quote back.
        const std::string given = level < 0 ? "" : ", pas à " + Bit(level);
        marking.Remarks.push_back(
            {s.Slot, TopicOf(exercise.Shown, slot),
             slot.Name + " : " + line + " sera à " + Bit(s.Level) + given + "."});
    }
    if (driver == s.Driver) {
        ++marking.Right;
    } else {
        std::string text = slot.Name + " : ";
        if (s.Driver == Who::Nobody) {
            text +=
                "personne ne tire " + line + ", la résistance de tirage le tient au niveau haut.";
        } else {
            text += std::string("c'est ") + (s.Driver == Who::Master ? "le maître" : "l'esclave") +
                    " qui pilote " + line;
            // The longer explanation is for a student who answers "nobody" when a device is
            // sending a 1: the line is released in both cases, but the bit still belongs to its
            // sender.
            text += driver == Who::Nobody && s.Level == 1
                        ? " : pour envoyer un 1, il relâche la ligne et la résistance de tirage "
                          "la tient au niveau haut."
                        : ".";
        }
        marking.Remarks.push_back({s.Slot, Topic::Driver, text});
    }
    return marking;
}

} // namespace exercises
