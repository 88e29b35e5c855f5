// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program started with arguments: they are read, then what they ask for is done in a
// process set up for it (help, version, a refusal, an export without any window on the
// screen).

#include "app/CommandLineParser.h"

// The arguments of the program as started, read with a QCoreApplication of its own (the
// help in French), which is gone when it returns.
ParsedCommandLine ReadCommandLine(int argc, char** argv);

// Help, version, a refusal, an export or an analysis, without any window on the screen. Returns the
// exit status. The workshop (OpenWorkshop) is a window: main() opens it.
int RunCommandLine(const ParsedCommandLine& parsed, int argc, char** argv);
