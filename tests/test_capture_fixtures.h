// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the capture suites make their files with: a scratch folder; ZIP archives written byte
// by byte, so that they can be damaged at will; sigrok sessions; I2C traffic as logic
// samples; a plain reading of a VCD's changes, to check the reader against; and Saleae
// Logic's CSV layout.

#include "bus/Trace.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace fixtures {

// A folder of its own for one suite's files, removed with them at the end.
class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/trameline-capture-XXXXXX";
        dir_ = mkdtemp(name);
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

private:
    std::filesystem::path dir_;
};

inline void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct ZipEntry {
    std::string Name;
    std::string Data;
    bool Deflated = true;
    // Damage: the uncompressed size the headers announce, and bytes cut off the end of the
    // compressed data.
    std::optional<std::uint32_t> DeclaredSize = std::nullopt;
    std::size_t CutCompressed = 0;
};

// A ZIP archive of the entries, as the format describes it (local headers, central
// directory, end record).
inline std::string Zip(const std::vector<ZipEntry>& entries) {
    std::string out;
    std::string directory;
    for (const ZipEntry& e : entries) {
        std::string stored = e.Deflated ? RawDeflate(e.Data) : e.Data;
        stored.resize(stored.size() - std::min(e.CutCompressed, stored.size()));
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(e.Data.data()), static_cast<uInt>(e.Data.size())));
        const std::uint32_t size =
            e.DeclaredSize.value_or(static_cast<std::uint32_t>(e.Data.size()));
        const auto header = [&](std::string& to) {
            Put16(to, 20);                 // version needed
            Put16(to, 0);                  // flags
            Put16(to, e.Deflated ? 8 : 0); // method
            Put16(to, 0);                  // time
            Put16(to, 0x21);               // date: 1 January 1980
            Put32(to, crc);
            Put32(to, static_cast<std::uint32_t>(stored.size()));
            Put32(to, size);
            Put16(to, static_cast<unsigned>(e.Name.size()));
            Put16(to, 0); // extra field
        };
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        Put32(out, 0x04034b50);
        header(out);
        out += e.Name + stored;
        Put32(directory, 0x02014b50);
        Put16(directory, 20); // made by
        header(directory);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += e.Name;
    }
    const std::uint32_t at = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(entries.size()));
    Put16(out, static_cast<unsigned>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, at);
    Put16(out, 0);
    return out;
}

// A sigrok session (version 2) whose [device 1] section holds the lines of device, its
// samples in one member "logic-1", or in chunks "logic-1-1", … of chunk bytes.
inline std::vector<ZipEntry> SigrokEntries(const std::string& device, const std::string& samples,
                                           std::size_t chunk = 0) {
    std::vector<ZipEntry> entries = {{"version", "2"},
                                     {"metadata", "[global]\nsigrok version=0.5.2\n\n[device 1]\n"
                                                  "capturefile=logic-1\n" +
                                                      device}};
    if (chunk == 0) {
        entries.push_back({"logic-1", samples});
    }
    for (std::size_t at = 0, n = 1; chunk > 0 && at < samples.size(); at += chunk, ++n) {
        entries.push_back({"logic-1-" + std::to_string(n), samples.substr(at, chunk)});
    }
    return entries;
}

inline std::string SigrokSession(const std::string& device, const std::string& samples,
                                 std::size_t chunk = 0) {
    return Zip(SigrokEntries(device, samples, chunk));
}

// I2C traffic as logic samples of unit bytes, SCL and SDA on the bits given, a quarter of a
// bit per sample (half a bit while SCL is high); other bits may toggle at every sample.
class I2cSamples {
public:
    I2cSamples(int sclBit, int sdaBit, int unit = 1) : scl_(sclBit), sda_(sdaBit), unit_(unit) {}

    I2cSamples& Idle(int samples) {
        Set(true, true, samples);
        return *this;
    }
    I2cSamples& Start() {
        Set(true, false, 2);
        Set(false, false, 1);
        return *this;
    }
    I2cSamples& RepeatedStart() {
        Set(false, true, 1);
        Set(true, true, 2);
        return Start();
    }
    I2cSamples& Byte(unsigned value, bool acknowledged = true) {
        for (int bit = 7; bit >= 0; --bit) {
            Bit((value >> bit) & 1);
        }
        Bit(!acknowledged);
        return *this;
    }
    I2cSamples& Stop() {
        Set(false, false, 1);
        Set(true, false, 2);
        Set(true, true, 2);
        return *this;
    }
    // Bits that flip at every sample from now on.
    I2cSamples& Toggling(std::uint64_t bits) {
        toggling_ = bits;
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    void Bit(bool high) {
        Set(false, high, 1);
        Set(true, high, 2);
        Set(false, high, 1);
    }
    void Set(bool scl, bool sda, int samples) {
        for (int i = 0; i < samples; ++i) {
            others_ ^= toggling_;
            std::uint64_t sample = others_ & ~((1ull << scl_) | (1ull << sda_));
            sample |= (scl ? 1ull : 0) << scl_ | (sda ? 1ull : 0) << sda_;
            for (int b = 0; b < unit_; ++b) {
                bytes_ += static_cast<char>((sample >> (8 * b)) & 0xFF);
            }
        }
    }
    int scl_;
    int sda_;
    int unit_;
    std::uint64_t toggling_ = 0;
    std::uint64_t others_ = 0;
    std::string bytes_;
};

// The line of one bit of samples of unit bytes, a sample every period nanoseconds, found by
// looking at every sample in turn: the check of the readers' faster scan.
inline bus::Line LineOfBit(const std::string& samples, int unit, int bit, bus::Time period) {
    const auto level = [&](std::size_t sample) {
        const auto byte = static_cast<unsigned char>(samples[sample * unit + bit / 8]);
        return (byte >> (bit % 8)) & 1 ? bus::Level::High : bus::Level::Low;
    };
    bus::Line line("", bus::Signal::Other, bus::OnTheWires, level(0));
    for (std::size_t i = 1; i < samples.size() / unit; ++i) {
        if (level(i) != level(i - 1)) {
            line.Set(static_cast<bus::Time>(i) * period, level(i));
        }
    }
    return line;
}

// A VCD's one-bit changes as a plain reading sees them: the check of the reader.
struct VcdChanges {
    double UnitNs = 1;
    std::optional<double> RateHz; // sigrok's "Acquisition with … at 12 MHz"
    std::vector<std::string> Names;
    // By name: (time in the file's unit, value).
    std::map<std::string, std::vector<std::pair<std::uint64_t, char>>> Changes;
};

inline VcdChanges ReadVcdChanges(const std::string& text) {
    VcdChanges vcd;
    std::istringstream words(text);
    std::string word;
    std::map<std::string, std::string> names;
    std::uint64_t now = 0;
    const auto upToEnd = [&] {
        std::string all;
        while (words >> word && word != "$end") {
            all += (all.empty() ? "" : " ") + word;
        }
        return all;
    };
    while (words >> word) {
        if (word == "$timescale") {
            const std::string scale = upToEnd();
            const double magnitude = std::stod(scale);
            const std::string unit = scale.substr(scale.find_first_not_of("0123456789 "));
            const std::map<std::string, double> ns = {{"s", 1e9}, {"ms", 1e6},  {"us", 1e3},
                                                      {"ns", 1},  {"ps", 1e-3}, {"fs", 1e-6}};
            vcd.UnitNs = magnitude * ns.at(unit);
        } else if (word == "$comment") {
            const std::string comment = upToEnd();
            const auto at = comment.find(" channels at ");
            if (at != std::string::npos) {
                std::istringstream rate(comment.substr(at + 13));
                double value = 0;
                std::string unit;
                rate >> value >> unit;
                vcd.RateHz = value * (unit == "MHz" ? 1e6 : unit == "kHz" ? 1e3 : 1);
            }
        } else if (word == "$var") {
            std::string type, size, id, name;
            words >> type >> size >> id >> name;
            upToEnd();
            names[id] = name;
            vcd.Names.push_back(name);
        } else if (word[0] == '#') {
            now = std::stoull(word.substr(1));
        } else if (word[0] == '0' || word[0] == '1' || word[0] == 'x' || word[0] == 'z') {
            vcd.Changes[names.at(word.substr(1))].push_back({now, word[0]});
        } else if (word[0] == '$' && word != "$dumpvars" && word != "$end") {
            upToEnd();
        }
    }
    return vcd;
}

// The same changes in Saleae Logic's digital CSV export: a row per time at which a channel
// changes, with every channel's level, times in seconds.
inline std::string SaleaeCsv(const VcdChanges& vcd) {
    std::map<std::uint64_t, std::map<std::string, char>> rows;
    for (const auto& [name, changes] : vcd.Changes) {
        for (const auto& [t, value] : changes) {
            rows[t][name] = value;
        }
    }
    std::string csv = "Time [s]";
    std::map<std::string, char> now;
    for (const std::string& name : vcd.Names) {
        csv += ',' + name;
    }
    csv += '\n';
    for (const auto& [t, changes] : rows) {
        for (const auto& [name, value] : changes) {
            now[name] = value;
        }
        char time[64];
        std::snprintf(time, sizeof time, "%.9f", static_cast<double>(t) * vcd.UnitNs / 1e9);
        csv += time;
        for (const std::string& name : vcd.Names) {
            csv += ',';
            csv += now.count(name) ? now[name] : '0';
        }
        csv += '\n';
    }
    return csv;
}

// What a command writes on its standard output; its exit status in status.
inline std::string Output(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, got);
        }
        const int code = pclose(pipe);
        if (status != nullptr) {
            *status = code;
        }
    }
    return out;
}

// A line's edges as (time, level), to compare with a list.
using Edges = std::vector<std::pair<bus::Time, bus::Level>>;
inline Edges EdgesOf(const bus::Line& line) {
    Edges edges;
    for (const bus::Edge& e : line.Edges()) {
        edges.emplace_back(e.At, e.To);
    }
    return edges;
}

// Both lines hold the same levels at the same times, within tolerance nanoseconds.
inline void ExpectSameLine(const bus::Line& got, const bus::Line& expected,
                           bus::Time tolerance = 0) {
    EXPECT_EQ(got.Initial(), expected.Initial()) << got.Name;
    ASSERT_EQ(got.EdgeCount(), expected.EdgeCount()) << got.Name;
    for (std::size_t i = 0; i < got.EdgeCount(); ++i) {
        const bus::Edge& a = got.Edges()[i];
        const bus::Edge& b = expected.Edges()[i];
        ASSERT_EQ(a.To, b.To) << got.Name << ", edge " << i;
        ASSERT_LE(std::llabs(a.At - b.At), tolerance) << got.Name << ", edge " << i;
    }
}

} // namespace fixtures
