// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandLineParser.h"

// Writes the worksheet, its answer key and the Moodle quiz that the request asks for, each
// whole or not at all; errors go to standard error. Needs a QApplication (the pictures are
// drawn with the program's fonts); returns the exit status.
int RunWorksheet(const WorksheetRequest& request);
