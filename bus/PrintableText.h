// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text that comes from outside (a typed token, a file's name, a channel's name in a
// recording) shown safely: on a terminal, a control character is a command (a new title, a
// colour, a bell), and a byte that is not UTF-8 garbles the line. Every such text goes through
// here before it reaches a terminal, a message box or a file.

#include <cstddef>
#include <string>

namespace bus {

// The text with every control character written \xNN (C0 and DEL) or \uNNNN (C1), every
// byte that is not part of a UTF-8 character written \xNN, and the backslash doubled; other
// characters as they are. With maxCharacters, the text is cut after that many characters
// and "…" added.
std::string PrintableText(const std::string& bytes, std::size_t maxCharacters = std::string::npos);

} // namespace bus
