// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Sequence.h"
#include "bus/Timing.h"
#include "ui/lanes/LanesPicture.h"
#include "ui/output/DiagramSource.h"

#include <memory>

// The whole of a transaction as a diagram to save or copy: a title band with the transaction
// in the notation and the bus's speed, then its lanes drawn whole over the ruler of real
// times, cut into rows when it is long (one row while it fits a bitmap, by default). A
// bitmap too large to be drawn is refused with the reason. Needs a QApplication.
std::unique_ptr<DiagramSource> TransactionDiagramOf(const bus::Sequence& transaction,
                                                    bus::Speed speed, PictureRows rows = {});
