// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SequenceDescription.h"

namespace {

// The Latin-1 letters that French writes, without their accents, from U+00C0 on.
const char* const Unaccented = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPs"
                               "aaaaaaaceeeeiiiidnooooo/ouuuuypy";

} // namespace

// Puts a sequence's description into single lines of text and reduces text to ASCII. Headline sets
// the command before the fields that BitsText joins. AsciiText is independent of both and takes
// any UTF-8 string.
std::string ProgramName() {
    return "Trameline " TRAMELINE_VERSION;
}

std::string BitsText(const SequenceDescription& description) {
    std::string out;
    for (const DescribedBits& bits : description.Bits) {
        out += (out.empty() ? "" : ", ") + bits.Name + ' ' + bits.Binary;
        if (!bits.Hex.empty()) {
            out += " (" + bits.Hex + ')';
        }
    }
    return out;
}

std::string Headline(const SequenceDescription& description) {
    const std::string bits = BitsText(description);
    return bits.empty() ? description.Command : description.Command + " : " + bits;
}

std::string AsciiText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        // The code point of a multi-byte sequence; its continuation bytes are passed over.
        int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload. For "é" (C3 A9), 0xC3 & 0x1F is 3, then 3 << 6 |
        // 0x29 gives 0xE9, entry 41 of Unaccented: 'e'.
        unsigned code = length == 1 ? 0 : byte & (0x7F >> length);
        // Stopping at a byte that continues nothing leaves it to be read as a character of its
        // own, so a sequence cut short does not swallow the next letter.
        for (int k = 1; k < length && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
             ++k) {
            code = code << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F);
        }
        if (code >= 0xC0 && code <= 0xFF) {
            out += Unaccented[code - 0xC0];
        } else if (code == 0xAB || code == 0xBB) {
            out += '"';
        } else if (code == 0x152 || code == 0x153) {
            out += code == 0x152 ? "OE" : "oe";
        } else if (code == 0xA0 || code == 0x202F) {
            out += ' ';
        } else {
            out += '?';
        }
    }
    return out;
}
