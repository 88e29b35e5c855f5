// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WaveJsonWriter.h"

#include "common/Texts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The text as a JSON string, at the end of out.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// A stretch of time in which no line changes and the lane stays in one cell, drawn as
// Characters wave characters.
struct Phase {
    long long Begin = 0;
    int Characters = 1;
};

// Calls f with each phase in time order: the sequence cut at every change of every line and
// at both ends of every cell (the cells in time order). A phase takes about as many
// characters as quarters of a bit it lasts, and at least one: a short one (the data setting
// in the clock's low time, a condition's hold) is never lost, a long one (a stretch) stays
// long. The lines' edges and the cells are walked once, together.
template <typename F>
void ForEachPhase(const BusSignals& bus, const std::vector<const bus::Line*>& lines, F f) {
    const double quarter = bus.BitTime / 4.0;
    bus::EdgesInTime edges(lines);
    bool edgesLeft = edges.Next();
    // The cells' ends one after the other: 2i is where cell i begins, 2i + 1 where it ends.
    const std::size_t cellEnds = 2 * bus.Lane.size();
    std::size_t cellEnd = 0;
    const auto cellEndAt = [&bus](std::size_t i) {
        return i % 2 == 0 ? bus.Lane[i / 2].Begin : bus.Lane[i / 2].End;
    };
    for (long long begin = 0; begin < bus.Duration;) {
        while (edgesLeft && edges.At() <= begin) {
            edgesLeft = edges.Next();
        }
        while (cellEnd < cellEnds && cellEndAt(cellEnd) <= begin) {
            ++cellEnd;
        }
        long long end = bus.Duration;
        if (edgesLeft) {
            end = std::min<long long>(end, edges.At());
        }
        if (cellEnd < cellEnds) {
            end = std::min(end, cellEndAt(cellEnd));
        }
        const int characters =
            quarter > 0 ? static_cast<int>(std::lround((end - begin) / quarter)) : 1;
        f(Phase{begin, std::max(1, characters)});
        begin = end;
    }
}

// A line's level through the phases, given one after the other; WaveDrom's '.' repeats
// the previous character.
class SignalWave {
public:
    explicit SignalWave(const bus::Line& line) : edges_(line.Edges()), level_(line.Initial()) {}

    void Add(const Phase& phase) {
        while (next_ < edges_.size() && edges_[next_].At <= phase.Begin) {
            level_ = edges_[next_++].To;
        }
        const char digit = LevelDigit(level_);
        Text += digit == previous_ ? '.' : digit;
        Text.append(phase.Characters - 1, '.');
        previous_ = digit;
    }

    std::string Text;

private:
    const std::vector<bus::Edge>& edges_;
    std::size_t next_ = 0;
    bus::Level level_;
    char previous_ = '\0';
};

// The data lane through the phases: '=' opens each cell and carries its label; 'x' stands
// where the lane has no cell.
class LaneWave {
public:
    explicit LaneWave(const std::vector<SignalCell>& cells) : cells_(cells) {}

    void Add(const Phase& phase) {
        while (next_ < cells_.size() && cells_[next_].End <= phase.Begin) {
            ++next_;
        }
        const SignalCell* cell = nullptr;
        for (std::size_t c = next_; c < cells_.size() && cells_[c].Begin <= phase.Begin; ++c) {
            if (phase.Begin < cells_[c].End) {
                cell = &cells_[c];
            }
        }
        if (cell == nullptr) {
            Text += previous_ == nullptr && !Text.empty() ? '.' : 'x';
        } else if (cell != previous_) {
            Text += '=';
            Labels.push_back(cell->Value < 0 ? cell->Name
                                             : cell->Name + '=' + std::to_string(cell->Value));
        } else {
            Text += '.';
        }
        Text.append(phase.Characters - 1, '.');
        previous_ = cell;
    }

    std::string Text;
    std::vector<std::string> Labels;

private:
    const std::vector<SignalCell>& cells_;
    std::size_t next_ = 0;
    const SignalCell* previous_ = nullptr;
};

// Wide enough to read on a slide: a short sequence (the idle bus, a START alone) is drawn
// at least as wide as 40 characters, and every character at least as wide as WaveDrom's
// default.
int HorizontalScale(int characters) {
    return characters > 0 && characters < 40 ? (40 + characters - 1) / characters : 1;
}

} // namespace

std::string WriteWaveJson(const BusSignals& bus, const SequenceDescription& description) {
    // The slave's side of SCL only where it holds the clock low.
    const bool stretches = bus.SclSlave.EdgeCount() > 0;
    std::vector<std::pair<const char*, const bus::Line*>> lines = {{Texts::LaneScl, &bus.Scl}};
    if (stretches) {
        lines.push_back({Texts::LaneSclSlave, &bus.SclSlave});
    }
    lines.insert(lines.end(), {{Texts::LaneSdaMaster, &bus.SdaMaster},
                               {Texts::LaneSdaSlave, &bus.SdaSlave},
                               {Texts::LaneSdaResult, &bus.Sda}});
    std::vector<const bus::Line*> all = {&bus.SclMaster};
    std::vector<SignalWave> waves;
    waves.reserve(lines.size());
    for (const auto& line : lines) {
        all.push_back(line.second);
        waves.emplace_back(*line.second);
    }
    LaneWave lane(bus.Lane);
    int characters = 0;
    ForEachPhase(bus, all, [&](const Phase& phase) {
        characters += phase.Characters;
        lane.Add(phase);
        for (SignalWave& wave : waves) {
            wave.Add(phase);
        }
    });

    std::string out = "{ \"head\": { \"text\": ";
    AppendQuoted(out, Headline(description) + " — " + description.Program);
    out += " },\n  \"config\": { \"hscale\": " + std::to_string(HorizontalScale(characters)) +
           " },\n  \"signal\": [\n";
    if (!bus.Lane.empty()) {
        out += "  { \"name\": ";
        AppendQuoted(out, bus.LaneName);
        out += ", \"wave\": ";
        AppendQuoted(out, lane.Text);
        out += ", \"data\": [";
        for (std::size_t i = 0; i < lane.Labels.size(); ++i) {
            out += i > 0 ? ", " : "";
            AppendQuoted(out, lane.Labels[i]);
        }
        out += "] },\n";
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += "  { \"name\": ";
        AppendQuoted(out, lines[i].first);
        out += ", \"wave\": ";
        AppendQuoted(out, waves[i].Text);
        out += i + 1 < lines.size() ? " },\n" : " }\n";
    }
    out += "] }\n";
    return out;
}
