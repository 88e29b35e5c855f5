// SPDX-License-Identifier: GPL-3.0-or-later
// Saleae Logic's digital export: a header "Time [s],<channel>,…", then one row per change
// with the time in seconds and each channel's 0 or 1. The times may start below zero (before
// the trigger).
#include "capture/Formats.h"
#include "capture/TextLines.h"
#include "capture/Wording.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace capture {

namespace {

using bus::Level;

// Turns rows of level changes into a Recording in one pass. The header fixes the column count and
// gives one line per column after the time. Each later row is split, its time is converted to
// whole nanoseconds from the first row, and its levels go to ChannelLines: Start at time 0, Change
// afterwards. The rate and sample count are worked out last, since without a given rate they
// depend on the smallest gap between rows. The first bad row ends the read with a message that
// carries its line number.
std::string_view Trimmed(std::string_view cell) {
    while (!cell.empty() && std::isspace(static_cast<unsigned char>(cell.front()))) {
        cell.remove_prefix(1);
    }
    while (!cell.empty() && std::isspace(static_cast<unsigned char>(cell.back()))) {
        cell.remove_suffix(1);
    }
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // Spaces inside the quotes stay.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        cell = cell.substr(1, cell.size() - 2);
    }
    return cell;
}

// The cells of a row, trimmed, into cells (reused from row to row).
void Split(std::string_view row, std::vector<std::string_view>& cells) {
    // The cells are views into the row, so they hold only while its text does; clearing keeps the
    // capacity for the next row.
    cells.clear();
    for (;;) {
        const auto comma = row.find(',');
        // With no comma left, the length is npos and the cell runs to the end. "1,,0" gives three
        // cells, and an empty row still gives one, so cells[0] exists after each Split.
        cells.push_back(Trimmed(row.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return;
        }
        row.remove_prefix(comma + 1);
    }
}

// Spaces and case are ignored: "Time [s]" becomes "time[s]" and passes, while "Time [ms]" is
// refused.
bool IsTimeInSeconds(std::string_view cell) {
    std::string lower;
    for (char c : cell) {
        if (c != ' ') {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return lower == "time[s]" || lower == "time(s)" || lower == "time";
}

} // namespace

Result<Recording> ReadSaleaeCsv(const std::string& path, const ReadOptions& options) {
    Recording recording;
    recording.File = path;
    recording.Format = "CSV de Saleae Logic";
    TextLines text(path, 1 << 16);
    const auto atLine = [&](const std::string& reason) {
        return InFile(path, "ligne " + std::to_string(text.Number()) + " : " + reason);
    };
    const auto stopped = [&]() -> Failure {
        if (text.TooLong()) {
            return InFile(path, "ligne " + std::to_string(text.Number() + 1) + " de plus de " +
                                    Count(text.Longest()) +
                                    " octets : ce n'est pas un CSV de Saleae Logic.");
        }
        return InFile(path, "erreur de lecture.");
    };
    std::string_view row;
    if (!text.Opened() || !text.Next(row)) {
        return text.Opened() ? stopped() : InFile(path, "impossible de l'ouvrir.");
    }
    // A UTF-8 byte order mark would otherwise stick to the first cell and make the time column
    // unrecognisable.
    if (row.substr(0, 3) == "\xEF\xBB\xBF") {
        row.remove_prefix(3);
    }
    std::vector<std::string_view> cells;
    Split(row, cells);
    if (!IsTimeInSeconds(cells[0])) {
        return InFile(path, "ce n'est pas un CSV de Saleae Logic : sa première colonne est " +
                                Quoted(std::string(cells[0])) + ", et non « Time [s] ».");
    }
    if (cells.size() < 2) {
        return InFile(path, "aucune voie après la colonne « Time [s] ».");
    }
    ChannelLines lines(recording, options.EdgeBudget);
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const std::string name =
            cells[i].empty() ? "Channel " + std::to_string(i - 1) : std::string(cells[i]);
        // The rows below address a line as i - 1, so lines are added for each column in order,
        // with no gap.
        lines.Add(name, name, static_cast<int>(i - 1));
    }
    ChooseEarly(recording, lines, options);

    // Kept apart because Split refills cells, whose size is then that of the current row.
    const std::size_t columns = cells.size();
    std::optional<long double> first; // seconds
    bus::Time last = 0;
    bus::Time closest = 0; // the smallest time between two rows
    while (text.Next(row)) {
        if (Trimmed(row).empty()) {
            continue;
        }
        Split(row, cells);
        if (cells.size() != columns) {
            return atLine(std::to_string(cells.size()) + " colonnes au lieu de " +
                          std::to_string(columns) + '.');
        }
        long double seconds = 0;
        {
            double value = 0;
            const auto [end, error] =
                std::from_chars(cells[0].data(), cells[0].data() + cells[0].size(), value);
            // The number must fill the whole cell, so "0.5x" is refused. from_chars also accepts
            // "inf" and "nan", hence the finite test.
            if (error != std::errc() || end != cells[0].data() + cells[0].size() ||
                !std::isfinite(value)) {
                return atLine("temps illisible " + Quoted(std::string(cells[0])) + '.');
            }
            seconds = value;
        }
        if (!first) {
            first = seconds;
            if (seconds != 0) {
                recording.Notes.push_back("ses temps commencent à " +
                                          Duration(static_cast<double>(seconds * 1e9L)) +
                                          " : ils sont comptés depuis sa première ligne.");
            }
        }
        // With a first row at -0.001 s, a row at 0.002 s lands at 3,000,000 ns.
        const long double ns = std::round((seconds - *first) * 1e9L);
        if (ns < 0) {
            return atLine("le temps recule (" + std::string(cells[0]) + " s).");
        }
        // Tested before the cast, because converting a floating value that the integer type cannot
        // hold is undefined.
        if (ns > 9.2e18L) {
            return atLine("le temps " + std::string(cells[0]) +
                          " s dépasse ce que le programme compte (292 ans).");
        }
        const bus::Time t = static_cast<bus::Time>(ns);
        // The test above compares with the first row, this one with the previous row. Equal times
        // pass.
        if (t < last) {
            return atLine("le temps recule (" + std::string(cells[0]) + " s).");
        }
        // Rows at the same time are not counted as a gap, and 0 means that none was found yet.
        // Times 0, 500 and 700 ns give 500, then 200.
        if (t > last && (closest == 0 || t - last < closest)) {
            closest = t - last;
        }
        for (std::size_t i = 1; i < columns; ++i) {
            if (cells[i] != "0" && cells[i] != "1") {
                return atLine(Quoted(std::string(cells[i])) + " n'est ni 0 ni 1 (voie " +
                              Quoted(lines.Name(static_cast<int>(i - 1))) + ").");
            }
            const Level level = cells[i] == "1" ? Level::High : Level::Low;
            // A time that rounds to 0 sets starting levels and makes no edge.
            if (t == 0) {
                lines.Start(static_cast<int>(i - 1), level);
            } else {
                lines.Change(static_cast<int>(i - 1), t, level);
            }
        }
        last = t;
    }
    // Next also returns false when it cannot go on, so the end of the loop alone does not prove
    // that the text was read whole.
    if (text.TooLong() || text.Failed()) {
        return stopped();
    }
    if (!first) {
        return InFile(path, "l'enregistrement est vide : aucune ligne après l'en-tête.");
    }
    if (options.Rate) {
        const Result<double> rate = RateToUse(recording, options, std::nullopt, "");
        if (!rate) {
            return rate.Why();
        }
        recording.SampleRate = *rate;
    } else if (closest > 0) {
        // A smallest gap of 500 ns gives 2 MHz. With a single row there is no gap, and the rate
        // stays 0.
        recording.SampleRate = 1e9 / static_cast<double>(closest);
        recording.Notes.push_back(
            "sa fréquence d'échantillonnage n'est pas dans le fichier : la précision de ses "
            "temps est prise égale au plus petit écart entre deux lignes, " +
            Duration(static_cast<double>(closest)) + " ; donnez la fréquence pour mieux faire.");
    }
    recording.Channels.Begin = 0;
    recording.Channels.End = last;
    recording.Channels.SamplePeriod = recording.SampleRate > 0 ? 1e9 / recording.SampleRate : 0;
    // Both ends count: 1000 ns at a 500 ns period is 3 samples. A rate of 0 would leave no period
    // to divide by, so the count is then 1.
    recording.Samples =
        recording.SampleRate > 0
            ? static_cast<std::uint64_t>(std::llround(last / recording.Channels.SamplePeriod)) + 1
            : 1;
    return recording;
}

} // namespace capture
