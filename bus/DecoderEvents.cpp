// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder's events in French.
#include "bus/Decoder.h"
#include "bus/FrenchNumbers.h"
#include "bus/Narration.h"
#include "bus/Timing.h"

namespace bus {

// Words the decoder's events in French from each event's own fields, keeping no state between
// calls. EventSentence chooses by Kind and passes stretches and 10-bit addresses to helpers, so
// Count, Value, Length and Note mean different things from one kind to the next. SlotWords tests
// exact names, then a leading ~, and takes whatever is left as a bit; its result carries its
// article, so it can follow "avant" in a stretch's sentence. IsFault sorts the kinds apart from
// their wording.
std::string SlotWords(const std::string& name) {
    if (name == "ACK" || name == "NACK") {
        return "l'acquittement (" + name + ")";
    }
    if (name == "S") {
        return "la condition de départ (S)";
    }
    if (name == "Sr") {
        return "la condition de départ répétée (Sr)";
    }
    if (name == "P") {
        return "la condition d'arrêt (P)";
    }
    // Only the first character is tested and the name is copied whole: ~3 gives "l'étirement
    // d'horloge (~3)".
    if (!name.empty() && name[0] == '~') {
        return "l'étirement d'horloge (" + name + ")";
    }
    return "le bit " + name;
}

bool IsFault(EventKind kind) {
    switch (kind) {
    case EventKind::AcknowledgePolling:
    case EventKind::GeneralCall:
    case EventKind::TenBitAddress:
    case EventKind::ClockStretch:
        return false;
    // The recognised kinds are the ones listed, so a kind added to EventKind counts as a fault
    // until it is named above.
    default:
        return true;
    }
}

namespace {

// Signal::Other, the default of Event::On, would read as SDA: events that name a line must have On
// set.
std::string LineName(Signal on) {
    return on == Signal::Scl ? "SCL" : "SDA";
}

// Where in the nine bits of a byte and its acknowledge a condition came.
std::string InsideByte(int bits) {
    // With eight bits already passed the byte is whole, and the ninth is its acknowledge.
    if (bits >= 8) {
        return "pendant le bit d'acquittement";
    }
    // 0 and 1 take the French singular: "après 0 bit", "après 1 bit", "après 2 bits".
    return "au milieu d'un octet, après " + std::to_string(bits) + (bits > 1 ? " bits" : " bit");
}

std::string StretchSentence(const Event& e) {
    std::string text = "SCL reste bas " + DurationText(static_cast<double>(e.Length)) + " " +
                       "avant " + SlotWords(e.Note) + ", " + std::to_string(e.Count) +
                       (e.Count > 1 ? " périodes" : " période") +
                       " de plus que le temps bas habituel du maître : étirement d'horloge par "
                       "l'esclave, ou pause du maître (les lignes seules ne disent pas qui "
                       "tient SCL)";
    // Value is the k of the written ~k, which may be less than Count: 20 periods written ~16 have
    // Count 20 and Value 16. Zero means that the notation has no stretch there.
    if (e.Value > 0) {
        return text + " ; la notation l'écrit ~" + std::to_string(e.Value) +
               ", son étirement le plus long.";
    }
    return text + " ; la notation n'écrit un étirement qu'après un acquittement (A).";
}

std::string TenBitSentence(const Event& e) {
    // Built before the switch because all three sentences use it. Value keeps A9 and A8 in bits 9
    // and 8 even when the second byte was not sent: 0x2A5 >> 8 is 2, so A9 A8 = 10.
    const std::string high =
        "11110 puis ses deux bits de poids fort (A9 A8 = " + Binary(e.Value >> 8, 2) + ")";
    switch (e.Count) {
    case TenBitWhole:
        return "Adresse sur 10 bits " + Hex(e.Value, 3) + " : " + high +
               " dans le premier octet, ses huit autres bits dans le second.";
    case TenBitRead:
        return "Lecture à l'adresse sur 10 bits " + Hex(e.Value, 3) +
               " : après le START répété, le maître renvoie son premier octet seul, " + high +
               ", avec R.";
    // Takes TenBitFirstByteOnly. The whole address is not printed here, since its low eight bits
    // never crossed the bus.
    default:
        return "Adresse sur 10 bits : " + high +
               " ; son second octet, A7 à A0, n'est pas envoyé, les huit autres bits restent "
               "inconnus.";
    }
}

} // namespace

std::string EventSentence(const Event& e) {
    // Without a default label, a compiler that checks switches over enums can point out a kind
    // that has no sentence.
    switch (e.Kind) {
    case EventKind::SdaChangeWhileSclHigh:
        return "SDA monte pendant que SCL est haut " + InsideByte(e.Count) +
               " : le bus y voit une condition d'arrêt (STOP) là où un bit était attendu, et "
               "l'octet commencé est perdu.";
    case EventKind::CutShortByStart:
        return "SDA descend pendant que SCL est haut " + InsideByte(e.Count) +
               " : le bus y voit une condition de départ (START), qui interrompt la "
               "transaction.";
    case EventKind::StartsInsideTransaction:
        return "La capture commence au milieu d'une transaction : ce qui précède la première "
               "condition de départ (START) n'est pas décodé.";
    case EventKind::EndsInsideTransaction:
        return "La capture s'arrête au milieu d'une transaction, avant sa condition d'arrêt "
               "(STOP).";
    case EventKind::Spike:
        // Above one, Count is a number of edges and Length the time they span together; otherwise
        // Length is the width of one pulse.
        if (e.Count > 1) {
            return std::to_string(e.Count) + " fronts parasites en " +
                   DurationText(static_cast<double>(e.Length)) + " sur " + LineName(e.On) +
                   ", des impulsions plus courtes que " + std::to_string(SpikeWidth) +
                   " ns : le filtre d'entrée du bus les supprime.";
        }
        return "Impulsion parasite de " + DurationText(static_cast<double>(e.Length)) + " sur " +
               LineName(e.On) + ", plus courte que " + std::to_string(SpikeWidth) +
               " ns : le filtre d'entrée du bus la supprime.";
    case EventKind::UnknownLevel:
        // The parentheses keep the ?: from taking the whole concatenation as its condition. Index
        // 0 is a real transaction, hence >= 0.
        return "Le niveau de " + LineName(e.On) + " est inconnu (x ou z dans la capture) : " +
               (e.Transaction >= 0 ? "la transaction s'interrompt."
                                   : "rien n'est décodé avant la prochaine condition de "
                                     "départ (START).");
    case EventKind::ClockWithoutStart:
        return "SCL bat, ou une condition d'arrêt (STOP) arrive, sans condition de départ "
               "(START) : ces bits n'appartiennent à aucune transaction.";
    case EventKind::EmptyMessage:
        return "Une condition de départ (START) suivie aussitôt d'une condition d'arrêt (STOP) : "
               "ce message vide est interdit par le protocole, même si bien des circuits le "
               "tolèrent.";
    case EventKind::Unwritable:
        // Note ends the sentence and the full stop is added here, so it must come without one.
        return "La notation ne peut pas écrire cette transaction : " + e.Note + ".";
    case EventKind::AcknowledgePolling:
        return "Scrutation de l'acquittement : l'esclave " + Hex(e.Value) +
               " est occupé par l'écriture qu'il vient de recevoir (une EEPROM l'inscrit dans "
               "sa mémoire) et ne répond pas à son adresse (NACK) ; le maître le rappelle "
               "jusqu'à ce qu'il acquitte.";
    case EventKind::GeneralCall:
        return "Appel général (adresse 0000000, écriture) : le maître s'adresse à tous les "
               "esclaves à la fois.";
    case EventKind::TenBitAddress:
        return TenBitSentence(e);
    case EventKind::ClockStretch:
        return StretchSentence(e);
    }
    // Reached only if Kind holds a value outside the enumerators.
    return "";
}

} // namespace bus
