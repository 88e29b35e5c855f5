// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/VcdWriter.h"

#include <map>
#include <sstream>

namespace {

struct Wire {
    const char* Id;
    const char* Name;
    const SignalLine* Line;
};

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
    const std::string frequency = bus.Frequency % 1000000 == 0
                                      ? std::to_string(bus.Frequency / 1000000) + " MHz"
                                      : std::to_string(bus.Frequency / 1000) + " kHz";

    const std::string comment =
        Headline(description) + ". Bus I2C à " + frequency +
        " : SCL et SDA (les lignes du bus), SCL_maitre, SCL_esclave, SDA_maitre et "
        "SDA_esclave (chaque ligne telle que le maître et l'esclave la tiennent). Fait par " +
        description.Program + '.';

    std::ostringstream out;
    out << "$version " << AsciiText(description.Program) << " $end\n"
        << "$comment " << AsciiText(comment) << " $end\n"
        << "$timescale 1 ns $end\n"
        << "$scope module i2c $end\n";
    for (const Wire& wire : wires) {
        out << "$var wire 1 " << wire.Id << ' ' << wire.Name << " $end\n";
    }
    out << "$upscope $end\n$enddefinitions $end\n";

    // Every change after the first level of each wire, by time then in wire order.
    std::map<long long, std::string> later;
    out << "#0\n$dumpvars\n";
    for (const Wire& wire : wires) {
        out << LevelDigit(wire.Line->At(0)) << wire.Id << '\n';
        for (const LevelChange& change : wire.Line->Changes) {
            if (change.Time > 0) {
                later[change.Time] += LevelDigit(change.To) + std::string(wire.Id) + '\n';
            }
        }
    }
    out << "$end\n";
    for (const auto& [time, lines] : later) {
        out << '#' << time << '\n' << lines;
    }
    // The dump lasts to the end of the sequence.
    if (bus.Duration > 0 && (later.empty() || later.rbegin()->first < bus.Duration)) {
        out << '#' << bus.Duration << '\n';
    }
    return out.str();
}
