// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    QString Command; // idle, start, byte, address-write, address-read, write, read
    // Bits as given, most significant first, typed into the window's fields as they are.
    std::optional<QString> Address;
    std::optional<QString> Data;
    DiagramFileOptions Options;

    bool ToStandardOutput() const { return File == QLatin1String("-"); }
};

struct ParsedCommandLine {
    enum Action { ShowHelp, ShowVersion, Export, Refuse } What = Refuse;
    // The help or version text (for standard output), or why the arguments are refused
    // and what was expected instead.
    QString Text;
    ExportRequest Request;
};

// Reads the arguments (the program's name first), as QCommandLineParser does; needs a
// QCoreApplication for the help text.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

// The program started with arguments: help, version or an export, without any window on
// the screen. Returns the exit status.
int RunCommandLine(int argc, char** argv);
