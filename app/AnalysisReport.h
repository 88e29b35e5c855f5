// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What --analyse writes: one line per transaction (its number, its time from the start of
// the recording, its notation and its verdict), the figures it fails and its events beneath
// it, then a summary of the whole recording: how the channels were chosen, the counts of
// conditions, acknowledges and addresses, the events outside transactions, the reader's
// notes and what a logic recording cannot measure.

#include "ui/recordings/RecordingAnalysis.h"

#include <QByteArray>
#include <string>

// For a reader, in French.
std::string AnalysisText(const RecordingAnalysis& analysis);

// For a script: a JSON object. Its "transactions" array holds for each transaction its
// "index" (as --index takes it), "time" and "end" (seconds from the start of the
// recording), "notation" (which --transaction plays back; null with a "refusal" where the
// notation cannot write it), "complete", the speed judged at, "verdict", "verdicts" (each
// figure found: its worst value, where and when, its limit, its verdict) and "events";
// "events_outside" holds the events outside any transaction.
// Any text from the file (names, notes) is escaped; bytes that are not UTF-8 become U+FFFD.
QByteArray AnalysisJson(const RecordingAnalysis& analysis);
