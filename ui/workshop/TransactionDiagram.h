// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Sequence.h"
#include "bus/Timing.h"
#include "ui/output/DiagramSource.h"

#include <memory>

// The lanes grow with the transaction (a clock period is always as wide) and each chart
// keeps a picture of its whole width: beyond this many bytes (addresses included) they would
// take hundreds of megabytes and seconds to draw or save.
constexpr int MaxDrawnBytes = 32;
// The bytes of a transaction on the bus, its addresses' included (two for a 10-bit one).
int BytesOf(const bus::Sequence& transaction);

// The whole of a transaction as a diagram to save or copy: a title band with the
// transaction in the notation and the bus's speed, then its lanes drawn whole over the ruler
// of real times. Needs a QApplication (the lanes are widgets, never shown).
std::unique_ptr<DiagramSource> TransactionDiagramOf(const bus::Sequence& transaction,
                                                    bus::Speed speed);
