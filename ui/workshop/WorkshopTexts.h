// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bus/Sequence.h"
#include "bus/Timing.h"

#include <QString>

class QLabel;

// The words and bands that the workshop and its saved pictures share.

constexpr int TitleBandHeight = 25;

// "S 0x50 W A 0x10 A P — vitesse standard (100 kHz)".
QString TitleOf(const bus::Sequence& transaction, bus::Speed speed);
// The data lane's name, in the lanes and in the signal files.
QString DataLaneName();
// The blue band of the main window's title, white bold text.
void StyleTitleBand(QLabel& label);
// The grey band of the main window's status line.
void StyleStatusLine(QLabel& label);
