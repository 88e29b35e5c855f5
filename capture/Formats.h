// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The readers of each format, behind ReadRecording, and what they share.

#include "capture/ChannelLines.h"
#include "capture/Recording.h"

#include <optional>
#include <string>

namespace capture {

Result<Recording> ReadSigrokSession(const std::string& path, const ReadOptions& options);
Result<Recording> ReadVcd(const std::string& path, const ReadOptions& options);
Result<Recording> ReadSaleaeCsv(const std::string& path, const ReadOptions& options);

// The sample rate to use: the one given to the reader (a note says so if it replaces the
// file's), else the file's (fromFile, as the file writes it, or nullopt); a failure that
// asks for one where there is none or it cannot be right. what says where the file gives
// its rate ("ses métadonnées").
Result<double> RateToUse(Recording& recording, const ReadOptions& options,
                         const std::optional<std::string>& fromFile, const std::string& what);

// Once the channels are named and before their edges: SCL and SDA chosen, if the user's
// words or the names settle them, keep all their edges; with BusOnly, the others none.
void ChooseEarly(Recording& recording, ChannelLines& lines, const ReadOptions& options);

} // namespace capture
