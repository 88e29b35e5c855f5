// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Timing.h"

#include <QString>
#include <QStringList>
#include <optional>

// trameline --atelier [--transaction TEXT] [--speed standard|fast|fast-plus]: the program
// starts on the transaction workshop, with the transaction played if one is given.
struct WorkshopStart {
    QString Transaction;
    bus::Speed Speed = bus::Speed::Standard;
};

// The workshop's start when the arguments (the program's name first) ask for it; empty
// otherwise, and when they cannot be read (refusal then says why).
std::optional<WorkshopStart> WorkshopStartOf(const QStringList& arguments, QString& refusal);
