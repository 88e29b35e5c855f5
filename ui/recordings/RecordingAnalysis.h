// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A logic analyser's recording explained: read, its SCL and SDA chosen, its transactions
// decoded and each judged against the published timing figures. What the command line
// prints and what the workshop lists both come from here. Plain C++, no Qt.

#include "bus/Decoder.h"
#include "bus/Timing.h"
#include "bus/Verdicts.h"
#include "capture/ChannelChoice.h"
#include "capture/Recording.h"

#include <optional>
#include <string>
#include <vector>

// What the user says beside the file: the channels, where their names leave them open or
// mislead; the sample rate, where the file has none or a wrong one; the speed to judge at,
// where the clock should not tell it.
struct RecordingWords {
    std::optional<std::string> Scl;
    std::optional<std::string> Sda;
    std::optional<double> Rate;
    std::optional<bus::Speed> Speed;
};

struct RecordingAnalysis {
    // The channels of the other lines are listed, their edges not kept.
    capture::Recording Recording;
    capture::ChannelChoice Choice;
    // SCL and SDA on the wires.
    bus::Trace Bus;
    bus::Decoded Decoded;
    // One per transaction.
    std::vector<bus::Verdicts> Judged;
};

// The recording in the file, with the edges of SCL and SDA alone where the words or the
// channels' names tell them before the samples are read; or why it cannot be read.
capture::Result<capture::Recording> ReadForAnalysis(const std::string& path,
                                                    const RecordingWords& words);

// The recording's transactions, judged; or why there are none: the channels cannot be
// chosen (Remedy::GiveChannels), or the bus shows no transaction on them.
capture::Result<RecordingAnalysis> Analyse(capture::Recording recording,
                                           const RecordingWords& words);

// Both steps.
capture::Result<RecordingAnalysis> AnalyseFile(const std::string& path,
                                               const RecordingWords& words);

// How often the bus's conditions, acknowledges and addresses occur in the recording.
struct AddressCount {
    int Address = 0;
    bool TenBit = false;
    int Writes = 0;
    int Reads = 0;
};

struct RecordingCounts {
    int Starts = 0;
    int RepeatedStarts = 0;
    int Stops = 0;
    int Acks = 0;
    int Nacks = 0;
    int Bytes = 0; // data bytes, addresses apart
    // In increasing address; a 10-bit address counted once per transaction where it is
    // written whole or read.
    std::vector<AddressCount> Addresses;
    // Transactions by their overall verdict.
    int Conforming = 0;
    int NotConforming = 0;
    int Undecidable = 0;
    int Incomplete = 0; // cut short, or cut by the recording
};

RecordingCounts CountsOf(const RecordingAnalysis& analysis);

// The time of a transaction: its START's, in ns from the start of the recording.
bus::Time StartOf(const bus::DecodedTransaction& transaction);

// The text of the transaction in the notation, which ParseTransaction reads back; empty
// with the reason when the notation cannot write it (a transaction cut short, or one it
// refuses).
struct WrittenTransaction {
    std::string Text;
    std::string Refusal;
};
WrittenTransaction WrittenOf(const bus::DecodedTransaction& transaction);

// The figures a transaction does not conform to, or cannot be judged on at the
// recording's resolution: "tLOW, fSCL".
std::string FiguresJudged(const bus::Verdicts& verdicts, bus::Verdict judged);
// In a few words: "conforme", "non conforme (tLOW, fSCL)", "indécidable (tHD;DAT)".
std::string VerdictWords(const bus::Verdicts& verdicts);

// "« capture.sr » : session sigrok, 1 MHz, 8 canaux, 724 000 000 échantillons (12 min 4 s)."
std::string RecordingSentence(const capture::Recording& recording);
// "START 12, START répété 7, STOP 11, ACK 40, NACK 7 ; 21 octets de données."
std::string CountsSentence(const RecordingCounts& counts);
// "0x68 (12 écritures, 7 lectures), 0x50 (1 écriture)".
std::string AddressesSentence(const RecordingCounts& counts);
// "773 transactions : 770 conformes, 2 non conformes, 1 incomplète."
std::string VerdictsSentence(const RecordingCounts& counts, std::size_t transactions);
