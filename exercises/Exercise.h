// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exercises on the bus: the student reads, predicts, finds a mistake or completes, and the
// program marks the answer and explains each mistake in French where it is.
//
// How it fits together:
// - An exercise comes from a kind, a seed (0 to 9999) and a level (1 to 4), and is the same
//   on every machine: "exercice 4217, niveau 3" is what a teacher writes on the board. The
//   seed and level give the transaction (Scenarios.h), the same for the four kinds; the
//   kind draws its own parts (the stops, the mistake) from a stream of its own (Draw.h).
// - An exercise is data for a window, a worksheet or a quiz: what to draw (Played, its slots
//   and times; Lines, the lines themselves, a timing mistake included; View, the lanes shown,
//   the slot captions and the slots left blank), what to ask (Question, and the kind's part:
//   Fields, Stops, Error or Cells), and its answer key (AnswerKey.h: the answers and the
//   narration's sentence for each phase).
// - Each kind has its checker (Reading.h, Prediction.h, Mistakes.h, Completion.h), which
//   gives a Marking: points, and a Remark per mistake, at its slot, about a Topic.
// - A Session adds markings up: a score, and what was missed most, as a French sentence.
// - Moodle.h writes exercises as a Moodle quiz that Moodle grades by itself.
// Nothing here draws, and nothing is saved: plain C++ on top of bus/.

#include "bus/Sequence.h"
#include "bus/Timeline.h"
#include "bus/Trace.h"
#include "exercises/Scenarios.h"

#include <random>
#include <string>
#include <vector>

namespace exercises {

enum class Kind {
    Reading,     // "Lire le chronogramme": write down the transaction drawn
    Prediction,  // "Prédire": the run stops before a slot; which level, who drives it
    FindMistake, // "Trouver l'erreur": the transaction holds one mistake; which slot
    Completion,  // "Compléter": set SDA slot by slot
};

constexpr Kind Kinds[] = {Kind::Reading, Kind::Prediction, Kind::FindMistake, Kind::Completion};
constexpr int FirstSeed = 0;
constexpr int LastSeed = 9999;
constexpr int FirstLevel = 1;
constexpr int LastLevel = 4;

// "Lire le chronogramme", "Prédire", "Trouver l'erreur", "Compléter".
std::string KindTitle(Kind kind);
// "lire", "predire", "erreur", "completer": for names of files and questions.
std::string KindSlug(Kind kind);

// The lanes a window draws, as the workshop names them: the data lane (the slots' names and
// values), SCL, SCL as the slave holds it, SDA as the master and as the slave drive it, and
// SDA on the wires.
enum class Lane { Data, Scl, SclSlave, SdaMaster, SdaSlave, Sda };

enum class Captions {
    None,           // no data lane
    Names,          // "A6", "RW", "D7", "ACK": where the slots are, not their values
    NamesAndValues, // as the workshop shows them
    AfterClock,     // name and value once the slot's clock has risen (CaptionTime)
};

struct View {
    std::vector<Lane> Lanes;
    Captions SlotCaptions = Captions::NamesAndValues;
    bool Narration = false;
    // Slots whose SDA lanes are left blank on paper: to fill in, or to predict.
    std::vector<int> Blanked;
};

// Who drives a line in a slot: a device, or nobody (the pull-up holds it high).
enum class Who { Master, Slave, Nobody };
// "maître", "esclave", "personne".
std::string WhoWord(Who who);

// "Lire le chronogramme", answered field by field (or in the notation, which is read into the
// same fields): the conditions, the address, the R/W bit, each byte, each acknowledge, each
// stretch, in the order of the transaction.
enum class FieldKind { Condition, Address, Direction, Byte, Acknowledge, Stretch };

struct Field {
    FieldKind Kind = FieldKind::Condition;
    int Element = 0;    // of the transaction
    int Slot = 0;       // its first slot
    std::string Label;  // "Adresse", "R/W", "Octet 2", "ACK/NACK", "Condition", "Étirement"
    std::string Answer; // as the notation writes it: "Sr", "0x50", "W", "A", "~3"
};

// "Prédire": the run stops before Slot; the student says the level the line will have
// (SDA, or SCL before a stretch) and who drives it.
struct Stop {
    int Slot = 0;
    bus::Signal Line = bus::Signal::Sda;
    int Level = 0;
    Who Driver = Who::Nobody;
    std::string Question;
    std::string Why; // the narration of the slot: who drives the line and why
};

// "Trouver l'erreur": the mistakes that students and drivers make.
enum class MistakeKind {
    MasterAcksLastRead,     // the master acknowledges the last byte it reads
    MissingRepeatedStart,   // a register read without its repeated START
    ReadWriteInverted,      // the R/W bit says the other direction
    AddressBitOff,          // an address one bit off: nobody answers
    SdaChangesWhileSclHigh, // SDA changes while SCL is high (in the lines)
    StopWithoutSetup,       // the STOP without its setup time (in the lines)
};

constexpr MistakeKind MistakeKinds[] = {
    MistakeKind::MasterAcksLastRead,     MistakeKind::MissingRepeatedStart,
    MistakeKind::ReadWriteInverted,      MistakeKind::AddressBitOff,
    MistakeKind::SdaChangesWhileSclHigh, MistakeKind::StopWithoutSetup,
};

struct Mistake {
    MistakeKind Kind = MistakeKind::StopWithoutSetup;
    int Slot = 0; // where it is
    // The slots a student may point at for it (the whole byte sent where a Sr should be).
    int FirstSlot = 0;
    int LastSlot = 0;
    std::string Where; // "au bit A0 de l'adresse 0x51"
    std::string Why;   // the reveal: why it is a mistake
};

struct Exercise {
    Kind Of = Kind::Reading;
    int Seed = 0;
    int Level = FirstLevel;
    // The transaction the master means to make, and what it is for.
    Scenario Situation;
    // What is played: the scenario's transaction, or the one with a mistake in it.
    bus::Sequence Shown;
    // Shown played on the bus: its slots, their names and times (a STOP's moved by a
    // timing mistake).
    bus::Timeline Played;
    // The lines to draw: Played's, or with a timing mistake in them.
    bus::Trace Lines;
    View Drawing;
    std::string Question;
    std::vector<Field> Fields; // Reading
    std::vector<Stop> Stops;   // Prediction, in the order of the run
    Mistake Error;             // FindMistake
    std::vector<int> Cells;    // Completion: the slots whose SDA the student sets
};

// Throws std::invalid_argument when the seed or the level is out of range.
Exercise MakeExercise(Kind kind, int seed, int level);

// An exercise of the kind on any scenario (a transaction typed in the workshop, say), its
// own parts drawn from rng. Throws std::invalid_argument for "Trouver l'erreur" on a
// transaction that leaves room for no mistake (one without a STOP).
Exercise ExerciseFrom(Kind kind, const Scenario& scenario, std::mt19937& rng);

// "exercice 4217, niveau 3"
std::string Label(const Exercise& exercise);

// When a slot's caption may show with Captions::AfterClock: once its clock has risen, its
// condition has happened, or (a stretch) it is over.
bus::Time CaptionTime(const bus::Timeline& played, int slot);

// Where the run stops before a stop's slot: the slot's start, before its SDA is set.
bus::Time StopTime(const Exercise& exercise, int stop);

} // namespace exercises
