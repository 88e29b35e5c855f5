// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's arguments read into what to do: help, version, an export, the workshop, or
// a refusal that says what was expected. Reading them starts nothing.

#include "bus/Sequence.h"
#include "bus/Timing.h"
#include "engine/BusState.h"
#include "ui/output/DiagramFiles.h"

#include <QString>
#include <QStringList>
#include <optional>

// Exit statuses of the command line.
enum ExitStatus {
    ExitSuccess = 0,
    ExitCannotWrite = 1, // the file (or standard output) could not be written
    ExitBadArguments = 2,
};

// What an export from the command line draws and where it goes.
struct ExportRequest {
    QString File; // "-" for standard output
    DiagramFormat Format = DiagramFormat::Png;
    QString Command;       // idle, start, byte, address-write, address-read, write, read
    TMode Mode = ModeIdle; // the command's
    // Bits as given, most significant first, typed into the window's fields as they are.
    std::optional<QString> Address;
    std::optional<QString> Data;
    // Instead of a command: any transaction, played at Speed.
    std::optional<bus::Sequence> Transaction;
    bus::Speed Speed = bus::Speed::Standard;
    DiagramFileOptions Options;

    bool ToStandardOutput() const { return File == QLatin1String("-"); }
};

struct ParsedCommandLine {
    enum Action { ShowHelp, ShowVersion, Export, OpenWorkshop, Refuse } What = Refuse;
    // The help or version text (for standard output), why the arguments are refused and
    // what was expected instead, or the transaction the workshop opens on (may be empty).
    QString Text;
    ExportRequest Request;
    // The workshop's speed.
    bus::Speed Speed = bus::Speed::Standard;
};

// Reads the arguments (the program's name first), as QCommandLineParser does; needs a
// QCoreApplication for the help text. "--transaction -" reads the transaction from standard
// input and "--transaction @FILE" from a file, here.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);
