// SPDX-License-Identifier: GPL-3.0-or-later
// sigrok session files (.sr): a ZIP archive holding "version", an INI "metadata" member and
// the logic samples in one member "logic-1" or in chunks "logic-1-1", "logic-1-2", …, read
// as one stream; analog members ("analog-1-9-1", …) are left out.
#include "capture/Formats.h"
#include "capture/SampleScanner.h"
#include "capture/SigrokMetadata.h"
#include "capture/Wording.h"
#include "capture/ZipMember.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <set>
#include <zip.h>

namespace capture {

namespace {

// Reads a session archive into a Recording. The small members come first, version then metadata,
// because they settle the format, the rate and the bytes per sample. The archive's entries are
// then sorted into a single logic member or numbered chunks, and the chunks are checked for gaps.
// The channel lines are added before any sample is read, and the members are streamed in order
// through one SampleScanner, which keeps its state from one to the next. The archive is opened
// read-only and closed with zip_discard, which writes nothing back.
struct CloseArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;

std::string OpenFailure(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        return "archive ZIP endommagée : son répertoire central est introuvable (fichier "
               "tronqué ?).";
    case ZIP_ER_INCONS:
        return "archive ZIP endommagée : ses en-têtes se contredisent.";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
        return "archive ZIP tronquée ou illisible.";
    case ZIP_ER_MEMORY:
        return "mémoire insuffisante pour ouvrir l'archive.";
    case ZIP_ER_NOENT:
        return "fichier introuvable.";
    case ZIP_ER_OPEN:
        return "impossible de l'ouvrir.";
    // Any other libzip code still gives the user a sentence.
    default:
        return "archive ZIP endommagée.";
    }
}

// A short member whole (its size bounded), nullopt when there is none or it is too long.
class TextSink : public ByteSink {
public:
    explicit TextSink(std::size_t limit) : limit_(limit) {}
    // Hands out the same piece each time, so its bytes must go through Take before Room is called
    // again.
    std::uint8_t* Room(std::size_t& size) override {
        size = sizeof piece_;
        return piece_;
    }
    bool Take(std::size_t bytes) override {
        text_.append(reinterpret_cast<const char*>(piece_), bytes);
        // The limit is tested after the append: a text of exactly limit_ bytes passes, and a
        // refused one may exceed it by up to one piece.
        return text_.size() <= limit_;
    }
    std::string& Text() { return text_; }

private:
    std::size_t limit_;
    std::uint8_t piece_[4096];
    std::string text_;
};

// Three outcomes: absent, present with a Problem, or present with an empty Problem. Callers test
// Present, then Problem, and only then use Text.
struct SmallMember {
    bool Present = false;
    std::string Text;
    std::string Problem; // why it could not be read, in French
};

SmallMember ReadSmall(zip_t* archive, const char* name, std::size_t limit) {
    SmallMember member;
    const zip_int64_t index = zip_name_locate(archive, name, 0);
    if (index < 0) {
        return member;
    }
    member.Present = true;
    TextSink sink(limit);
    const MemberRead read = StreamMember(archive, static_cast<zip_uint64_t>(index), sink);
    // Tested apart from Ok so that a member over the limit gets a message that states the limit.
    if (read.Stopped) {
        member.Problem =
            "le membre " + Quoted(name) + " est démesuré (plus de " + Count(limit) + " octets).";
    } else if (!read.Ok) {
        member.Problem = "le membre " + Quoted(name) + ' ' + read.Reason + '.';
    }
    // Moved even after a problem, when it may hold only the start of the member.
    member.Text = std::move(sink.Text());
    return member;
}

// The number after "prefix-" in name, or 0.
unsigned ChunkNumber(const std::string& name, const std::string& prefix) {
    // At least one character must follow the dash, which also keeps the index below in range. With
    // the prefix "logic-1", "logic-1-12" passes, while "logic-1" and "logic-10-1" do not.
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size()] != '-') {
        return 0;
    }
    unsigned n = 0;
    const char* first = name.data() + prefix.size() + 1;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, n);
    // 0 stands for "not a chunk", so a member numbered 0, or with other text after its digits, is
    // not taken as one.
    return error == std::errc() && end == last ? n : 0;
}

} // namespace

Result<Recording> ReadSigrokSession(const std::string& path, const ReadOptions& options) {
    Recording recording;
    recording.File = path;
    recording.Format = "session sigrok";

    int error = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks, so an archive with contradictory
    // headers fails here and not halfway through the samples. The unique_ptr closes it on every
    // return below.
    const Archive archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        return InFile(path, OpenFailure(error));
    }
    const SmallMember version = ReadSmall(archive.get(), "version", 16);
    if (!version.Present) {
        return InFile(path, "c'est une archive ZIP, mais pas une session sigrok (pas de membre "
                            "« version »).");
    }
    if (!version.Problem.empty()) {
        return InFile(path, version.Problem);
    }
    if (version.Text != "1" && version.Text != "2") {
        return InFile(path, "session sigrok de version " + Quoted(version.Text) +
                                ", que ce programme ne sait pas lire (versions 1 et 2).");
    }
    const SmallMember metadataText = ReadSmall(archive.get(), "metadata", 1 << 20);
    if (!metadataText.Present) {
        return InFile(path, "ses métadonnées manquent (pas de membre « metadata »).");
    }
    if (!metadataText.Problem.empty()) {
        return InFile(path, metadataText.Problem);
    }
    const Result<SigrokMetadata> metadata = ParseSigrokMetadata(metadataText.Text);
    if (!metadata) {
        return InFile(path, metadata.Error());
    }
    // Settled before any sample is read, since the clock that dates the edges is built from it.
    const Result<double> rate =
        RateToUse(recording, options, metadata->SampleRate, "ses métadonnées");
    if (!rate) {
        return rate.Why();
    }

    // The logic members in order, and the analog channels left out.
    const std::string& prefix = metadata->CaptureFile;
    // Sorted by number, because the order in the archive may differ and a sort by name would put
    // chunk 10 before chunk 2.
    std::map<unsigned, zip_uint64_t> chunks;
    std::optional<zip_uint64_t> single;
    std::set<std::string> analog;
    const zip_int64_t members = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < members; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            continue;
        }
        const std::string member = name;
        if (member == prefix) {
            single = static_cast<zip_uint64_t>(i);
        } else if (const unsigned n = ChunkNumber(member, prefix)) {
            chunks[n] = static_cast<zip_uint64_t>(i);
        } else if (member.compare(0, 7, "analog-") == 0) {
            analog.insert(member);
        }
    }
    // Nothing tells which of the two would come first, so neither is chosen.
    if (single && !chunks.empty()) {
        return InFile(path, "ses échantillons sont à la fois dans " + Quoted(prefix) +
                                " et dans des morceaux " + Quoted(prefix + "-1") + ", … .");
    }
    if (!single && chunks.empty()) {
        return InFile(path, "l'enregistrement est vide : aucun échantillon logique (pas de "
                            "membre " +
                                Quoted(prefix) + ").");
    }
    // The keys come in ascending order, so chunks 1, 2 and 4 stop at 4 with 3 expected. Reading
    // past a gap would date all later samples too early.
    unsigned expected = 1;
    for (const auto& [n, index] : chunks) {
        if (n != expected) {
            return InFile(path, "le morceau " + Quoted(prefix + '-' + std::to_string(expected)) +
                                    " de ses échantillons manque.");
        }
        ++expected;
    }
    for (const auto& [number, name] : metadata->AnalogProbes) {
        recording.Notes.push_back("la voie analogique " + Quoted(name) +
                                  " n'est pas lue : seules les voies logiques le sont.");
    }
    // When the metadata names no analog channel but the archive holds analog members, one general
    // note replaces the notes by name.
    if (metadata->AnalogProbes.empty() && !analog.empty()) {
        recording.Notes.push_back("ses voies analogiques ne sont pas lues : seules les voies "
                                  "logiques le sont.");
    }

    // The channels, then the samples.
    ChannelLines lines(recording, options.EdgeBudget);
    // Indexed by the bit in a sample, it gives the line's index, or -1 for none. 64 entries are
    // enough, as UnitSize is at most 8 bytes.
    std::vector<int> channelOf(64, -1);
    const int bits = 8 * metadata->UnitSize;
    for (const auto& [channel, name] : metadata->Probes) {
        // With 1 byte per sample, bits is 8 and probe9, which is channel 8, is left out. The test
        // also keeps the index into channelOf in range.
        if (channel >= bits) {
            recording.Notes.push_back(
                "le canal " + Quoted(name) + " (n° " + std::to_string(channel) +
                ") n'est pas dans ses "
                "échantillons de " +
                std::to_string(metadata->UnitSize) + " octet(s) : il est laissé de côté.");
            continue;
        }
        const std::string shown = name.empty() ? std::to_string(channel) : name;
        // The index from Add is stored because it can differ from the bit number once some
        // channels are missing or left out.
        channelOf[static_cast<std::size_t>(channel)] = lines.Add(shown, shown, channel);
    }
    // Must come before the scanner is built, whose constructor reads which lines are kept to make
    // its mask.
    ChooseEarly(recording, lines, options);
    const SampleClock clock(*rate);
    SampleScanner scanner(metadata->UnitSize, channelOf, lines, clock);
    // Just one of the two sources below has entries, after the checks above.
    std::vector<std::pair<std::string, zip_uint64_t>> order;
    if (single) {
        order.emplace_back(prefix, *single);
    }
    for (const auto& [n, index] : chunks) {
        order.emplace_back(prefix + '-' + std::to_string(n), index);
    }
    // One scanner serves all members, so a sample cut between two chunks is completed: with 2
    // bytes per sample, a chunk of 5 bytes leaves 1 byte held for the next.
    for (const auto& [name, index] : order) {
        const MemberRead read = StreamMember(archive.get(), index, scanner);
        // Tested before read.Ok, so that times out of range are reported as a wrong rate, which
        // the user can correct, and not as an unreadable member.
        if (scanner.Overflowed()) {
            return InFile(path,
                          "ses temps dépassent ce que le programme compte (292 ans) à " +
                              Frequency(*rate) + " : la fréquence ne peut pas être juste.",
                          Remedy::GiveRate);
        }
        if (!read.Ok) {
            return InFile(path, "le morceau " + Quoted(name) + " de ses échantillons " +
                                    read.Reason + '.');
        }
    }
    // Looked at only after the last member, since bytes held between two chunks are normal.
    if (scanner.Leftover() > 0) {
        recording.Notes.push_back("son dernier échantillon est incomplet (" +
                                  std::to_string(scanner.Leftover()) +
                                  " octet(s)) : il est laissé de côté.");
    }
    // Without this return, Samples() - 1 below would wrap round to a huge sample number.
    if (scanner.Samples() == 0) {
        return InFile(path, "l'enregistrement est vide : aucun échantillon logique.");
    }
    recording.SampleRate = *rate;
    recording.Samples = scanner.Samples();
    recording.Channels.Begin = 0;
    // The time of the last sample, not one period past it: 1000 samples at 1 MHz end at 999,000
    // ns.
    recording.Channels.End = clock.At(scanner.Samples() - 1);
    recording.Channels.SamplePeriod = 1e9 / *rate;
    return recording;
}

} // namespace capture
