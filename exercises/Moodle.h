// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exercises as a Moodle quiz, in Moodle's XML question format: one embedded-answers (cloze)
// question per exercise, whose blanks Moodle grades by itself (short answers, numbers and
// menus), with the chronogram as a picture embedded in the question and the answer key,
// narration included, as its general feedback.

#include "exercises/Exercise.h"

#include <functional>
#include <string>
#include <vector>

namespace exercises {

// The PNG bytes of an exercise's chronogram as it is printed (its View, its Lines), or an
// empty string for none. The window side draws it.
using PictureSource = std::function<std::string(const Exercise&)>;

// The whole file: a category per level ("$course$/top/Trameline/Niveau 3"), then the
// exercises' questions, in their order.
std::string MoodleQuiz(const std::vector<Exercise>& exercises, const PictureSource& picture);

// "trameline-4217-3-lire": the question's idnumber, and its picture's name with ".png".
std::string QuestionId(const Exercise& exercise);

} // namespace exercises
