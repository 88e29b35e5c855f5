// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lanes' own name for each lane an exercise names, for the window and the sheets alike.

#include "exercises/Exercise.h"
#include "ui/lanes/LaneLayout.h"

inline Lane LaneFor(exercises::Lane lane) {
    switch (lane) {
    case exercises::Lane::Data:
        return Lane::Data;
    case exercises::Lane::Scl:
        return Lane::Scl;
    case exercises::Lane::SclSlave:
        return Lane::SclSlave;
    case exercises::Lane::SdaMaster:
        return Lane::SdaMaster;
    case exercises::Lane::SdaSlave:
        return Lane::SdaSlave;
    case exercises::Lane::Sda:
        break;
    }
    return Lane::SdaResult;
}
