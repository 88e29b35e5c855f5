// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WaveJsonWriter.h"

#include "common/Texts.h"

#include <cmath>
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

// A quarter of a bit; quarter q is read at its middle, (q + 1/2) T / 4.
double Middle(int quarter, long long bitTime) {
    return (quarter + 0.5) * static_cast<double>(bitTime) / 4.0;
}

// WaveDrom's '.' repeats the previous character.
std::string Compressed(const std::string& wave) {
    std::string out;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        out += i > 0 && wave[i] == wave[i - 1] ? '.' : wave[i];
    }
    return out;
}

std::string SignalWave(const SignalLine& line, int quarters, long long bitTime) {
    std::string wave;
    for (int q = 0; q < quarters; ++q) {
        wave += LevelDigit(line.At(static_cast<long long>(std::floor(Middle(q, bitTime)))));
    }
    return Compressed(wave);
}

// '=' opens each cell and carries its label; 'x' stands where the lane has no cell.
std::string LaneWave(const std::vector<SignalCell>& cells, int quarters, long long bitTime,
                     std::vector<std::string>& labels) {
    std::string wave;
    const SignalCell* previous = nullptr;
    for (int q = 0; q < quarters; ++q) {
        const double middle = Middle(q, bitTime);
        const SignalCell* cell = nullptr;
        for (const SignalCell& c : cells) {
            if (middle > c.Begin && middle < c.End) {
                cell = &c;
            }
        }
        if (cell == nullptr) {
            wave += previous == nullptr && q > 0 ? '.' : 'x';
        } else if (cell != previous) {
            wave += '=';
            labels.push_back(cell->Value < 0 ? cell->Name
                                             : cell->Name + '=' + std::to_string(cell->Value));
        } else {
            wave += '.';
        }
        previous = cell;
    }
    return wave;
}

// Wide enough to read on a slide: a short sequence (the idle bus, a START alone) is drawn
// at least as wide as 40 quarters, and every quarter at least as wide as WaveDrom's default.
int HorizontalScale(int quarters) {
    return quarters > 0 && quarters < 40 ? (40 + quarters - 1) / quarters : 1;
}

} // namespace

std::string WriteWaveJson(const BusSignals& bus, const SequenceDescription& description) {
    // Every quarter whose middle lies within the sequence.
    const int quarters = bus.BitTime > 0 && bus.Duration >= Middle(0, bus.BitTime)
                             ? static_cast<int>(std::floor((bus.Duration - Middle(0, bus.BitTime)) /
                                                           (bus.BitTime / 4.0))) +
                                   1
                             : 0;
    std::ostringstream out;
    out << "{ \"head\": { \"text\": " << Quoted(Headline(description) + " — " + description.Program)
        << " },\n  \"config\": { \"hscale\": " << HorizontalScale(quarters) << " },\n"
        << "  \"signal\": [\n";
    if (!bus.Lane.empty()) {
        std::vector<std::string> labels;
        const std::string wave = LaneWave(bus.Lane, quarters, bus.BitTime, labels);
        out << "  { \"name\": " << Quoted(bus.LaneName) << ", \"wave\": " << Quoted(wave)
            << ", \"data\": [";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            out << (i > 0 ? ", " : "") << Quoted(labels[i]);
        }
        out << "] },\n";
    }
    const std::pair<const char*, const SignalLine*> lines[] = {
        {Texts::LaneScl, &bus.Scl},
        {Texts::LaneSdaMaster, &bus.SdaMaster},
        {Texts::LaneSdaSlave, &bus.SdaSlave},
        {Texts::LaneSdaResult, &bus.Sda},
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        out << "  { \"name\": " << Quoted(lines[i].first)
            << ", \"wave\": " << Quoted(SignalWave(*lines[i].second, quarters, bus.BitTime)) << " }"
            << (i + 1 < std::size(lines) ? ",\n" : "\n");
    }
    out << "] }\n";
    return out.str();
}
