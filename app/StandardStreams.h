// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Standard input, output or error closed by whoever started the program would leave their
// numbers free, and the next file the program opens would take one: its messages or an
// export to "-" would land there. Called first thing, this gives each closed stream the
// empty device instead, and remembers that the output was closed.
void ReserveClosedStandardStreams();

// Whether standard output was closed when the program started.
bool StandardOutputClosed();

// The text on standard error, as one line that names the program.
void PrintError(const QString& text);

// The contents on standard output, all of it or an error: empty on success, else why (in
// French).
QString WriteStandardOutput(const QByteArray& contents);
