// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Exercise.h"

#include "bus/Notation.h"
#include "exercises/Completion.h"
#include "exercises/Draw.h"
#include "exercises/Fields.h"
#include "exercises/Mistakes.h"
#include "exercises/PlayedLines.h"
#include "exercises/Prediction.h"

#include <stdexcept>

namespace exercises {

// Builds an exercise of any kind, with its titles and its times in the run. MakeExercise checks
// the seed and level, gets the scenario and a generator, and passes them to ExerciseFrom. There
// the transaction is settled and played first, because the lanes, fields, stops and cells are then
// worked out from Shown and Played. CaptionTime and StopTime read the played times afterwards, to
// tell when a caption may show and where the run halts.
std::string KindTitle(Kind kind) {
    switch (kind) {
    case Kind::Reading:
        return "Lire le chronogramme";
    case Kind::Prediction:
        return "Prédire";
    case Kind::FindMistake:
        return "Trouver l'erreur";
    case Kind::Completion:
        break;
    }
    return "Compléter";
}

std::string KindSlug(Kind kind) {
    switch (kind) {
    case Kind::Reading:
        return "lire";
    case Kind::Prediction:
        return "predire";
    case Kind::FindMistake:
        return "erreur";
    case Kind::Completion:
        break;
    }
    return "completer";
}

std::string WhoWord(Who who) {
    switch (who) {
    case Who::Master:
        return "maître";
    case Who::Slave:
        return "esclave";
    case Who::Nobody:
        break;
    }
    return "personne";
}

namespace {

// Every lane the workshop draws, SCL as the slave holds it where it stretches the clock.
std::vector<Lane> AllLanes(const bus::Timeline& played) {
    std::vector<Lane> lanes = {Lane::Data, Lane::Scl};
    if (played.Stretches()) {
        lanes.push_back(Lane::SclSlave);
    }
    lanes.insert(lanes.end(), {Lane::SdaMaster, Lane::SdaSlave, Lane::Sda});
    return lanes;
}

} // namespace

// The streams of the kinds are 1 to 4, since 0 belongs to the transaction. Level and stream both
// stay below 8, so no two exercises share a generator seed: exercise 4217, level 3, completion
// gives (4217 * 8 + 3) * 8 + 4 = 269916. A fifth level or kind still fits, but stream or level 8
// would collide with a neighbour.
Exercise MakeExercise(Kind kind, int seed, int level) {
    if (seed < FirstSeed || seed > LastSeed) {
        throw std::invalid_argument("le numéro d'exercice va de 0 à 9999");
    }
    if (level < FirstLevel || level > LastLevel) {
        throw std::invalid_argument("le niveau va de 1 à 4");
    }
    // The kind's own stream, so that the transaction stays the same for the four kinds.
    std::mt19937 rng = Generator(seed, level, 1 + static_cast<int>(kind));
    Exercise x = ExerciseFrom(kind, ScenarioFor(seed, level), rng);
    // ExerciseFrom knows neither number and leaves the defaults, so they are filled in here for
    // Label.
    x.Seed = seed;
    x.Level = level;
    return x;
}

Exercise ExerciseFrom(Kind kind, const Scenario& scenario, std::mt19937& rng) {
    Exercise x;
    x.Of = kind;
    x.Situation = scenario;
    // The mistake branch leaves Shown, Played and Lines to PutMistake, as the mistake may lie in
    // the transaction or only in its lines. The switch below reads Shown and Played whichever
    // branch ran.
    if (kind == Kind::FindMistake) {
        PutMistake(x, rng);
    } else {
        x.Shown = x.Situation.Transaction;
        x.Played = bus::Play(x.Shown, x.Situation.BusSpeed);
        x.Lines = LinesOf(x.Played);
    }
    const std::string& story = x.Situation.Story;
    switch (kind) {
    case Kind::Reading:
        // No data lane and no captions here: the names and values of the slots would give the
        // answer away.
        x.Drawing.Lanes = {Lane::Scl, Lane::Sda};
        x.Drawing.SlotCaptions = Captions::None;
        x.Fields = FieldsOf(x.Shown);
        x.Question = story + " Écrivez la transaction que montre le chronogramme, dans la "
                             "notation (S 0x50 W A … P) ou champ par champ : adresse, R/W, "
                             "octets, ACK/NACK, Sr, P.";
        break;
    case Kind::Prediction:
        x.Drawing.Lanes = AllLanes(x.Played);
        x.Drawing.SlotCaptions = Captions::AfterClock;
        x.Drawing.Narration = true;
        x.Stops = StopsOf(x.Shown, x.Played, rng);
        // The slots to predict are blanked on paper, while AfterClock holds back their captions in
        // a running window.
        for (const Stop& stop : x.Stops) {
            x.Drawing.Blanked.push_back(stop.Slot);
        }
        x.Question = story + " Le déroulement s'arrête avant les temps qui comptent : dites "
                             "chaque fois quel niveau aura la ligne et qui la pilote (maître, "
                             "esclave ou personne).";
        break;
    case Kind::FindMistake:
        x.Drawing.Lanes = AllLanes(x.Played);
        x.Question = x.Situation.Intent + " Une erreur s'est glissée dans la transaction : "
                                          "montrez le temps où elle se trouve.";
        break;
    case Kind::Completion:
        x.Drawing.Lanes = {Lane::Data, Lane::Scl, Lane::Sda};
        // Names without values: the student needs to know where each bit is, but its value is the
        // answer.
        x.Drawing.SlotCaptions = Captions::Names;
        x.Cells = CellsOf(x.Played);
        x.Drawing.Blanked = x.Cells;
        x.Question = story + " Complétez SDA, temps par temps, pour la transaction " +
                     bus::TransactionText(x.Shown) + ".";
        break;
    }
    return x;
}

std::string Label(const Exercise& exercise) {
    return "exercice " + std::to_string(exercise.Seed) + ", niveau " +
           std::to_string(exercise.Level);
}

bus::Time CaptionTime(const bus::Timeline& played, int slot) {
    const bus::SlotTime& t = played.Times[static_cast<std::size_t>(slot)];
    // A negative time means that the slot has no such event, while 0 is a valid time. The clock
    // edge comes first, then the condition, then the end of the slot.
    if (t.SclRise >= 0) {
        return t.SclRise;
    }
    // A stretch shows for what it is once it is over.
    return t.Condition >= 0 ? t.Condition : t.End;
}

bus::Time StopTime(const Exercise& exercise, int stop) {
    // at() throws std::out_of_range for a stop the exercise does not have, which is any index when
    // its kind has no stops.
    const int slot = exercise.Stops.at(static_cast<std::size_t>(stop)).Slot;
    return exercise.Played.Times[static_cast<std::size_t>(slot)].Begin;
}

} // namespace exercises
