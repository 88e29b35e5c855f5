// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/SigrokMetadata.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace capture {

namespace {

// Reads the INI text of a session into a SigrokMetadata, and a written sample rate into hertz.
// ParseSigrokMetadata keeps the current section while it goes through the lines and stores keys of
// [device 1] alone. Its checks wait for the end of the text, because the keys may come in any
// order. The rate stays as text there; ParseSampleRate converts it in a separate call and answers
// nullopt for what it cannot read.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast matters: tolower is undefined for a negative char, which a UTF-8 byte can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The number after prefix in key ("probe12" → 12), or nullopt.
std::optional<int> NumberAfter(const std::string& key, const std::string& prefix) {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    int n = 0;
    const char* first = key.data() + prefix.size();
    const char* last = key.data() + key.size();
    const auto [end, error] = std::from_chars(first, last, n);
    // Numbers start at 1, so the caller's *probe - 1 cannot go below 0.
    if (error != std::errc() || end != last || n < 1) {
        return std::nullopt;
    }
    return n;
}

// The whole text must be a number: "8" passes, "8 bits" does not. A minus sign is accepted, so
// callers check the range.
std::optional<int> Whole(const std::string& value) {
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return n;
}

} // namespace

Result<SigrokMetadata> ParseSigrokMetadata(const std::string& text) {
    SigrokMetadata meta;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    bool device = false;
    while (std::getline(lines, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line.front() == '[') {
            // "[Device 1]" becomes "device 1". Without a closing bracket the length is huge and
            // substr stops at the end of the line.
            section = Lower(Trimmed(line.substr(1, line.find(']') - 1)));
            // Stays true once the section was seen, whatever sections follow.
            device = device || section == "device 1";
            continue;
        }
        const auto equals = line.find('=');
        if (section != "device 1" || equals == std::string::npos) {
            continue;
        }
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        const std::string value = Trimmed(line.substr(equals + 1));
        if (key == "samplerate") {
            meta.SampleRate = value;
        } else if (key == "total probes") {
            // An unreadable number becomes -1, which the check after the loop refuses; 0 remains
            // for a key that is absent.
            meta.TotalProbes = Whole(value).value_or(-1);
        } else if (key == "unitsize") {
            meta.UnitSize = Whole(value).value_or(-1);
        } else if (key == "capturefile") {
            meta.CaptureFile = value;
        } else if (const auto probe = NumberAfter(key, "probe")) {
            meta.Probes[*probe - 1] = value;
        } else if (const auto analog = NumberAfter(key, "analog")) {
            meta.AnalogProbes[*analog] = value;
        }
    }
    if (!device) {
        return Failure{"ses métadonnées ne décrivent aucun appareil (pas de section [device 1])."};
    }
    if (meta.TotalProbes < 0 || meta.UnitSize < 0 || meta.UnitSize > 8) {
        return Failure{"ses métadonnées sont illisibles (« total probes » ou « unitsize » : "
                       "1 à 8 octets par échantillon)."};
    }
    if (meta.Probes.empty()) {
        return Failure{"ses métadonnées ne nomment aucune voie logique."};
    }
    if (meta.UnitSize == 0) {
        // Older sessions may leave it out: as many bytes as the channels need.
        const int channels = std::max(meta.TotalProbes, meta.Probes.rbegin()->first + 1);
        // Rounded up to whole bytes: 8 channels give 15 / 8 = 1, 10 give 17 / 8 = 2. The highest
        // probe counts too, in case the total is smaller; Probes is known not to be empty here.
        meta.UnitSize = (channels + 7) / 8;
        if (meta.UnitSize > 8) {
            return Failure{"ses métadonnées annoncent plus de 64 voies logiques."};
        }
    }
    return meta;
}

std::optional<double> ParseSampleRate(const std::string& text) {
    // The number in the C locale's notation whatever the program's locale.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value) || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    std::string unit;
    in >> unit;
    // A third word makes the text unreadable, as in "4 MHz 2".
    std::string rest;
    if (in >> rest) {
        return std::nullopt;
    }
    unit = Lower(unit);
    // No unit means hertz, and 0 marks an unknown one. "1.5 GHz" gives 1.5 × 1e9.
    const double scale = unit.empty() || unit == "hz" ? 1
                         : unit == "khz"              ? 1e3
                         : unit == "mhz"              ? 1e6
                         : unit == "ghz"              ? 1e9
                                                      : 0;
    // The product is tested again, since a finite value can overflow once scaled.
    if (scale == 0 || !std::isfinite(value * scale)) {
        return std::nullopt;
    }
    return value * scale;
}

} // namespace capture
