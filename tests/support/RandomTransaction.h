// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Random transactions in the notation, valid by construction: one to three parts joined by
// repeated STARTs, writes and reads of one to four bytes, NACKs where the bus allows them,
// stretches after acknowledges, addresses and bytes in binary or hex, acknowledges written
// out or left to their defaults.

#include <cstdio>
#include <random>
#include <string>

namespace random_transaction {

inline std::string Binary(int value, int digits) {
    std::string text;
    for (int bit = digits - 1; bit >= 0; --bit) {
        text += (value >> bit) & 1 ? '1' : '0';
    }
    return text;
}

inline std::string Number(std::mt19937& rng, int value, int digits) {
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
        return Binary(value, digits);
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// A valid transaction; a part that ends in a NACK ends the transaction or starts another.
inline std::string Make(std::mt19937& rng) {
    const auto pick = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    std::string text = "S";
    const int parts = pick(1, 3);
    for (int part = 0; part < parts; ++part) {
        if (part > 0) {
            text += " Sr";
        }
        const bool read = pick(0, 1) == 1;
        const int address = pick(0, 127);
        text += " " + Number(rng, address, 7) + (read ? " R" : " W");
        // Nobody may answer the START byte (0000000 R) nor a high-speed master code
        // (00001xx); otherwise, now and then, nobody is there.
        const bool unanswered = (address == 0 && read) || (address & 0x7C) == 0x04;
        if (unanswered || pick(0, 7) == 0) {
            text += " N";
            continue;
        }
        text += pick(0, 1) ? " A" : "";
        const int bytes = pick(1, 4);
        for (int b = 0; b < bytes; ++b) {
            if (pick(0, 4) == 0) {
                // A stretch comes after an acknowledge: write it out first.
                if (text.back() != 'A') {
                    text += " A";
                }
                text += " ~" + std::to_string(pick(1, 16));
            }
            text += " " + Number(rng, pick(0, 255), 8);
            const bool last = b == bytes - 1;
            if (read) {
                if (last) {
                    text += pick(0, 1) ? " N" : "";
                } else {
                    text += pick(0, 1) ? " A" : "";
                }
            } else if (last && pick(0, 5) == 0) {
                text += " N"; // the slave refuses the byte
            } else {
                text += pick(0, 1) ? " A" : "";
            }
        }
    }
    return text + " P";
}

} // namespace random_transaction
