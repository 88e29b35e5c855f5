// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TransactionLanes.h"

TransactionLanes::TransactionLanes(QWidget* parent) : SignalLanes(parent) {}

void TransactionLanes::SetTimeline(const bus::Timeline& timeline) {
    timeline_ = timeline;
    SetContent(LaneContentOf(timeline_));
}
