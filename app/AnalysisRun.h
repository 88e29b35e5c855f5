// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line's work on a recording, without any window system nor QApplication.

#include "app/CommandLineParser.h"

#include <optional>

// The recording read and analysed; none once the reason, and the option that helps where
// one does, is printed on standard error.
std::optional<RecordingAnalysis> AnalyseForCommandLine(const RecordingRequest& request);

// --analyse: the explanation on standard output, as text or JSON. Returns the exit status:
// 1 when the recording cannot be read or shows no transaction, or the output cannot be
// written.
int RunAnalysis(const ParsedCommandLine& parsed);
