// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/PrintableText.h"

#include <cstdio>

namespace bus {

namespace {

// The UTF-8 character at text[i]: its code point and its length in bytes; a length of 0
// where the bytes are not one (a stray byte, a sequence cut short or overlong).
struct Character {
    unsigned CodePoint = 0;
    std::size_t Length = 0;
};

// The lead byte gives the length, then each following byte adds six bits: C3 A9 gives 0x03, then
// 0x03 << 6 | 0x29 = 0xE9. The index i must lie inside the text.
Character CharacterAt(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) {
        return {};
    }
    // The shifted mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
    // three, 0x07 for four.
    unsigned codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Smallest code point that needs each length. C0 80 decodes to 0, below 0x80, so it is refused
    // as overlong; surrogates are refused too.
    static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < least[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint < 0xE000)) {
        return {};
    }
    return {codePoint, length};
}

std::string Escaped(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string PrintableText(const std::string& bytes, std::size_t maxCharacters) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < bytes.size(); ++characters) {
        // Tested only while bytes remain, so a text of exactly maxCharacters gets no ellipsis. An
        // escape counts as one character, however many it prints.
        if (characters == maxCharacters) {
            return shown + "…";
        }
        const Character c = CharacterAt(bytes, i);
        if (c.Length == 0) {
            shown += Escaped("\\x%02X", static_cast<unsigned char>(bytes[i]));
            // Only the bad byte is skipped, so a valid character right after it survives: E2 41
            // gives \xE2 and then A.
            i += 1;
            continue;
        }
        if (c.CodePoint < 0x20 || c.CodePoint == 0x7F) {
            shown += Escaped("\\x%02X", c.CodePoint);
        } else if (c.CodePoint >= 0x80 && c.CodePoint < 0xA0) {
            shown += Escaped("\\u%04X", c.CodePoint);
        } else if (c.CodePoint == '\\') {
            // Doubling keeps a backslash typed in the text distinct from one that begins an
            // escape.
            shown += "\\\\";
        } else {
            shown.append(bytes, i, c.Length);
        }
        i += c.Length;
    }
    return shown;
}

} // namespace bus
