// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A transaction's fields, as "Lire le chronogramme" asks for them, and a student's answer to
// a field read into the notation's own form.

#include "bus/Sequence.h"
#include "exercises/Exercise.h"

#include <optional>
#include <string>
#include <vector>

namespace exercises {

std::vector<Field> FieldsOf(const bus::Sequence& transaction);

// The answer in the form Field::Answer has ("0x50", "W", "A", "Sr", "~3"), whatever form
// the student used (1010000, 0x50, r, lecture, ACK, stop, 3…); nothing if it is none.
std::optional<std::string> Canonical(FieldKind kind, const std::string& text);

// How a field is written: "R (lecture) ou W (écriture)".
std::string HowWritten(FieldKind kind);

} // namespace exercises
