// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Transactions written as datasheets write them, tokens separated by spaces, case ignored:
//   S, Sr, P               START, repeated START, STOP
//   1010000 W, 0x50 R      a 7-bit address (binary or hex) and the R/W bit
//   1010100101 W, 0x2A5 W  a 10-bit address (ten binary or three hex digits); its two bytes
//                          are acknowledged one after the other (S 0x2A5 W A A …), and a
//                          read sends the first one again after a repeated START, once the
//                          whole address is written (… Sr 0x2A5 R A 0xCA N P)
//   00010000, 0xCA         a byte: written by the master after W, sent by the slave after R
//   A, N                   acknowledge / not acknowledge of the byte before, by its receiver
//   ~k                     after an acknowledge, the slave stretches the clock k bit periods
// The digits of a number say its width: an address has 7 binary digits or at most 2 hex
// ones, a 10-bit address 10 or 3, a byte 8 or at most 2; a stretch has at most 2 digits.
// A left-out A/N is an acknowledge, except for the last byte read before Sr or P, which
// the master does not acknowledge, and for the START byte (0000000 R) and the high-speed
// mode's master codes (00001xx), which nobody may acknowledge.

#include "bus/Sequence.h"

#include <string>

namespace bus {

struct NotationError {
    int Token = 0;      // 1-based; one past the last token when the text ends too soon
    int Offset = 0;     // byte offset of the token in the text (the text's length at its end)
    int Length = 0;     // bytes of the token (0 at the end)
    std::string Text;   // the token as written
    std::string Reason; // what was wrong and what was expected, in French
    // "jeton 3 (colonne 8) « 0x80 » : …", or "fin du texte : …"; the token quoted as
    // QuotedToken gives it.
    std::string Message() const;
};

struct ParsedTransaction {
    bool Valid = false;
    Sequence Transaction;
    NotationError Error;
};

ParsedTransaction ParseTransaction(const std::string& text);

// The transaction in the notation, every acknowledge written out, addresses and bytes in hex;
// ParseTransaction reads it back as the same transaction.
std::string TransactionText(const Sequence& transaction);

// A token fit to quote in a message: its first few dozen characters (then "…"), control
// characters and bytes that are not UTF-8 written as \x1B, \u0085, a backslash as \\.
std::string QuotedToken(const std::string& token);

} // namespace bus
