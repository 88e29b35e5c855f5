// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Timeline.h"
#include "ui/lanes/SignalLanes.h"

// The lanes of a transaction as the program plays it: its timeline's trace, each slot named
// with its value, at the bus's real times.
class TransactionLanes : public SignalLanes {
public:
    explicit TransactionLanes(QWidget* parent = nullptr);

    // Lays the lanes out for the timeline, with nothing drawn yet.
    void SetTimeline(const bus::Timeline& timeline);
    const bus::Timeline& Timeline() const { return timeline_; }

private:
    bus::Timeline timeline_;
};
