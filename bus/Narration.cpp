// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/Narration.h"

#include <cstdio>

namespace bus {

std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

std::string Binary(int value, int digits) {
    std::string text;
    for (int bit = digits - 1; bit >= 0; --bit) {
        text += ((value >> bit) & 1) ? '1' : '0';
    }
    return text;
}

namespace {

const char* Who(const Sequence& sequence, int driver) {
    if (driver >= 0 && driver < static_cast<int>(sequence.Devices.size()) &&
        sequence.Devices[driver].Kind == Role::Slave) {
        return "l'esclave";
    }
    return "le maître";
}

// The element an acknowledge answers: the address or byte just before it.
const Element* Acknowledged(const Sequence& sequence, int element) {
    for (int i = element - 1; i >= 0; --i) {
        const ElementKind kind = sequence.Elements[i].Kind;
        if (kind == ElementKind::Address || kind == ElementKind::Byte) {
            return &sequence.Elements[i];
        }
    }
    return nullptr;
}

std::string AddressWords(const Element& e) {
    return "adresse " + Hex(e.Value) + " (" + Binary(e.Value, 7) + "), " +
           (e.Read ? "lecture" : "écriture");
}

std::string AckSentence(const Sequence& sequence, int element) {
    const Element& e = sequence.Elements[element];
    const Element* answered = Acknowledged(sequence, element);
    const bool afterAddress = answered && answered->Kind == ElementKind::Address;
    const bool byMaster = e.Sender == MasterDriver;
    if (e.Acknowledged) {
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
    if (afterAddress) {
        return "NACK : aucun esclave ne répond à cette adresse ; personne ne tire SDA, la "
               "résistance de rappel le laisse au niveau haut, lu comme NACK. Le maître "
               "doit arrêter (STOP) ou recommencer.";
    }
    if (byMaster) {
        return "NACK : le maître ne confirme pas le dernier octet qu'il lit, pour que "
               "l'esclave cesse d'envoyer et relâche SDA : le maître peut alors faire le "
               "STOP ou un START répété.";
    }
    return "NACK : l'esclave refuse l'octet ; il laisse SDA au niveau haut, lu comme NACK. "
           "Le maître doit arrêter (STOP) ou recommencer.";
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
        return "Adresse " + Hex(e.Value) + ", " + (e.Read ? "lecture (R)" : "écriture (W)");
    case ElementKind::Byte:
        return std::string("Octet ") + Hex(e.Value) +
               (e.Sender == MasterDriver ? " écrit par le maître" : " envoyé par l'esclave");
    case ElementKind::Acknowledge:
        return std::string(e.Acknowledged ? "ACK" : "NACK") +
               (e.Sender == MasterDriver ? " du maître" : " de l'esclave");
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
        return "Le maître envoie l'" + AddressWords(e) + " : sept bits d'adresse puis le bit " +
               "RW, chacun posé sur SDA pendant que SCL est bas et lu quand SCL est haut.";
    case ElementKind::Byte:
        if (e.Sender == MasterDriver) {
            return "Le maître écrit l'octet " + Hex(e.Value) + " (" + Binary(e.Value, 8) +
                   ") : il pilote SDA, bit de poids fort en premier ; l'esclave lit.";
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
    case SlotKind::AddressBit:
    case SlotKind::ReadWrite:
    case SlotKind::DataBit:
    case SlotKind::Ack: {
        const std::string who = Who(sequence, slot.Sender);
        const std::string act =
            slot.Value == 0 ? " tire SDA au niveau bas" : " relâche SDA (niveau haut)";
        return slot.Name + " = " + std::to_string(slot.Value) + " : " + who + act;
    }
    case SlotKind::Nack:
        return "NACK = 1 : personne ne tire SDA, il reste au niveau haut";
    default:
        return PhaseTitle(sequence, slot.Element);
    }
}

} // namespace bus
