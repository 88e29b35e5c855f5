// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trace of a played sequence: SCL and SDA on the wires, then each driver's side of them,
// at exact times.

#include "bus/Timeline.h"
#include "bus/Trace.h"

namespace bus {

Trace TraceOf(const Timeline& timeline);

} // namespace bus
