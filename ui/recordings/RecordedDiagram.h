// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/lanes/LaneContent.h"
#include "ui/lanes/LanesPicture.h"
#include "ui/output/DiagramSource.h"
#include "ui/recordings/RecordingAnalysis.h"

#include <memory>

// The span of a recording that shows one of its transactions: SCL and SDA as recorded and
// each device's side of them as the protocol tells it, from a clock period before its START
// to one after its end, and the data lane at the recorded times.
LaneContent RecordedLaneContent(const RecordingAnalysis& analysis, std::size_t index);

// "SDA Maitre et Esclave déduits · « ds3231.sr », n° 3 à 12,345 ms : S 0x68 W A 0x0E A P".
QString RecordedTitle(const RecordingAnalysis& analysis, std::size_t index);

// One transaction of a recording as a diagram to save or copy: its title band and its lanes
// at the recorded times; its signals as the signal files hold them. Needs a QApplication.
std::unique_ptr<DiagramSource> RecordedDiagramOf(std::shared_ptr<const RecordingAnalysis> analysis,
                                                 std::size_t index, PictureRows rows = {});
