// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/recordings/RecordingAnalysis.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// A recording read and analysed for a window: the analysis, or why there is none; and the
// channels of the file, for the question that the window asks when SCL and SDA cannot be
// chosen without the user.
struct OpenedRecording {
    capture::Result<RecordingAnalysis> Analysis;
    // As the user sees them ("5 (SDA)"), and as RecordingWords names them.
    QStringList Channels;
    std::vector<std::string> ChannelWords;
};

// Reads and analyses the file on a worker thread; meanwhile the window keeps painting (the
// user's input waits) under a busy cursor: an hour's recording takes a second or two.
OpenedRecording OpenWhileWaiting(const QString& path, const RecordingWords& words);
