// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Transactions written as datasheets write them, tokens separated by spaces, case ignored:
//   S, Sr, P            START, repeated START, STOP
//   1010000 W, 0x50 R   a 7-bit address (binary or hex) and the R/W bit
//   00010000, 0xCA      a byte: written by the master after W, sent by the slave after R
//   A, N                acknowledge / not acknowledge of the byte before, by its receiver
//   ~k                  after an acknowledge, the slave stretches the clock k bit periods
// A left-out A/N is an acknowledge, except for the last byte read before Sr or P, which
// the master does not acknowledge.

#include "bus/Sequence.h"

#include <string>

namespace bus {

struct NotationError {
    int Token = 0;      // 1-based; one past the last token when the text ends too soon
    int Offset = 0;     // byte offset of the token in the text (the text's length at its end)
    int Length = 0;     // bytes of the token (0 at the end)
    std::string Text;   // the token as written
    std::string Reason; // what was wrong and what was expected, in French
    // "jeton 3 (colonne 8) « 0x80 » : …", or "fin du texte : …".
    std::string Message() const;
};

struct ParsedTransaction {
    bool Valid = false;
    Sequence Transaction;
    NotationError Error;
};

ParsedTransaction ParseTransaction(const std::string& text);

// The transaction in the notation, every acknowledge written out, addresses and bytes in hex.
std::string TransactionText(const Sequence& transaction);

} // namespace bus
