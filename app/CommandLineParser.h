// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's arguments read into what to do: help, version, an export, the workshop, the
// analysis of a recording, or a refusal that says what was expected. Reading them starts
// nothing.

#include "bus/Sequence.h"
#include "bus/Timing.h"
#include "engine/BusState.h"
#include "ui/exercises/ExerciseChoice.h"
#include "ui/output/DiagramFiles.h"
#include "ui/recordings/RecordingAnalysis.h"
#include "ui/worksheets/Worksheet.h"

#include <QString>
#include <QStringList>
#include <optional>

// Exit statuses of the command line.
enum ExitStatus {
    ExitSuccess = 0,
    ExitCannotWrite = 1, // the file (or standard output) could not be written
    ExitCannotRead = 1,  // the recording could not be read, or holds no transaction
    ExitBadArguments = 2,
};

// A logic analyser's recording, and what the user says beside it (--scl, --sda, --rate;
// --speed for an analysis).
struct RecordingRequest {
    QString File;
    RecordingWords Words;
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
    // Instead of a command or a typed transaction: a recorded one, the Index-th (from 1).
    std::optional<RecordingRequest> Capture;
    int Index = 0;
    DiagramFileOptions Options;
    // A transaction's picture in that many rows (--lignes); 0 lets the picture (or the
    // page) choose.
    int Rows = 0;

    bool ToStandardOutput() const { return File == QLatin1String("-"); }
};

// Exercises for a class: a worksheet and its answer key (PDF), a Moodle quiz, or both.
struct WorksheetRequest {
    QString Sheet;     // the worksheet, or empty
    QString AnswerKey; // its answer key, or empty
    QString Moodle;    // the quiz, "-" for standard output, or empty
    int Count = 4;
    int Level = 1;
    int Seed = 0;
    SheetPaper Paper;
};

struct ParsedCommandLine {
    enum Action {
        ShowHelp,
        ShowVersion,
        Export,
        OpenWorkshop,
        OpenExercises,
        Analyse,
        Worksheet,
        Refuse
    } What = Refuse;
    // The help or version text (for standard output), why the arguments are refused and
    // what was expected instead, or the transaction the workshop opens on (may be empty).
    QString Text;
    ExportRequest Request;
    // The workshop's speed.
    bus::Speed Speed = bus::Speed::Standard;
    // The recording to analyse (or that the workshop opens), and how to write what is found:
    // JSON for scripts, else text.
    std::optional<RecordingRequest> Recording;
    bool Json = false;
    // The exercise the exercise window opens on.
    ExerciseChoice Exercise;
    WorksheetRequest Sheets;
};

// Reads the arguments (the program's name first), as QCommandLineParser does; needs a
// QCoreApplication for the help text. "--transaction -" reads the transaction from standard
// input and "--transaction @FILE" from a file, here.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);
