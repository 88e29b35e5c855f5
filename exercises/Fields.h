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

// The answer in the form the field's Answer has ("0x50", "0x2A5", "W", "A", "Sr", "~3"),
// whatever form the student used (1010000, 0x50, r, lecture, ACK, stop, 3…); nothing if it
// is none. An address is read with the field's width, 7 or 10 bits.
std::optional<std::string> Canonical(const Field& field, const std::string& text);

// Whether the field is a 10-bit address.
bool IsTenBit(const Field& field);

// How a field is written: "R (lecture) ou W (écriture)".
std::string HowWritten(FieldKind kind);

} // namespace exercises
