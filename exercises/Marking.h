// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a checker gives back: points, and each mistake explained at its slot, about a topic
// that a session counts to say what was missed most.

#include "bus/Sequence.h"
#include "bus/Slots.h"
#include "exercises/Exercise.h"

#include <string>
#include <vector>

namespace exercises {

enum class Topic {
    Start,
    RepeatedStart,
    Stop,
    AddressBit,
    ReadWrite,
    DataBit,
    Acknowledge,
    MasterNack, // the master's NACK on the last byte it reads
    Stretch,
    Driver,   // who drives the line
    Notation, // a transaction that could not be read
    // The mistakes of "Trouver l'erreur", missed.
    MasterAcksLastRead,
    MissingRepeatedStart,
    ReadWriteInverted,
    AddressBitOff,
    SdaChangesWhileSclHigh,
    StopWithoutSetup,
};

// "les bits d'adresse", "le bit R/W", …: what the topic is, in a sentence.
std::string TopicWords(Topic topic);
Topic TopicOf(const bus::Sequence& sequence, const bus::Slot& slot);
Topic TopicOf(MistakeKind kind);

struct Remark {
    int Slot = -1; // where the mistake is; -1 for the whole answer
    Topic About = Topic::Notation;
    std::string Text; // "A3 : SDA est bas quand SCL monte, donc 0"
};

struct Marking {
    int Right = 0;
    int OutOf = 0;
    std::vector<Remark> Remarks;
    // Said after the check, right or wrong: why the answer is what it is.
    std::string Why;
    bool AllRight() const { return Remarks.empty(); }
};

} // namespace exercises
