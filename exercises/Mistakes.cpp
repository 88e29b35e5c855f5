// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Mistakes.h"

#include "bus/Narration.h"
#include "bus/ReservedAddresses.h"
#include "exercises/Draw.h"
#include "exercises/Places.h"
#include "exercises/PlayedLines.h"

#include <stdexcept>

namespace exercises {

// Puts one mistake into a copy of a transaction, records where it is and why it is wrong, then
// marks the slot a student points at. Small finders list the places where each kind can go;
// PossibleMistakes and PutMistake share them, so what the first offers the second can look up
// again. PutMistake edits the elements before playing them, or the played lines afterwards,
// because Play rebuilds the lines. MarkAt comes after Play, as it reads the shown sequence and the
// played slots. CheckMistake then needs only the recorded error and the played slots.
std::string MistakeTitle(MistakeKind kind) {
    switch (kind) {
    case MistakeKind::MasterAcksLastRead:
        return "le maître acquitte le dernier octet lu";
    case MistakeKind::MissingRepeatedStart:
        return "il manque le START répété (Sr)";
    case MistakeKind::ReadWriteInverted:
        return "le bit R/W est inversé";
    case MistakeKind::AddressBitOff:
        return "l'adresse est fausse d'un bit";
    case MistakeKind::SdaChangesWhileSclHigh:
        return "SDA change pendant que SCL est haut";
    case MistakeKind::StopWithoutSetup:
        break;
    }
    return "le STOP n'a pas son temps d'établissement";
}

namespace {

using bus::Element;
using bus::ElementKind;
using Elements = std::vector<Element>;

bool Is(const Elements& e, std::size_t i, ElementKind kind) {
    // The bound is tested first, so an index past the end answers false instead of reading outside
    // the list.
    return i < e.size() && e[i].Kind == kind;
}

// The master's NACKs of the last byte it reads.
std::vector<int> MasterNacks(const Elements& e) {
    std::vector<int> found;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (Is(e, i, ElementKind::Acknowledge) && e[i].Sender == bus::MasterDriver &&
            !e[i].Acknowledged) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

// The repeated STARTs that turn the bus round for a read.
std::vector<int> ReadRestarts(const Elements& e) {
    std::vector<int> found;
    // Written i + 1 < size rather than i < size - 1: on an empty list the unsigned subtraction
    // would wrap round to a huge number.
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (Is(e, i, ElementKind::RepeatedStart) && Is(e, i + 1, ElementKind::Address) &&
            e[i + 1].Read) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

// The addresses of a device (not the general call) that answers them.
std::vector<int> AnsweredAddresses(const Elements& e) {
    std::vector<int> found;
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (Is(e, i, ElementKind::Address) && e[i].Value != 0 &&
            Is(e, i + 1, ElementKind::Acknowledge) && e[i + 1].Acknowledged) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

// The bit slots after which the master changes SDA for its next bit of the same address or
// byte: where moving that change early puts it in the clock's high time.
std::vector<int> MasterBitChanges(const std::vector<bus::Slot>& slots) {
    std::vector<int> found;
    for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
        const bus::Slot& a = slots[i];
        const bus::Slot& b = slots[i + 1];
        // Both bits must be in the same element and sent by the master, whose line is the one that
        // gets edited, and must differ, or there is no edge to move. In 1010000, the step from the
        // first 1 to 0 qualifies; the steps between the last zeros do not.
        if (bus::IsBitSlot(a.Kind) && bus::IsBitSlot(b.Kind) && a.Element == b.Element &&
            a.Sender == bus::MasterDriver && b.Sender == bus::MasterDriver && a.Value != b.Value) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

// Element indexes, in order of time; PutMistake takes the last one.
std::vector<int> Stops(const Elements& e) {
    std::vector<int> found;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (Is(e, i, ElementKind::Stop)) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

// "4 µs", "4,7 µs", "400 ns".
std::string Duration(long ns) {
    // Only whole tenths of a microsecond are written in µs, so that nothing is rounded: 1250 stays
    // "1250 ns".
    if (ns < 1000 || ns % 100 != 0) {
        return std::to_string(ns) + " ns";
    }
    const std::string whole = std::to_string(ns / 1000);
    // For 4700, whole is "4" and the remainder 700 gives the digit 7, hence "4,7 µs" with the
    // French decimal comma; 4000 has no remainder and gives "4 µs".
    return (ns % 1000 == 0 ? whole : whole + "," + std::to_string(ns % 1000 / 100)) + " µs";
}

// Returns a reference into the lines, so that assigning to it replaces the master's line in place.
bus::Line& MasterSda(bus::Trace& lines) {
    for (bus::Line& line : lines.Lines) {
        if (line.Of == bus::Signal::Sda && line.Driver == bus::MasterDriver) {
            return line;
        }
    }
    throw std::logic_error("no master's side of SDA");
}

// The exercise's shown sequence played, and its lines.
void Play(Exercise& exercise, Elements shown) {
    // Copies the whole sequence first to keep its other members, then replaces the elements. The
    // situation's own transaction stays correct.
    exercise.Shown = exercise.Situation.Transaction;
    exercise.Shown.Elements = std::move(shown);
    // The order matters: playing reads Shown, and the lines are drawn from Played. Calling this
    // again discards edits made to the lines.
    exercise.Played = bus::Play(exercise.Shown, exercise.Situation.BusSpeed);
    exercise.Lines = LinesOf(exercise.Played);
}

// The index is not checked, so callers pass a slot already known to exist.
const bus::Slot& SlotOf(const Exercise& exercise, int slot) {
    return exercise.Played.Slots[static_cast<std::size_t>(slot)];
}

// The mistake at one slot, said where it is.
void MarkAt(Exercise& exercise, MistakeKind kind, int slot, std::string why) {
    Mistake& m = exercise.Error;
    m.Kind = kind;
    // The accepted range starts as this single slot; a mistake that covers several widens LastSlot
    // afterwards.
    m.Slot = m.FirstSlot = m.LastSlot = slot;
    m.Where = At(PlaceOf(exercise.Shown, SlotOf(exercise, slot)));
    m.Why = std::move(why);
}

} // namespace

// A kind is listed only if its finder has at least one place, because PutMistake draws from that
// same list.
std::vector<MistakeKind> PossibleMistakes(const bus::Sequence& transaction) {
    const Elements& e = transaction.Elements;
    std::vector<MistakeKind> kinds;
    if (!MasterNacks(e).empty()) {
        kinds.push_back(MistakeKind::MasterAcksLastRead);
    }
    if (!ReadRestarts(e).empty()) {
        kinds.push_back(MistakeKind::MissingRepeatedStart);
    }
    // One answered address is enough for two kinds: its R/W bit can be inverted, or one of its
    // address bits.
    if (!AnsweredAddresses(e).empty()) {
        kinds.push_back(MistakeKind::ReadWriteInverted);
        kinds.push_back(MistakeKind::AddressBitOff);
    }
    if (!MasterBitChanges(bus::SlotsOf(transaction)).empty()) {
        kinds.push_back(MistakeKind::SdaChangesWhileSclHigh);
    }
    if (!Stops(e).empty()) {
        kinds.push_back(MistakeKind::StopWithoutSetup);
    }
    return kinds;
}

void PutMistake(Exercise& exercise, std::mt19937& rng) {
    const std::vector<MistakeKind> possible = PossibleMistakes(exercise.Situation.Transaction);
    // Tested before anything is written, so the exercise is unchanged when this throws.
    if (possible.empty()) {
        throw std::invalid_argument("cette transaction ne laisse place à aucune erreur");
    }
    // The kind is drawn first and the place second, from the same generator, so changing the order
    // of draws changes the exercise that a seed gives.
    PutMistake(exercise, Pick(rng, possible), rng);
}

void PutMistake(Exercise& exercise, MistakeKind kind, std::mt19937& rng) {
    // A working copy: the cases change or cut it freely without touching the situation.
    Elements e = exercise.Situation.Transaction.Elements;
    switch (kind) {
    case MistakeKind::MasterAcksLastRead: {
        const int ack = Pick(rng, MasterNacks(e));
        // Only the flag changes and no element moves, so the index ack is still right for finding
        // the slot after Play.
        e[static_cast<std::size_t>(ack)].Acknowledged = true;
        Play(exercise, e);
        MarkAt(exercise, kind, FirstSlotOf(exercise.Played.Slots, ack),
               "Le maître acquitte (ACK) le dernier octet qu'il lit : pour l'esclave, c'est la "
               "demande d'un octet de plus, et il peut tenir SDA au niveau bas quand le maître "
               "veut faire le STOP. Sur le dernier octet lu, le maître laisse SDA au niveau "
               "haut (NACK).");
        break;
    }
    case MistakeKind::MissingRepeatedStart: {
        // The master goes on after the register's number without its Sr: the address byte
        // it sends next is, for the slave, one more byte to write.
        const int restart = Pick(rng, ReadRestarts(e));
        // The address byte as it goes on the wire, seven address bits then R/W at 1: 0x50 shifted
        // left is 0xA0, and with the read bit 0xA1.
        const int read = (e[static_cast<std::size_t>(restart) + 1].Value << 1) | 1;
        // Cuts the repeated START and all that follows, so the byte added next takes the index
        // restart.
        e.resize(static_cast<std::size_t>(restart));
        e.push_back(bus::Byte(read, bus::MasterDriver));
        // The slave acknowledges because, without a new START, it is still being written to.
        e.push_back(bus::Ack(bus::SlaveDriver));
        e.push_back(bus::Stop());
        Play(exercise, e);
        MarkAt(exercise, kind, FirstSlotOf(exercise.Played.Slots, restart),
               "Il manque le START répété (Sr) : après l'écriture du numéro de registre, "
               "l'écriture « fictive » (dummy write), le maître doit refaire un START avant "
               "l'adresse en lecture. Sans lui, l'esclave prend " +
                   bus::Hex(read) +
                   " pour une donnée à écrire dans le registre, et le maître ne lit rien.");
        // The slot found is the byte's first bit; adding 7 accepts a click on any of its eight
        // bits.
        exercise.Error.LastSlot = exercise.Error.FirstSlot + 7;
        // Replaces the place set by MarkAt, since what is wrong is an absence before the byte and
        // not one of its bits.
        exercise.Error.Where =
            "juste avant l'octet " + bus::Hex(read) + ", où manque le START répété";
        break;
    }
    case MistakeKind::ReadWriteInverted: {
        const int at = Pick(rng, AnsweredAddresses(e));
        Element& address = e[static_cast<std::size_t>(at)];
        // Kept before the flip, because the explanation depends on the direction that was meant.
        const bool meantRead = address.Read;
        // The elements after the address keep their senders, and it is this contradiction that
        // gives the mistake away.
        address.Read = !address.Read;
        Play(exercise, e);
        // Slots 0 to 6 of the address are its seven bits, so R/W is at offset 7.
        MarkAt(exercise, kind, FirstSlotOf(exercise.Played.Slots, at) + 7,
               meantRead ? "Le bit R/W vaut 0, une écriture, alors qu'ici le maître lit : c'est "
                           "l'esclave qui envoie les octets suivants. Pour une lecture, R/W "
                           "vaut 1."
                         : "Le bit R/W vaut 1, une lecture, alors qu'ici le maître écrit : il "
                           "envoie lui-même les octets suivants. Pour une écriture, R/W vaut 0.");
        break;
    }
    case MistakeKind::AddressBitOff: {
        // One bit off, but not onto a reserved address (the general call would be answered):
        // nobody answers, the master reads NACK and stops.
        const int at = Pick(rng, AnsweredAddresses(e));
        // A copy and not a reference, because the resize below destroys this element.
        const Element meant = e[static_cast<std::size_t>(at)];
        std::vector<int> bits;
        for (int b = 0; b < 7; ++b) {
            // Flips bit b alone and keeps it if the result is an ordinary address. From 0x50, bit
            // 3 gives 0x58; from 0x08, the same bit gives 0x00, the general call, and is left out.
            if (bus::ReservedUseOf(meant.Value ^ (1 << b), meant.Read) == bus::ReservedUse::None) {
                bits.push_back(b);
            }
        }
        const int bit = Pick(rng, bits);
        const int sent = meant.Value ^ (1 << bit);
        // Drops the right address and the rest of the exchange, which could not take place after a
        // NACK.
        e.resize(static_cast<std::size_t>(at));
        e.push_back(bus::Address(sent, meant.Read));
        e.push_back(bus::Nack(bus::SlaveDriver));
        e.push_back(bus::Stop());
        Play(exercise, e);
        // The address goes out with A6 first, so bit 3 is at offset 3 and bit 0 at offset 6.
        MarkAt(exercise, kind, FirstSlotOf(exercise.Played.Slots, at) + 6 - bit,
               "Le maître envoie l'adresse " + bus::Hex(sent) + " (" + bus::Binary(sent, 7) +
                   ") au lieu de " + bus::Hex(meant.Value) + " (" + bus::Binary(meant.Value, 7) +
                   ") : le bit A" + std::to_string(bit) +
                   " est faux. Aucun esclave ne reconnaît cette adresse, d'où le NACK.");
        break;
    }
    case MistakeKind::SdaChangesWhileSclHigh: {
        // The master sets its next bit before the clock falls, halfway through its high time.
        Play(exercise, e);
        // Drawn from the played slots, hence after Play. A slot found here has a successor, so
        // reading slot + 1 below stays inside the list.
        const int slot = Pick(rng, MasterBitChanges(exercise.Played.Slots));
        const bus::SlotTime& now = exercise.Played.Times[static_cast<std::size_t>(slot)];
        const bus::SlotTime& next = exercise.Played.Times[static_cast<std::size_t>(slot) + 1];
        bus::Line& master = MasterSda(exercise.Lines);
        // Takes the edge due at the next slot's data change and brings it back to the middle of
        // this slot's high time: with SCL rising at 5000 and the slot ending at 10000, it goes to
        // 7500.
        master = WithEdgeMoved(master, next.DataChange, now.SclRise + (now.End - now.SclRise) / 2);
        // Only the master's side was edited, so SDA has to be worked out again from it.
        RewireSda(exercise.Lines);
        // The two bits differ, so a next bit of 1 means a rise, which looks like a STOP while SCL
        // is high, and 0 a fall, which looks like a START.
        const bool rises = SlotOf(exercise, slot + 1).Value == 1;
        MarkAt(exercise, kind, slot,
               std::string("SDA ") + (rises ? "monte" : "descend") + " pendant que SCL est haut, " +
                   At(PlaceOf(exercise.Shown, SlotOf(exercise, slot))) +
                   " : le maître pose déjà le bit suivant. Un récepteur y voit un " +
                   (rises ? "STOP" : "START") +
                   " ; SDA ne doit changer que pendant que SCL est bas.");
        break;
    }
    case MistakeKind::StopWithoutSetup: {
        // The master lets SDA go a tenth of the STOP's setup time after SCL has risen.
        Play(exercise, e);
        // The last STOP is taken without a draw, so this case uses nothing from the generator.
        const int stop = FirstSlotOf(exercise.Played.Slots, Stops(e).back());
        bus::SlotTime& time = exercise.Played.Times[static_cast<std::size_t>(stop)];
        const long least = bus::MinimumsOf(exercise.Situation.BusSpeed).SetupStop;
        bus::Line& master = MasterSda(exercise.Lines);
        // time.Condition still holds the edge's old position here, which is how the edge is found;
        // it must not be updated before this line. With a minimum of 4000 ns, the edge lands 400
        // ns after SCL rises.
        master = WithEdgeMoved(master, time.Condition, time.SclRise + least / 10);
        RewireSda(exercise.Lines);
        // Brings the recorded time into line with the edge just moved, so that Played and Lines
        // agree.
        time.Condition = time.SclRise + least / 10;
        MarkAt(exercise, kind, stop,
               "Le maître relâche SDA pour le STOP " + Duration(least / 10) +
                   " seulement après la montée de SCL : le temps d'établissement du STOP "
                   "(tSU;STO) est d'au moins " +
                   Duration(least) + " à la vitesse " +
                   bus::SpeedFrenchName(exercise.Situation.BusSpeed) +
                   ". Trop tôt, un esclave peut ne pas voir le STOP.");
        break;
    }
    }
}

Marking CheckMistake(const Exercise& exercise, int slot) {
    const Mistake& m = exercise.Error;
    Marking marking;
    marking.OutOf = 1;
    // Set before the answer is judged, so the explanation is given whether it is right or wrong.
    marking.Why = m.Why;
    // Returning without a remark is what makes AllRight true.
    if (slot >= m.FirstSlot && slot <= m.LastSlot) {
        marking.Right = 1;
        return marking;
    }
    // After a wrong address bit, the NACK that follows is a visible effect, so pointing at it gets
    // its own wording but no point. The bounds come first in the condition because slot may be -1.
    const bool consequence = m.Kind == MistakeKind::AddressBitOff && slot >= 0 &&
                             slot < static_cast<int>(exercise.Played.Slots.size()) &&
                             SlotOf(exercise, slot).Kind == bus::SlotKind::Nack &&
                             SlotOf(exercise, slot).Element == SlotOf(exercise, m.Slot).Element + 1;
    const std::string text =
        consequence ? "Ce NACK n'est que la conséquence de l'erreur" : "L'erreur n'est pas là";
    // The remark is attached to the mistake's own slot, not to the one the student chose.
    marking.Remarks.push_back({m.Slot, TopicOf(m.Kind), text + " : elle est " + m.Where + "."});
    return marking;
}

} // namespace exercises
