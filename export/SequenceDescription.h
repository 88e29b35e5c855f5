// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A field of bits that a sequence carries, as the student typed it and in hexadecimal.
struct DescribedBits {
    std::string Name;   // "adresse", "octet", "donnée"
    std::string Binary; // "1010000", most significant bit first
    std::string Hex;    // "0x50"; empty when a digit is not a bit (0 or 1)
};

// What a signal file or a picture shows, in words, for its metadata: the command, its bits
// and the program that made it.
struct SequenceDescription {
    std::string Command; // "Ecrire donnée", "Envoyer adresse (Lecture)", ...
    std::vector<DescribedBits> Bits;
    std::string Program; // "Trameline 1.0"
};

// The program and its version, as the files name their maker: "Trameline 1.0".
std::string ProgramName();

// The bits in one line: "adresse 1010000 (0x50), donnée 11001010 (0xCA)"; empty without bits.
std::string BitsText(const SequenceDescription& description);

// The command and its bits in one line: "Ecrire donnée : adresse 1010000 (0x50), donnée
// 11001010 (0xCA)", or the command alone.
std::string Headline(const SequenceDescription& description);

// The text in plain ASCII for the formats that take nothing else: accented letters lose
// their accents ("donnée" gives "donnee", "«" gives "\""), any other character outside ASCII
// becomes '?'. The text is UTF-8.
std::string AsciiText(const std::string& text);
