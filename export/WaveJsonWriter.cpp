// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WaveJsonWriter.h"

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

// A quarter of a bit; quarter q is read at its middle, (q + 1/2) P / 4.
double Middle(int quarter, int bitPeriod) {
    return (quarter + 0.5) * bitPeriod / 4.0;
}

// WaveDrom's '.' repeats the previous character.
std::string Compressed(const std::string& wave) {
    std::string out;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        out += i > 0 && wave[i] == wave[i - 1] ? '.' : wave[i];
    }
    return out;
}

std::string SignalWave(const std::vector<SignalPoint>& points, int quarters, int bitPeriod) {
    std::string wave;
    for (int q = 0; q < quarters; ++q) {
        wave += LevelDigit(LevelAfter(points, Middle(q, bitPeriod)));
    }
    return Compressed(wave);
}

// '=' opens each cell and carries its label; 'x' stands where the lane has no cell.
std::string LaneWave(const std::vector<LaneCell>& cells, int quarters, int bitPeriod,
                     std::vector<std::string>& labels) {
    std::string wave;
    const LaneCell* previous = nullptr;
    for (int q = 0; q < quarters; ++q) {
        const double middle = Middle(q, bitPeriod);
        const LaneCell* cell = nullptr;
        for (const LaneCell& c : cells) {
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

const char* LaneName(TMode mode) {
    switch (mode) {
    case ModeByte:
        return "Données";
    case ModeAddress:
        return "Adresse";
    default:
        return "Adresse et données";
    }
}

} // namespace

std::string WriteWaveJson(const RunSignals& run) {
    // Every quarter whose middle lies within the run.
    const int quarters =
        run.BitPeriod > 0
            ? static_cast<int>(std::floor((run.LastSample() - Middle(0, run.BitPeriod)) /
                                          (run.BitPeriod / 4.0))) +
                  1
            : 0;
    std::ostringstream out;
    out << "{ \"signal\": [\n";
    if (!run.Lane.empty()) {
        std::vector<std::string> labels;
        const std::string wave = LaneWave(run.Lane, quarters, run.BitPeriod, labels);
        out << "  { \"name\": " << Quoted(LaneName(run.Mode)) << ", \"wave\": " << Quoted(wave)
            << ", \"data\": [";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            out << (i > 0 ? ", " : "") << Quoted(labels[i]);
        }
        out << "] },\n";
    }
    const std::pair<const char*, const std::vector<SignalPoint>*> signals[] = {
        {"SCL", &run.Scl},
        {"SDA Maitre", &run.SdaMaster},
        {"SDA Esclave", &run.SdaSlave},
        {"SDA Résultant", &run.SdaResult},
    };
    for (std::size_t i = 0; i < std::size(signals); ++i) {
        out << "  { \"name\": " << Quoted(signals[i].first)
            << ", \"wave\": " << Quoted(SignalWave(*signals[i].second, quarters, run.BitPeriod))
            << " }" << (i + 1 < std::size(signals) ? ",\n" : "\n");
    }
    out << "] }\n";
    return out.str();
}
