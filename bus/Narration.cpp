// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Narration.h"

#include "bus/ReservedAddresses.h"

#include <cstdio>

namespace bus {

// Turns the elements and bit slots of a bus sequence into French titles and sentences. The public
// functions switch on an element's kind and hand addresses and acknowledges to helpers, which look
// at the reserved use of the address and, for an acknowledge, back through the sequence to what it
// answers. Nothing is stored: each call reads the sequence it is given, and element must be a
// valid index into it. Numbers go through two formatters that keep only the low digits asked for,
// so 0x2A5 gives "0x2A5" on three hex digits and "0xA5" on two.
std::string Hex(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value & ((1 << (4 * digits)) - 1));
    return text;
}

// Walks from the highest wanted bit down to bit 0, so leading zeros appear and higher bits are
// dropped: 6 on 8 digits gives "00000110".
std::string Binary(int value, int digits) {
    std::string text;
    for (int bit = digits - 1; bit >= 0; --bit) {
        text += ((value >> bit) & 1) ? '1' : '0';
    }
    return text;
}

namespace {

// A driver is an index into Devices; a negative one, one past the end, or a device that is not a
// slave is told as the master.
const char* Who(const Sequence& sequence, int driver) {
    if (driver >= 0 && driver < static_cast<int>(sequence.Devices.size()) &&
        sequence.Devices[driver].Kind == Role::Slave) {
        return "l'esclave";
    }
    return "le maître";
}

// The element an acknowledge answers: the address or byte just before it.
const Element* Acknowledged(const Sequence& sequence, int element) {
    // Going back rather than looking at element - 1 alone lets elements of other kinds stand in
    // between; nullptr means that no address or byte came before.
    for (int i = element - 1; i >= 0; --i) {
        const ElementKind kind = sequence.Elements[i].Kind;
        if (IsAddress(kind) || kind == ElementKind::Byte) {
            return &sequence.Elements[i];
        }
    }
    return nullptr;
}

// Only a 7-bit address can have a reserved use. A 10-bit address may hold the same number, such as
// 0x000, without being the general call, so it gives None, as does a byte.
ReservedUse UseOf(const Element& e) {
    return e.Kind == ElementKind::Address ? ReservedUseOf(e.Value, e.Read) : ReservedUse::None;
}

// The value holds all ten bits, so shifting by 8 leaves A9 A8: 0x2A5 is 1010100101 and gives "10".
std::string TenBitHigh(const Element& e) {
    return Binary(e.Value >> 8, 2);
}

std::string AddressWords(const Element& e) {
    return "adresse " + Hex(e.Value) + " (" + Binary(e.Value, 7) + "), " +
           (e.Read ? "lecture" : "écriture");
}

// What an address that the bus keeps for itself is kept for.
std::string ReservedSentence(ReservedUse use) {
    // Each text starts with a space because it is appended to a finished sentence. The general
    // call, the START byte and the master codes have sentences of their own in AddressSentence and
    // do not come here; an ordinary address adds nothing.
    switch (use) {
    case ReservedUse::Cbus:
        return " Cette adresse est réservée aux récepteurs CBUS : un composant I2C n'y répond "
               "pas.";
    case ReservedUse::OtherBusFormat:
        return " Cette adresse est réservée à un autre format de bus.";
    case ReservedUse::Future:
        return " Cette adresse est réservée pour un usage futur.";
    case ReservedUse::TenBitAddressing:
        return " Cette adresse est réservée à l'adressage sur 10 bits : 11110 puis les deux bits "
               "de poids fort A9 A8 d'une adresse de 10 bits.";
    case ReservedUse::DeviceId:
        return " Cette adresse est réservée à la lecture de l'identifiant des composants "
               "(Device ID, 1111100).";
    default:
        return "";
    }
}

std::string AddressSentence(const Element& e) {
    // The direction counts as much as the number: 0000000 is the general call when written and the
    // START byte when read. Uses without a sentence of their own fall to the default, which
    // describes an ordinary address and appends the reservation, if any.
    switch (UseOf(e)) {
    case ReservedUse::GeneralCall:
        return "Le maître envoie l'appel général, adresse 0x00 (0000000) en écriture : il "
               "s'adresse à tous les esclaves à la fois ; l'octet suivant dit ce qu'il leur "
               "demande.";
    case ReservedUse::StartByte:
        return "Le maître envoie l'octet de START, 0000000 puis R (00000001) : ce long niveau "
               "bas laisse à un esclave lent, qui scrute SDA par logiciel, le temps de voir que "
               "le bus est pris. Aucun composant ne l'acquitte ; un START répété suit.";
    case ReservedUse::HighSpeedMasterCode:
        // The direction bit completes the seven bits to the eight sent: 0x05 with W gives
        // "00001010".
        return "Le maître envoie le code maître " + Binary(e.Value, 7) + (e.Read ? "1" : "0") +
               " : ce n'est pas une adresse, il annonce le mode haute vitesse (Hs, 3,4 MHz). "
               "Aucun composant ne l'acquitte ; après un START répété, le transfert se ferait "
               "en mode Hs (l'atelier garde la vitesse choisie).";
    default:
        return "Le maître envoie l'" + AddressWords(e) + " : sept bits d'adresse puis le bit " +
               "RW, chacun posé sur SDA pendant que SCL est bas et lu quand SCL est haut." +
               ReservedSentence(UseOf(e));
    }
}

std::string TenBitAddressSentence(const Element& e) {
    // The element keeps the full 10-bit value in both directions, though this byte carries only A9
    // and A8 of it; the sentence can thus name the whole address.
    if (e.Read) {
        return "Après le START répété, le maître renvoie seulement le premier octet de "
               "l'adresse de 10 bits " +
               Hex(e.Value, 3) + ", 11110 " + TenBitHigh(e) +
               ", avec RW = 1 (lecture) : l'esclave qui vient d'être adressé en entier se "
               "reconnaît et va envoyer ses octets.";
    }
    return "Le maître envoie le premier octet de l'adresse de 10 bits " + Hex(e.Value, 3) + " (" +
           Binary(e.Value, 10) +
           ") : 11110, réservé à l'adressage sur 10 bits, puis A9 A8 = " + TenBitHigh(e) +
           " et le bit RW = 0 (écriture).";
}

// The byte that follows the general call says what the slaves are asked to do.
std::string GeneralCallRequest(int value) {
    if (value == 0x06) {
        return " 0x06 : chaque esclave se réinitialise et reprend la partie programmable de "
               "son adresse.";
    }
    if (value == 0x04) {
        return " 0x04 : chaque esclave reprend la partie programmable de son adresse, sans se "
               "réinitialiser.";
    }
    if (value == 0x00) {
        return " 0x00 n'est pas permis après l'appel général.";
    }
    // Reached once 0x06, 0x04 and 0x00 are ruled out. In an odd byte the upper seven bits are the
    // master's address: 0x51 gives 0x28. Another even value adds nothing to the sentence.
    if (value & 1) {
        return " Bit de poids faible à 1 : appel général matériel, le maître donne sa propre "
               "adresse, " +
               Hex(value >> 1) + ", aux esclaves qui l'écoutent.";
    }
    return "";
}

bool FollowsGeneralCall(const Sequence& sequence, int element) {
    // Only the first byte after the call qualifies: for a second one, element - 2 is the first
    // byte, not the address. The length test comes first so that neither index goes below 0.
    return element >= 2 && sequence.Elements[element - 1].Kind == ElementKind::Acknowledge &&
           UseOf(sequence.Elements[element - 2]) == ReservedUse::GeneralCall;
}

// Tells one ACK or NACK by what it answers and who gives it. The tests go from the particular to
// the general, general call and 10-bit first byte before any address, then the bytes, so moving a
// general test up would hide the texts below it.
std::string AckSentence(const Sequence& sequence, int element) {
    const Element& e = sequence.Elements[element];
    const Element* answered = Acknowledged(sequence, element);
    const bool afterAddress = answered && IsAddress(answered->Kind);
    const bool byMaster = e.Sender == MasterDriver;
    // With nothing to answer, the kind is Idle and the use None; the tests of kind further down
    // therefore also keep answered from being dereferenced when it is null.
    const ElementKind kind = answered ? answered->Kind : ElementKind::Idle;
    const ReservedUse use = answered ? UseOf(*answered) : ReservedUse::None;
    if (e.Acknowledged) {
        if (use == ReservedUse::GeneralCall) {
            return "ACK : les esclaves qui prennent en charge l'appel général tirent SDA au "
                   "niveau bas pendant la neuvième impulsion d'horloge ; le maître a relâché SDA.";
        }
        if (kind == ElementKind::TenBitAddress && !answered->Read) {
            return "ACK : chaque esclave dont l'adresse de 10 bits commence par A9 A8 = " +
                   TenBitHigh(*answered) +
                   " tire SDA au niveau bas ; le second octet dira lequel est appelé.";
        }
        if (kind == ElementKind::TenBitAddressLow) {
            return "ACK : l'esclave reconnaît son adresse de 10 bits et tire SDA au niveau bas "
                   "pendant la neuvième impulsion d'horloge ; le maître a relâché SDA.";
        }
        if (use != ReservedUse::None) {
            return "ACK : un composant répond à cette adresse réservée et tire SDA au niveau "
                   "bas ; le maître a relâché SDA.";
        }
        if (afterAddress) {
            return "ACK : l'esclave reconnaît son adresse et tire SDA au niveau bas pendant "
                   "la neuvième impulsion d'horloge ; le maître a relâché SDA.";
        }
        if (byMaster) {
            return "ACK : le maître a bien reçu l'octet et tire SDA au niveau bas ; il en "
                   "attend un autre, l'esclave continuera d'envoyer.";
        }
        return "ACK : le récepteur a bien reçu l'octet et tire SDA au niveau bas pendant la "
               "neuvième impulsion d'horloge.";
    }
    const std::string pullUp = "personne ne tire SDA, la résistance de rappel le laisse au niveau "
                               "haut, lu comme NACK.";
    // Each of these three uses has its own NACK text; other reserved addresses break out and are
    // told like an ordinary address without answer.
    switch (use) {
    case ReservedUse::StartByte:
        return "Impulsion d'acquittement factice : aucun composant n'acquitte l'octet de START, "
               "SDA reste au niveau haut ; le maître enchaîne par un START répété (Sr).";
    case ReservedUse::HighSpeedMasterCode:
        return "NACK : aucun composant n'acquitte le code maître ; SDA reste au niveau haut et "
               "le maître enchaîne par un START répété.";
    case ReservedUse::GeneralCall:
        return "NACK : aucun esclave ne prend en charge l'appel général ; " + pullUp;
    default:
        break;
    }
    if (kind == ElementKind::TenBitAddress && !answered->Read) {
        return "NACK : aucun esclave n'a d'adresse de 10 bits commençant par A9 A8 = " +
               TenBitHigh(*answered) + " ; " + pullUp + " Le maître doit arrêter (STOP).";
    }
    if (afterAddress) {
        return "NACK : aucun esclave ne répond à cette adresse ; " + pullUp +
               " Le maître doit arrêter (STOP) ou recommencer.";
    }
    // The sender of an acknowledge is the receiver of the byte, so a NACK from the master ends a
    // read, while the one below is a slave refusing a written byte.
    if (byMaster) {
        return "NACK : le maître ne confirme pas le dernier octet qu'il lit, pour que "
               "l'esclave cesse d'envoyer et relâche SDA : le maître peut alors faire le "
               "STOP ou un START répété.";
    }
    return "NACK : l'esclave refuse l'octet ; il laisse SDA au niveau haut, lu comme NACK. "
           "Le maître doit arrêter (STOP) ou recommencer.";
}

std::string AckTitle(const Sequence& sequence, int element) {
    const Element& e = sequence.Elements[element];
    const Element* answered = Acknowledged(sequence, element);
    // After an address nobody drives SDA, so the title names no giver. This comes first because
    // the element still carries a Sender.
    if (!e.Acknowledged && answered && IsAddress(answered->Kind)) {
        return "pas de réponse (NACK)";
    }
    // Several slaves may pull SDA at once after the general call or the first byte of a 10-bit
    // write, where only A9 A8 have been compared; this outranks the Sender in the choice below.
    const bool several = e.Acknowledged && answered &&
                         (UseOf(*answered) == ReservedUse::GeneralCall ||
                          (answered->Kind == ElementKind::TenBitAddress && !answered->Read));
    return std::string(e.Acknowledged ? "ACK" : "NACK") + (several ? " des esclaves"
                                                           : e.Sender == MasterDriver
                                                               ? " du maître"
                                                               : " de l'esclave");
}

} // namespace

std::string PhaseTitle(const Sequence& sequence, int element) {
    const Element& e = sequence.Elements[element];
    switch (e.Kind) {
    case ElementKind::Idle:
        return "Bus au repos";
    case ElementKind::Start:
        return "START";
    case ElementKind::RepeatedStart:
        return "START répété (Sr)";
    case ElementKind::Stop:
        return "STOP";
    case ElementKind::Address:
        switch (UseOf(e)) {
        case ReservedUse::GeneralCall:
            return "Appel général (0x00, W)";
        case ReservedUse::StartByte:
            return "Octet de START (0000000 R)";
        case ReservedUse::HighSpeedMasterCode:
            return "Code maître Hs (" + Binary(e.Value, 7) + (e.Read ? "1" : "0") + ")";
        default:
            // Other reserved uses keep the plain title; only PhaseSentence mentions the
            // reservation.
            return "Adresse " + Hex(e.Value) + ", " + (e.Read ? "lecture (R)" : "écriture (W)");
        }
    case ElementKind::TenBitAddress:
        return "Adresse 10 bits " + Hex(e.Value, 3) + ", 1er octet (" + (e.Read ? "R" : "W") + ")";
    case ElementKind::TenBitAddressLow:
        return "Adresse 10 bits " + Hex(e.Value, 3) + ", 2e octet";
    case ElementKind::Byte:
        return std::string("Octet ") + Hex(e.Value) +
               (e.Sender == MasterDriver ? " écrit par le maître" : " envoyé par l'esclave");
    case ElementKind::Acknowledge:
        return AckTitle(sequence, element);
    case ElementKind::Stretch:
        return "Étirement de l'horloge (" + std::to_string(e.Periods) + " période" +
               (e.Periods > 1 ? "s" : "") + ")";
    }
    return "";
}

std::string PhaseSentence(const Sequence& sequence, int element) {
    const Element& e = sequence.Elements[element];
    switch (e.Kind) {
    case ElementKind::Idle:
        return "Bus au repos : personne ne tire les lignes, les résistances de rappel "
               "tiennent SCL et SDA au niveau haut.";
    case ElementKind::Start:
        return "START : le maître tire SDA au niveau bas pendant que SCL est haut ; il "
               "prend le bus, tous les esclaves écoutent.";
    case ElementKind::RepeatedStart:
        return "START répété : sans rendre le bus, le maître relâche SDA puis le tire au "
               "niveau bas pendant que SCL est haut, pour changer de sens ou d'esclave.";
    case ElementKind::Stop:
        return "STOP : le maître relâche SDA pendant que SCL est haut ; le bus est libre.";
    case ElementKind::Address:
        return AddressSentence(e);
    case ElementKind::TenBitAddress:
        return TenBitAddressSentence(e);
    case ElementKind::TenBitAddressLow:
        // The element holds the whole address: for 0x2A5 the low byte is shown as 10100101 and, by
        // Hex cutting to two digits, as 0xA5.
        return "Le maître envoie le second octet de l'adresse, A7 à A0 = " +
               Binary(e.Value & 0xFF, 8) + " (" + Hex(e.Value) + ") : seul l'esclave d'adresse " +
               Hex(e.Value, 3) + " reste concerné.";
    case ElementKind::Byte:
        if (e.Sender == MasterDriver) {
            return "Le maître écrit l'octet " + Hex(e.Value) + " (" + Binary(e.Value, 8) +
                   ") : il pilote SDA, bit de poids fort en premier ; l'esclave lit." +
                   (FollowsGeneralCall(sequence, element) ? GeneralCallRequest(e.Value) : "");
        }
        return "L'esclave envoie l'octet " + Hex(e.Value) + " (" + Binary(e.Value, 8) +
               ") : le maître a relâché SDA et fournit l'horloge, l'esclave pilote SDA.";
    case ElementKind::Acknowledge:
        return AckSentence(sequence, element);
    case ElementKind::Stretch:
        return "Étirement de l'horloge : l'esclave n'est pas prêt et maintient SCL au niveau "
               "bas ; le maître a relâché SCL et attend qu'il remonte.";
    }
    return "";
}

std::string SlotSentence(const Sequence& sequence, const Slot& slot) {
    switch (slot.Kind) {
    // These bits have one driver whose act follows from the level: 0 is pulled, 1 is let go to the
    // pull-up. A NACK has no driver and gets its own text.
    case SlotKind::AddressBit:
    case SlotKind::ReadWrite:
    case SlotKind::DataBit:
    case SlotKind::Ack: {
        const std::string who = Who(sequence, slot.Sender);
        const std::string act =
            slot.Value == 0 ? " tire SDA au niveau bas" : " relâche SDA (niveau haut)";
        // The bits of 11110 are named by their values.
        const bool prefix = slot.Name.size() == 1;
        return (prefix ? std::string("bit de 11110") : slot.Name) + " = " +
               std::to_string(slot.Value) + " : " + who + act;
    }
    case SlotKind::Nack:
        return "NACK = 1 : personne ne tire SDA, il reste au niveau haut";
    default:
        // Slots of the remaining kinds take the title of the element they belong to.
        return PhaseTitle(sequence, slot.Element);
    }
}

} // namespace bus
