// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>

// The most a transaction read from standard input or from a file may hold: a few million
// bytes of transaction, far beyond a lesson, and never a whole disk's worth.
constexpr long long MaxTransactionText = 16 * 1024 * 1024;

// The text of a transaction as --transaction gives it: the value itself; "-", what
// standard input holds; "@FILE", what the file holds, lines and tabs separating tokens as
// spaces do. None, with the reason in French, when it cannot be read or is too long.
std::optional<std::string> TransactionSourceText(const QString& value, QString& refusal);
