// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Marking.h"

namespace exercises {

// Turns slots and planted mistakes into topics, and topics into French noun phrases that fit
// inside a sentence. One overload of TopicOf classifies a slot, looking into the sequence when the
// slot alone isn't enough; the other maps a mistake's kind one to one. Both give a Topic that
// TopicWords can put into words. Nothing here keeps state, so the calls can come in any order.
std::string TopicWords(Topic topic) {
    switch (topic) {
    case Topic::Start:
        return "le START";
    case Topic::RepeatedStart:
        return "le START répété (Sr)";
    case Topic::Stop:
        return "le STOP";
    case Topic::AddressBit:
        return "les bits d'adresse";
    case Topic::ReadWrite:
        return "le bit R/W";
    case Topic::DataBit:
        return "les bits de donnée";
    case Topic::Acknowledge:
        return "l'acquittement (ACK ou NACK)";
    case Topic::MasterNack:
        return "le NACK du maître sur le dernier octet lu";
    case Topic::Stretch:
        return "l'étirement d'horloge";
    case Topic::Driver:
        return "qui pilote la ligne";
    case Topic::Notation:
        return "l'écriture de la transaction";
    case Topic::MasterAcksLastRead:
        return "le maître qui acquitte le dernier octet lu";
    case Topic::MissingRepeatedStart:
        return "le START répété oublié";
    case Topic::ReadWriteInverted:
        return "le bit R/W inversé";
    case Topic::AddressBitOff:
        return "l'adresse fausse d'un bit";
    case Topic::SdaChangesWhileSclHigh:
        return "SDA qui change pendant que SCL est haut";
    case Topic::StopWithoutSetup:
        return "le STOP sans son temps d'établissement";
    }
    // Reached only by a value outside the enum, as the cases above return for the named topics.
    return "";
}

// The slot must come from this same sequence, since its Element is used as an index into the
// elements.
Topic TopicOf(const bus::Sequence& sequence, const bus::Slot& slot) {
    switch (slot.Kind) {
    case bus::SlotKind::Start:
        return Topic::Start;
    case bus::SlotKind::RepeatedStart:
        return Topic::RepeatedStart;
    case bus::SlotKind::Stop:
        return Topic::Stop;
    case bus::SlotKind::AddressBit:
        return Topic::AddressBit;
    case bus::SlotKind::ReadWrite:
        return Topic::ReadWrite;
    case bus::SlotKind::DataBit:
        return Topic::DataBit;
    case bus::SlotKind::Ack:
    case bus::SlotKind::Nack: {
        // A NACK counts as the master's only if the master sends it: a slave's NACK, or an ACK
        // from either side, stays under Acknowledge.
        const bus::Element& e = sequence.Elements[static_cast<std::size_t>(slot.Element)];
        return e.Sender == bus::MasterDriver && !e.Acknowledged ? Topic::MasterNack
                                                                : Topic::Acknowledge;
    }
    case bus::SlotKind::Stretch:
        return Topic::Stretch;
    case bus::SlotKind::Idle:
        // An idle slot has no topic of its own and falls back to Notation.
        break;
    }
    return Topic::Notation;
}

Topic TopicOf(MistakeKind kind) {
    switch (kind) {
    case MistakeKind::MasterAcksLastRead:
        return Topic::MasterAcksLastRead;
    case MistakeKind::MissingRepeatedStart:
        return Topic::MissingRepeatedStart;
    case MistakeKind::ReadWriteInverted:
        return Topic::ReadWriteInverted;
    case MistakeKind::AddressBitOff:
        return Topic::AddressBitOff;
    case MistakeKind::SdaChangesWhileSclHigh:
        return Topic::SdaChangesWhileSclHigh;
    case MistakeKind::StopWithoutSetup:
        // Leaves the switch for the return below, so that all paths return a topic.
        break;
    }
    return Topic::StopWithoutSetup;
}

} // namespace exercises
