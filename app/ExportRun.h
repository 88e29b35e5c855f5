// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandLineParser.h"

// Runs the command of the request in the real main window, never shown, its clock driven
// tick by tick, then writes the picture of the finished run or its signals, to the file or
// to standard output; or writes the whole diagram of the request's transaction, or its
// signals, at its speed. Errors, the window's own messages among them, go to standard
// error. Needs a QApplication; returns the exit status.
int RunExport(const ExportRequest& request);

// Writes the signals of the request's transaction (VCD or WaveJSON), the same as its
// diagram's, without any window system nor QApplication; returns the exit status.
int RunSignalsExport(const ExportRequest& request);

// Writes the signals of the request's recorded transaction (VCD or WaveJSON), its lines as
// the recording holds them, without any window system nor QApplication; returns the exit
// status.
int RunCaptureExport(const ExportRequest& request);
