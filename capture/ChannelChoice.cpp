// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ChannelChoice.h"

#include "capture/BusBehaviour.h"
#include "capture/Wording.h"

#include <algorithm>
#include <cctype>

namespace capture {

namespace {

// Decides which channel of a recording is SCL and which is SDA. The user's words are tried first,
// then the channels' names, and the edges are weighed only for a wire that neither settles.
// ChooseBeforeReading runs just the first two steps, so it needs no edges; ChooseChannels runs
// them again and adds the last one, with a French sentence saying how each wire was found.
// Channels are handled as indices that serve both Channels.Lines and Sources, which must stay
// parallel, and -1 means not settled. BusTraceOf then copies the chosen pair into a trace of its
// own.
enum class Wire { Scl, Sda };

const char* WireName(Wire wire) {
    return wire == Wire::Scl ? "SCL" : "SDA";
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char comes first because tolower is undefined for a negative char,
        // which bytes of accented letters can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The runs of letters and digits of a name, in lower case: "PB2/SCL" → pb2, scl.
std::vector<std::string> Words(const std::string& name) {
    // Starts with one empty word so that back() is valid from the first character on.
    std::vector<std::string> words(1);
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // A separator opens a new word only if the current one has letters, so "A--B" gives a,
            // b. A name ending in a separator leaves an empty last word, which matches nothing
            // looked for.
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    return words;
}

// How strongly a name says which wire it is: 3 it is the wire's name, 2 the name holds it as
// a word ("PB2/SCL", "SCL_maitre"), 1 it says it with another usual word (CLK, DATA), 0 not.
int NameStrength(const std::string& name, Wire wire) {
    // Whole words are compared, not substrings: "I2C_CLK" gives i2c, clk and so 1 for SCL, while
    // "SCLK" is the single word sclk and gives 0.
    const std::string own = wire == Wire::Scl ? "scl" : "sda";
    if (Lower(name) == own) {
        return 3;
    }
    const std::vector<std::string> words = Words(name);
    const auto has = [&](const char* word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    if (has(own.c_str())) {
        return 2;
    }
    return (wire == Wire::Scl ? has("clk") || has("clock") : has("data")) ? 1 : 0;
}

// The channel must be a real index: -1 cast to size_t would reach far outside Lines.
const std::string& NameOf(const Recording& recording, int channel) {
    return recording.Channels.Lines[static_cast<std::size_t>(channel)].Name;
}

int ChannelCount(const Recording& recording) {
    return static_cast<int>(recording.Channels.Lines.size());
}

std::string ChannelList(const Recording& recording) {
    std::string list;
    // Stops at 24 channels to keep the error message readable: with 30, the first 24 are listed
    // and ", …" follows.
    const int shown = std::min(ChannelCount(recording), 24);
    for (int c = 0; c < shown; ++c) {
        list += (c > 0 ? ", " : "") +
                std::to_string(recording.Sources[static_cast<std::size_t>(c)].Number) + ' ' +
                Quoted(NameOf(recording, c));
    }
    return list + (shown < ChannelCount(recording) ? ", …" : "");
}

// The channel the user means by text: its name, its VCD path, its name in any case, or its
// number.
Result<int> Find(const Recording& recording, const std::string& text, Wire wire) {
    const auto all = [&](auto matches) {
        std::vector<int> found;
        for (int c = 0; c < ChannelCount(recording); ++c) {
            if (matches(c)) {
                found.push_back(c);
            }
        }
        return found;
    };
    const auto& sources = recording.Sources;
    // The ways go from the most exact to the loosest, and the first with a match decides. A
    // channel named "3" is thus taken before the channel numbered 3.
    const std::vector<std::vector<int>> ways = {
        all([&](int c) { return NameOf(recording, c) == text; }),
        all([&](int c) { return sources[static_cast<std::size_t>(c)].Path == text; }),
        all([&](int c) { return Lower(NameOf(recording, c)) == Lower(text); }),
        all([&](int c) {
            // These tests guard std::stoi and must stay before it: all_of is true for an empty
            // text, on which stoi throws, and at most nine digits (999999999) always fit an int.
            return !text.empty() &&
                   std::all_of(
                       text.begin(), text.end(),
                       [](char d) { return std::isdigit(static_cast<unsigned char>(d)); }) &&
                   text.size() < 10 &&
                   sources[static_cast<std::size_t>(c)].Number == std::stoi(text);
        }),
    };
    for (const std::vector<int>& found : ways) {
        if (found.size() == 1) {
            return found[0];
        }
        // Several matches fail here rather than fall through to a looser way, so the user is never
        // given a channel picked arbitrarily. The paths are listed because they can tell apart
        // channels that share a name.
        if (found.size() > 1) {
            std::string paths;
            for (int c : found) {
                paths +=
                    (paths.empty() ? "" : ", ") + Quoted(sources[static_cast<std::size_t>(c)].Path);
            }
            return InFile(recording.File,
                          std::string("plusieurs canaux répondent à ") + Quoted(text) + " (" +
                              WireName(wire) + ") : " + paths + " ; désignez-en un par son chemin.",
                          Remedy::GiveChannels);
        }
    }
    return InFile(recording.File,
                  std::string("aucun canal ") + Quoted(text) + " (demandé pour " + WireName(wire) +
                      ") ; ses canaux : " + ChannelList(recording) + '.',
                  Remedy::GiveChannels);
}

// A wire settled by the user or by a name, or the channels whose names say it equally.
struct Settled {
    // When Channel is 0 or more the wire is settled and Tied is empty; when it is -1, Tied holds
    // the equally named channels, or nothing if no name helps.
    int Channel = -1;
    std::string Why; // "comme demandé", "d'après son nom"
    std::vector<int> Tied;
};

// Keeps the channels of the greatest strength in one pass. With "CLK", "SCL" and "PB2/SCL" the
// strengths for SCL are 1, 3 and 2: the second clears the first from Tied, the third is passed
// over, and SCL is channel 1. With "CLK" and "CLOCK" both have 1, so both stay in Tied and Channel
// stays -1. The channel in other already serves as the other wire and counts as 0; -1 there
// excludes none.
Settled ByName(const Recording& recording, Wire wire, int other) {
    Settled settled;
    int strongest = 0;
    for (int c = 0; c < ChannelCount(recording); ++c) {
        const int strength = c == other ? 0 : NameStrength(NameOf(recording, c), wire);
        if (strength > strongest) {
            strongest = strength;
            settled.Tied.clear();
        }
        if (strength > 0 && strength == strongest) {
            settled.Tied.push_back(c);
        }
    }
    if (settled.Tied.size() == 1) {
        settled.Channel = settled.Tied[0];
        settled.Why = "d'après son nom";
        settled.Tied.clear();
    }
    return settled;
}

// The wires settled by the user's words, then by the channels' names.
Result<std::pair<Settled, Settled>> ByWordsAndNames(const Recording& recording,
                                                    const std::optional<std::string>& scl,
                                                    const std::optional<std::string>& sda) {
    // Index 0 is SCL and 1 is SDA, here and in given. Both of the user's words are handled before
    // any name, so that a channel given for SDA can't be taken for SCL by its name.
    Settled wires[2];
    const std::optional<std::string>* given[2] = {&scl, &sda};
    for (int w = 0; w < 2; ++w) {
        if (*given[w]) {
            const Result<int> found = Find(recording, **given[w], w == 0 ? Wire::Scl : Wire::Sda);
            if (!found) {
                return found.Why();
            }
            // A channel left aside while reading has no edges to show, so it is refused even when
            // the user names it; it has to be designated before the file is read.
            if (!recording.Sources[static_cast<std::size_t>(*found)].Kept) {
                return InFile(recording.File,
                              "le canal " + Quoted(NameOf(recording, *found)) +
                                  " a été laissé de côté à la lecture (voir les remarques) : "
                                  "relisez l'enregistrement en le désignant dès la lecture.",
                              Remedy::GiveChannels);
            }
            wires[w].Channel = *found;
            wires[w].Why = "comme demandé";
        }
    }
    // The test for 0 or more is needed because two unsettled wires are both -1, which would
    // otherwise pass for the same channel.
    if (wires[0].Channel >= 0 && wires[0].Channel == wires[1].Channel) {
        return InFile(recording.File,
                      "SCL et SDA ne peuvent pas être le même canal (" +
                          Quoted(NameOf(recording, wires[0].Channel)) + ").",
                      Remedy::GiveChannels);
    }
    // A name settles a wire only where it is unique; SCL first, then SDA among the others.
    if (wires[0].Channel < 0) {
        // The order matters for a lone channel named "SCL/SDA", which has strength 2 for both
        // wires: SCL takes it, and the search for SDA then skips it.
        wires[0] = ByName(recording, Wire::Scl, wires[1].Channel);
    }
    if (wires[1].Channel < 0) {
        wires[1] = ByName(recording, Wire::Sda, wires[0].Channel);
    }
    return std::make_pair(wires[0], wires[1]);
}

// Both wires must be settled, since their names are looked up by index. The text has no final full
// stop, so that callers can add to it.
std::string HowSettled(const Recording& recording, const Settled& scl, const Settled& sda) {
    const std::string sclText = "SCL est le canal " + Quoted(NameOf(recording, scl.Channel));
    const std::string sdaText = "SDA le canal " + Quoted(NameOf(recording, sda.Channel));
    // One shared reason is said once, in the plural for names; different reasons each follow their
    // own channel in parentheses.
    if (scl.Why == sda.Why) {
        std::string why = scl.Why;
        if (why == "d'après son nom") {
            why = "d'après leurs noms";
        }
        return sclText + " et " + sdaText + ", " + why;
    }
    return sclText + " (" + scl.Why + ") et " + sdaText + " (" + sda.Why + ")";
}

} // namespace

// A failure also gives nullopt, without its reason; ChooseChannels, given the same words, runs the
// same step and returns it.
std::optional<std::pair<int, int>> ChooseBeforeReading(const Recording& recording,
                                                       const std::optional<std::string>& scl,
                                                       const std::optional<std::string>& sda) {
    const auto settled = ByWordsAndNames(recording, scl, sda);
    if (!settled || settled->first.Channel < 0 || settled->second.Channel < 0) {
        return std::nullopt;
    }
    return std::make_pair(settled->first.Channel, settled->second.Channel);
}

Result<ChannelChoice> ChooseChannels(const Recording& recording,
                                     const std::optional<std::string>& scl,
                                     const std::optional<std::string>& sda) {
    auto settled = ByWordsAndNames(recording, scl, sda);
    if (!settled) {
        return settled.Why();
    }
    // References into settled, so the wires filled in below are the ones HowSettled describes.
    auto& [sclWire, sdaWire] = *settled;
    ChannelChoice choice;
    if (sclWire.Channel >= 0 && sdaWire.Channel >= 0) {
        choice.Scl = sclWire.Channel;
        choice.Sda = sdaWire.Channel;
        choice.How = HowSettled(recording, sclWire, sdaWire) + '.';
        return choice;
    }

    // The rest by behaviour: a wire settled stays; one whose names tie is looked for among
    // them; else among every channel kept.
    std::vector<const bus::Line*> lines;
    std::vector<int> kept;
    for (int c = 0; c < ChannelCount(recording); ++c) {
        // Every channel goes into lines, even one not kept, so that a position in lines is also
        // the channel's index and the result needs no translation. Channels not kept are left out
        // through kept instead.
        lines.push_back(&recording.Channels.Lines[static_cast<std::size_t>(c)]);
        if (recording.Sources[static_cast<std::size_t>(c)].Kept) {
            kept.push_back(c);
        }
    }
    const auto candidates = [&](const Settled& wire) {
        // A settled wire is offered as the only candidate, so the other one is weighed against it
        // alone.
        if (wire.Channel >= 0) {
            return std::vector<int>{wire.Channel};
        }
        return wire.Tied.empty() ? kept : wire.Tied;
    };
    const BehaviourChoice found =
        ChooseByBehaviour(lines, candidates(sclWire), candidates(sdaWire));
    if (found.Scl < 0) {
        std::string reason = "aucun canal ne se comporte comme SCL et SDA";
        if (sclWire.Channel < 0 && sdaWire.Channel < 0) {
            reason += ", et aucun ne s'appelle ainsi";
        }
        return InFile(
            recording.File,
            reason + " ; désignez SCL et SDA parmi ses canaux : " + ChannelList(recording) + '.',
            Remedy::GiveChannels);
    }
    const char* const byBehaviour = "d'après son comportement";
    // Only unsettled wires are filled, which keeps "comme demandé" or "d'après son nom" as the
    // reason for the other.
    if (sclWire.Channel < 0) {
        sclWire.Channel = found.Scl;
        sclWire.Why = byBehaviour;
    }
    if (sdaWire.Channel < 0) {
        sdaWire.Channel = found.Sda;
        sdaWire.Why = byBehaviour;
    }
    choice.Scl = sclWire.Channel;
    choice.Sda = sdaWire.Channel;
    std::string how = HowSettled(recording, sclWire, sdaWire);
    // When behaviour settled both wires, the sentence is replaced by one that gives the evidence,
    // so the user can check it on the recording.
    if (sclWire.Why == byBehaviour && sdaWire.Why == byBehaviour) {
        how = "SCL est le canal " + Quoted(NameOf(recording, choice.Scl)) + " et SDA le canal " +
              Quoted(NameOf(recording, choice.Sda)) +
              ", d'après leur comportement : " + Quoted(NameOf(recording, choice.Sda)) +
              " change pendant que " + Quoted(NameOf(recording, choice.Scl)) +
              " est bas, sauf aux conditions de départ et d'arrêt";
    }
    // Doubt is not a failure: the likelier pair is still returned, with the flag set and the rival
    // pair named in the sentence.
    if (found.Ambiguous) {
        choice.Ambiguous = true;
        how += " ; mais ce choix est incertain : les canaux " +
               Quoted(NameOf(recording, found.OtherScl)) + " et " +
               Quoted(NameOf(recording, found.OtherSda)) +
               " se comportent aussi comme SCL et SDA, désignez les bons";
    }
    choice.How = how + '.';
    return choice;
}

// The choice must hold two valid indices, as a successful ChooseChannels gives. Begin, End and
// SamplePeriod are carried over so that the edges keep their time base.
bus::Trace BusTraceOf(const Recording& recording, const ChannelChoice& choice) {
    bus::Trace trace;
    trace.Begin = recording.Channels.Begin;
    trace.End = recording.Channels.End;
    trace.SamplePeriod = recording.Channels.SamplePeriod;
    const auto wire = [&](int channel, const char* name, bus::Signal signal) {
        // A copy, so renaming the line leaves the recording's own channel as it was.
        bus::Line line = recording.Channels.Lines[static_cast<std::size_t>(channel)];
        line.Name = name;
        line.Of = signal;
        line.Driver = bus::OnTheWires;
        trace.Lines.push_back(std::move(line));
    };
    wire(choice.Scl, "SCL", bus::Signal::Scl);
    wire(choice.Sda, "SDA", bus::Signal::Sda);
    return trace;
}

} // namespace capture
