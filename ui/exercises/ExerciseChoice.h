// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exercises/Exercise.h"

#include <optional>

// The exercise the window opens on: "exercice 4217, niveau 3", of a kind.
struct ExerciseChoice {
    exercises::Kind Kind = exercises::Kind::Reading;
    int Level = exercises::FirstLevel;
    // Drawn at random when none is given.
    std::optional<int> Seed;
};
