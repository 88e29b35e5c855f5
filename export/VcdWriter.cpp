// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/VcdWriter.h"

#include <charconv>
#include <vector>

namespace {

// Writes the lines of a sequence as Value Change Dump text. WriteVcd puts out the header, the
// levels at time 0, then the edges of all lines merged in time order. The table of wires ties
// these parts together: its order serves the declarations, the first levels and the edge walk, and
// Id is the short code that stands for a wire after its declaration.
struct Wire {
    const char* Id;
    const char* Name;
    const bus::Line* Line;
};

// "#" and the time, on a line of its own.
void AppendTime(std::string& out, bus::Time t) {
    // Even a 64-bit time takes at most 20 characters, sign included, so the buffer has room to
    // spare.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, t).ptr;
    out += '#';
    out.append(digits, end);
    out += '\n';
}

} // namespace

std::string WriteVcd(const BusSignals& bus, const SequenceDescription& description) {
    const Wire wires[] = {
        {"!", "SCL", &bus.Scl},
        {"\"", "SDA", &bus.Sda},
        {"#", "SCL_maitre", &bus.SclMaster},
        {"$", "SCL_esclave", &bus.SclSlave},
        {"%", "SDA_maitre", &bus.SdaMaster},
        {"&", "SDA_esclave", &bus.SdaSlave},
    };
    // Whole megahertz are written in MHz, the rest in kHz by integer division: 1000000 gives "1
    // MHz", 400000 gives "400 kHz".
    const std::string frequency = bus.Frequency % 1000000 == 0
                                      ? std::to_string(bus.Frequency / 1000000) + " MHz"
                                      : std::to_string(bus.Frequency / 1000) + " kHz";

    const std::string comment =
        Headline(description) + ". Bus I2C à " + frequency +
        " : SCL et SDA (les lignes du bus), SCL_maitre, SCL_esclave, SDA_maitre et "
        "SDA_esclave (chaque ligne telle que le maître et l'esclave la tiennent). Fait par " +
        description.Program + '.';

    // Each edge takes a line of its own and often a time line: room for both, at once.
    std::size_t edgeCount = 0;
    for (const Wire& wire : wires) {
        edgeCount += wire.Line->EdgeCount();
    }
    std::string out;
    // Only an estimate to avoid regrowth; the string still grows if the text is longer.
    out.reserve(1024 + comment.size() + edgeCount * 16);
    out += "$version " + AsciiText(description.Program) + " $end\n";
    out += "$comment " + AsciiText(comment) + " $end\n";
    out += "$timescale 1 ns $end\n$scope module i2c $end\n";
    for (const Wire& wire : wires) {
        out += "$var wire 1 " + std::string(wire.Id) + ' ' + wire.Name + " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n";

    out += "#0\n$dumpvars\n";
    for (const Wire& wire : wires) {
        out += LevelDigit(wire.Line->At(0));
        out += wire.Id;
        out += '\n';
    }
    out += "$end\n";
    // Every edge after time 0, by time then in wire order.
    std::vector<const bus::Line*> lines;
    // Same order as wires, so that index w means the same line in both.
    for (const Wire& wire : wires) {
        lines.push_back(wire.Line);
    }
    bus::EdgesInTime edges(lines, 0);
    bus::Time last = 0;
    while (edges.Next()) {
        last = edges.At();
        // Wires that change together share one time line: SCL and SCL_maitre falling at 5000 give
        // "#5000", "0!" and "0#".
        AppendTime(out, last);
        for (std::size_t w = 0; w < lines.size(); ++w) {
            if (const bus::Edge* e = edges.EdgeOf(w)) {
                out += LevelDigit(e->To);
                out += wires[w].Id;
                out += '\n';
            }
        }
    }
    // The dump lasts to the end of the sequence.
    if (bus.Duration > 0 && last < bus.Duration) {
        // A time with no change after it. It is skipped when the last edge already falls on the
        // end, which would repeat that time.
        AppendTime(out, bus.Duration);
    }
    return out;
}
