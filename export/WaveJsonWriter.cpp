// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WaveJsonWriter.h"

#include "common/Texts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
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
    return out + '"';
}

// A stretch of time in which no line changes and the lane stays in one cell, drawn as
// Characters wave characters.
struct Phase {
    long long Begin = 0;
    int Characters = 1;
};

// The sequence cut at every change of every line and at every cell's edge. A phase takes
// about as many characters as quarters of a bit it lasts, and at least one: a short one
// (the data setting in the clock's low time, a condition's hold) is never lost, a long one
// (a stretch) stays long.
std::vector<Phase> PhasesOf(const BusSignals& bus, const std::vector<const bus::Line*>& lines) {
    std::vector<long long> edges;
    bus::EdgesInTime merged(lines);
    while (merged.Next()) {
        edges.push_back(merged.At());
    }
    std::vector<long long> cells;
    for (const SignalCell& cell : bus.Lane) {
        cells.push_back(cell.Begin);
        cells.push_back(cell.End);
    }
    std::sort(cells.begin(), cells.end());
    std::vector<long long> cuts;
    std::merge(edges.begin(), edges.end(), cells.begin(), cells.end(), std::back_inserter(cuts));
    cuts.insert(std::lower_bound(cuts.begin(), cuts.end(), 0LL), 0LL);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const double quarter = bus.BitTime / 4.0;
    std::vector<Phase> phases;
    for (std::size_t i = 0; i < cuts.size() && cuts[i] < bus.Duration; ++i) {
        const long long end =
            i + 1 < cuts.size() ? std::min(cuts[i + 1], bus.Duration) : bus.Duration;
        const int characters =
            quarter > 0 ? static_cast<int>(std::lround((end - cuts[i]) / quarter)) : 1;
        phases.push_back({cuts[i], std::max(1, characters)});
    }
    return phases;
}

// WaveDrom's '.' repeats the previous character.
std::string Compressed(const std::string& wave) {
    std::string out;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        out += i > 0 && wave[i] == wave[i - 1] ? '.' : wave[i];
    }
    return out;
}

std::string SignalWave(const bus::Line& line, const std::vector<Phase>& phases) {
    std::string wave;
    // The phases come in time order: the edges are walked once.
    const auto& edges = line.Edges();
    std::size_t next = 0;
    bus::Level level = line.Initial();
    for (const Phase& phase : phases) {
        while (next < edges.size() && edges[next].At <= phase.Begin) {
            level = edges[next++].To;
        }
        wave += std::string(phase.Characters, LevelDigit(level));
    }
    return Compressed(wave);
}

// '=' opens each cell and carries its label; 'x' stands where the lane has no cell.
std::string LaneWave(const std::vector<SignalCell>& cells, const std::vector<Phase>& phases,
                     std::vector<std::string>& labels) {
    std::string wave;
    const SignalCell* previous = nullptr;
    // Cells and phases both in time order: the cells are walked once.
    std::size_t next = 0;
    for (const Phase& phase : phases) {
        while (next < cells.size() && cells[next].End <= phase.Begin) {
            ++next;
        }
        const SignalCell* cell = nullptr;
        for (std::size_t c = next; c < cells.size() && cells[c].Begin <= phase.Begin; ++c) {
            if (phase.Begin < cells[c].End) {
                cell = &cells[c];
            }
        }
        if (cell == nullptr) {
            wave += previous == nullptr && !wave.empty() ? '.' : 'x';
        } else if (cell != previous) {
            wave += '=';
            labels.push_back(cell->Value < 0 ? cell->Name
                                             : cell->Name + '=' + std::to_string(cell->Value));
        } else {
            wave += '.';
        }
        wave += std::string(phase.Characters - 1, '.');
        previous = cell;
    }
    return wave;
}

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
    for (const auto& line : lines) {
        all.push_back(line.second);
    }
    const std::vector<Phase> phases = PhasesOf(bus, all);
    int characters = 0;
    for (const Phase& phase : phases) {
        characters += phase.Characters;
    }

    std::ostringstream out;
    out << "{ \"head\": { \"text\": " << Quoted(Headline(description) + " — " + description.Program)
        << " },\n  \"config\": { \"hscale\": " << HorizontalScale(characters) << " },\n"
        << "  \"signal\": [\n";
    if (!bus.Lane.empty()) {
        std::vector<std::string> labels;
        const std::string wave = LaneWave(bus.Lane, phases, labels);
        out << "  { \"name\": " << Quoted(bus.LaneName) << ", \"wave\": " << Quoted(wave)
            << ", \"data\": [";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            out << (i > 0 ? ", " : "") << Quoted(labels[i]);
        }
        out << "] },\n";
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out << "  { \"name\": " << Quoted(lines[i].first)
            << ", \"wave\": " << Quoted(SignalWave(*lines[i].second, phases)) << " }"
            << (i + 1 < lines.size() ? ",\n" : "\n");
    }
    out << "] }\n";
    return out.str();
}
