// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A recorded transaction as the program shows a played one: SCL and SDA on the wires, and
// each device's side of them. The wires alone do not say who pulled a line low; the sides
// are deduced from the protocol, as the decoder deduces each slot's driver:
// - SDA low in a slot is the side of the device that sets SDA in it. A slot's device takes
//   over at the slot's first change of SDA while SCL is low (the device before holds its
//   bit until then), or where SCL fell if SDA does not change;
// - SCL is the master's, except where it stays low a whole usual period or more beyond
//   the master's usual low time: there the slave holds it from the fall to the rise (clock
//   stretching) and the master lets it go after its usual low time, as a played stretch
//   does.

#include "bus/Decoder.h"
#include "bus/Trace.h"

namespace bus {

// The lines between from and to (within the wires' span), in a played timeline's order: SCL and
// SDA on the wires, then for the master and for the slave their SCL and SDA sides, named
// "SCL maitre", "SDA maitre", "SCL esclave", "SDA esclave". Times stay the recording's.
Trace DeducedSides(const Trace& wires, const DecodedTransaction& transaction, Time from, Time to);

} // namespace bus
