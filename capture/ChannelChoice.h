// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which of a recording's channels is SCL and which is SDA: as the user gives them (a name,
// a VCD path or a number), else by their names ("SCL", "sda", "PB2/SCL", "CLK", "DATA"),
// else by how they behave. The choice always comes with the French sentence that says how
// it was made.

#include "bus/Trace.h"
#include "capture/Recording.h"
#include "capture/Result.h"

#include <optional>
#include <string>

namespace capture {

struct ChannelChoice {
    int Scl = -1; // indices of lines in the recording's Channels
    int Sda = -1;
    std::string How; // "SCL est le canal « SCL » et SDA le canal « SDA », d'après leurs noms."
    // Another pair would do as well: Scl and Sda are the likelier, and the user should say.
    bool Ambiguous = false;
};

// The choice, or why none can be made: a channel given that does not exist, or no pair of
// channels named or behaving as SCL and SDA (the user must then give them).
Result<ChannelChoice> ChooseChannels(const Recording& recording,
                                     const std::optional<std::string>& scl,
                                     const std::optional<std::string>& sda);

// SCL and SDA alone, as the lines "SCL" and "SDA" on the wires.
bus::Trace BusTraceOf(const Recording& recording, const ChannelChoice& choice);

// While a file is read, before its edges: SCL and SDA if the user's words or the channels'
// names settle them both (channel indices), else nullopt.
std::optional<std::pair<int, int>> ChooseBeforeReading(const Recording& recording,
                                                       const std::optional<std::string>& scl,
                                                       const std::optional<std::string>& sda);

} // namespace capture
