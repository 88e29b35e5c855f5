// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ChannelChoice.h"
#include "capture/Formats.h"
#include "capture/SigrokMetadata.h"
#include "capture/Wording.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace capture {

namespace {

// No logic analyser records an I2C bus, whose slowest clocks run at 10 kHz, with fewer
// samples a second; none samples a thousand times faster than the fastest ones do.
constexpr double LowestRate = 1e3;
// Both bounds are themselves accepted: RateToUse refuses only what lies below 1e3 or above 1e12
// samples a second.
constexpr double HighestRate = 1e12;

enum class Format { Sigrok, Vcd, Csv };

// The format told by the file's first bytes, or the reason it cannot be read.
Result<Format> FormatOf(const std::string& path) {
    // Checked before opening, because on some systems fopen succeeds on a directory and only the
    // read fails, which would give a vaguer message.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return InFile(path, "c'est un dossier, pas un enregistrement.");
    }
    // The file is closed on every return; unique_ptr does not call fclose on a null pointer.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        // Copied at once, since later library calls may change errno.
        const int error = errno;
        return InFile(path, error == ENOENT   ? "fichier introuvable."
                            : error == EACCES ? "lecture refusée (droits du fichier)."
                                              : "impossible de l'ouvrir.");
    }
    char head[512];
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    // Nothing read means either an error or an empty file, and only ferror tells them apart.
    if (got == 0) {
        return std::ferror(file.get()) ? InFile(path, "impossible de le lire.")
                                       : InFile(path, "le fichier est vide.");
    }
    // The signature that opens a ZIP archive, the container of sigrok sessions. Only the signature
    // is checked here, so another ZIP also goes to the sigrok reader.
    if (got >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0) {
        return Format::Sigrok;
    }
    // Skips a UTF-8 byte order mark, then white space, so that text formats are told by their
    // first real character.
    std::size_t i = got >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < got && std::isspace(static_cast<unsigned char>(head[i]))) {
        ++i;
    }
    if (i < got && head[i] == '$') {
        return Format::Vcd;
    }
    const char time[] = "time";
    std::size_t k = 0;
    // Compares without regard to case and stops at the end of what was read: "Time [s]" reaches k
    // = 4 and is CSV, while a file holding just "Tim" stops at 3 and is refused.
    while (k < 4 && i + k < got &&
           std::tolower(static_cast<unsigned char>(head[i + k])) == time[k]) {
        ++k;
    }
    if (k == 4) {
        return Format::Csv;
    }
    return InFile(path, "ce n'est pas un enregistrement d'analyseur logique (ni session sigrok "
                        ".sr, ni VCD, ni CSV de Saleae Logic).");
}

} // namespace

// The file's content alone picks the reader, whatever its extension. FormatOf closes the file
// before the reader is given the path.
Result<Recording> ReadRecording(const std::string& path, const ReadOptions& options) {
    const Result<Format> format = FormatOf(path);
    if (!format) {
        return format.Why();
    }
    switch (*format) {
    case Format::Sigrok:
        return ReadSigrokSession(path, options);
    case Format::Vcd:
        return ReadVcd(path, options);
    default:
        return ReadSaleaeCsv(path, options);
    }
}

Result<double> RateToUse(Recording& recording, const ReadOptions& options,
                         const std::optional<std::string>& fromFile, const std::string& what) {
    const std::string give = " ; donnez la fréquence réelle de l'enregistrement.";
    // Why a rate cannot be right, if it cannot.
    const auto wrong = [](double rate) -> std::optional<std::string> {
        // The isfinite test is needed for NaN, which compares false with both bounds and would
        // otherwise be accepted.
        if (!std::isfinite(rate) || rate < LowestRate) {
            return "un bus I2C ne s'enregistre pas à moins de " + Frequency(LowestRate);
        }
        if (rate > HighestRate) {
            return "aucun analyseur logique n'échantillonne au-delà de " + Frequency(HighestRate);
        }
        return std::nullopt;
    };
    // A rate given by the user wins outright: the file's text is quoted in the note but not
    // parsed, so an unreadable rate in the file does no harm here. The given rate must still pass
    // the same bounds, and the note is added only once it has.
    if (options.Rate) {
        const double rate = *options.Rate;
        if (const auto why = wrong(rate)) {
            return InFile(recording.File,
                          "la fréquence d'échantillonnage donnée, " + Frequency(rate) +
                              ", ne peut pas être juste : " + *why + give,
                          Remedy::GiveRate);
        }
        if (fromFile) {
            recording.Notes.push_back("fréquence d'échantillonnage : " + Frequency(rate) +
                                      ", donnée à la lecture (le fichier dit " + Quoted(*fromFile) +
                                      ").");
        }
        return rate;
    }
    if (!fromFile) {
        return InFile(recording.File, "aucune fréquence d'échantillonnage dans " + what + give,
                      Remedy::GiveRate);
    }
    // From here the file's own rate is used. Text that can't be parsed and a rate out of bounds
    // fail with different messages, but both carry Remedy::GiveRate, since a rate given by the
    // user gets past either.
    const std::optional<double> rate = ParseSampleRate(*fromFile);
    if (!rate) {
        return InFile(recording.File,
                      "fréquence d'échantillonnage illisible dans " + what + " (" +
                          Quoted(*fromFile) + ")" + give,
                      Remedy::GiveRate);
    }
    if (const auto why = wrong(*rate)) {
        return InFile(recording.File,
                      "la fréquence d'échantillonnage de " + Frequency(*rate) + " (selon " + what +
                          ") ne peut pas être juste : " + *why + give,
                      Remedy::GiveRate);
    }
    return *rate;
}

// Must run after every channel is added and before any edge: Ignore does not take stored edges off
// the budget's count.
void ChooseEarly(Recording& recording, ChannelLines& lines, const ReadOptions& options) {
    const auto pair = ChooseBeforeReading(recording, options.Scl, options.Sda);
    // Not an error: with no pair settled, every channel goes on being read, even with BusOnly,
    // because the edges are then needed to find SCL and SDA.
    if (!pair) {
        return;
    }
    lines.Choose(pair->first);
    lines.Choose(pair->second);
    // With two channels or fewer there is nothing besides the pair to ignore, so the note would be
    // pointless.
    if (!options.BusOnly || lines.Count() <= 2) {
        return;
    }
    for (int c = 0; c < lines.Count(); ++c) {
        if (c != pair->first && c != pair->second) {
            lines.Ignore(c);
        }
    }
    recording.Notes.push_back("seuls SCL et SDA sont lus : les autres canaux sont laissés "
                              "inconnus.");
}

} // namespace capture
