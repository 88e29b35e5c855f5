// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/VcdWriter.h"

#include "common/Round.h"

#include <map>
#include <sstream>

namespace {

struct Wire {
    const char* Id;
    const char* Name;
    const std::vector<SignalPoint>* Points;
};

} // namespace

std::string WriteVcd(const RunSignals& run) {
    // One bit is BitPeriod samples and lasts 10 000 ns.
    const auto nanoseconds = [&](double sample) {
        return static_cast<long long>(Round(sample * 10000.0L / run.BitPeriod));
    };
    const Wire wires[] = {
        {"!", "SCL", &run.Scl},
        {"\"", "SDA", &run.SdaResult},
        {"#", "SDA_maitre", &run.SdaMaster},
        {"$", "SDA_esclave", &run.SdaSlave},
    };

    std::ostringstream out;
    out << "$version Trameline " TRAMELINE_VERSION " $end\n"
        << "$comment Bus I2C à 100 kHz : SCL, SDA (la ligne résultante), SDA_maitre et "
           "SDA_esclave (SDA tenue par le maître et par l'esclave) $end\n"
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
        const std::vector<LevelChange> changes = Changes(*wire.Points);
        // A wire whose first point comes after sample 0 is unknown until then.
        if (changes.empty() || changes.front().X > 0) {
            out << 'x' << wire.Id << '\n';
        }
        for (const LevelChange& change : changes) {
            const long long time = nanoseconds(change.X);
            const std::string line = LevelDigit(change.To) + std::string(wire.Id) + '\n';
            if (time == 0) {
                out << line;
            } else {
                later[time] += line;
            }
        }
    }
    out << "$end\n";
    for (const auto& [time, lines] : later) {
        out << '#' << time << '\n' << lines;
    }
    // The dump lasts to the run's last sample.
    const long long end = nanoseconds(run.LastSample());
    if (end > 0 && (later.empty() || later.rbegin()->first < end)) {
        out << '#' << end << '\n';
    }
    return out.str();
}
