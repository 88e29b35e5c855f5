// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recordings/RecordingAnalysis.h"

#include "bus/Narration.h"
#include "bus/Notation.h"
#include "capture/Wording.h"

#include <algorithm>
#include <map>

// Takes a recording from its file to decoded, judged transactions, then to counts and the French
// sentences that report them. AnalyseFile reads the file and hands it to Analyse, which chooses
// the channels, builds the bus trace, decodes it and judges each transaction; a failure in reading
// or choosing comes back as its reason. CountsOf gathers the totals that the sentence functions
// put into words. Judged runs parallel to Decoded.Transactions, so one index serves both.
capture::Result<capture::Recording> ReadForAnalysis(const std::string& path,
                                                    const RecordingWords& words) {
    capture::ReadOptions options;
    options.Rate = words.Rate;
    options.Scl = words.Scl;
    options.Sda = words.Sda;
    options.BusOnly = true;
    return capture::ReadRecording(path, options);
}

capture::Result<RecordingAnalysis> Analyse(capture::Recording recording,
                                           const RecordingWords& words) {
    // The channels come first because the trace is built from them. The choice also keeps How,
    // which is added to the message when no transaction is found.
    capture::Result<capture::ChannelChoice> choice =
        capture::ChooseChannels(recording, words.Scl, words.Sda);
    if (!choice) {
        return choice.Why();
    }
    RecordingAnalysis out;
    out.Bus = capture::BusTraceOf(recording, *choice);
    out.Decoded = bus::Decode(out.Bus);
    // Treated as a failure, so an analysis that is returned holds at least one transaction.
    if (out.Decoded.Transactions.empty()) {
        return capture::InFile(recording.File,
                               "aucune trame I2C trouvée : SDA ne descend jamais pendant que SCL "
                               "est haut, pas une condition de départ (START). " +
                                   choice->How);
    }
    out.Judged.reserve(out.Decoded.Transactions.size());
    for (const bus::DecodedTransaction& t : out.Decoded.Transactions) {
        // One verdict per transaction, in the same order: CountsOf and the recorded diagrams look
        // both up with the same index.
        out.Judged.push_back(bus::Judge(t, out.Decoded.SamplePeriod, words.Speed));
    }
    // Moved only here, since the trace, and the error message with the file's name, are made from
    // the recording above.
    out.Recording = std::move(recording);
    out.Choice = std::move(*choice);
    return out;
}

capture::Result<RecordingAnalysis> AnalyseFile(const std::string& path,
                                               const RecordingWords& words) {
    capture::Result<capture::Recording> recording = ReadForAnalysis(path, words);
    if (!recording) {
        return recording.Why();
    }
    return Analyse(std::move(*recording), words);
}

RecordingCounts CountsOf(const RecordingAnalysis& analysis) {
    RecordingCounts counts;
    // The key includes the address width, so 0x50 on 7 bits and 0x50 on 10 bits are counted apart.
    // The map also sets the order of the list: by rising address, the 7-bit one first when the
    // values are equal.
    std::map<std::pair<int, bool>, AddressCount> addresses;
    for (std::size_t i = 0; i < analysis.Decoded.Transactions.size(); ++i) {
        const bus::DecodedTransaction& t = analysis.Decoded.Transactions[i];
        // Elements are counted for an incomplete transaction as well; only its verdict is left
        // out, further down.
        for (const bus::Element& e : t.Transaction.Elements) {
            switch (e.Kind) {
            case bus::ElementKind::Start:
                ++counts.Starts;
                break;
            case bus::ElementKind::RepeatedStart:
                ++counts.RepeatedStarts;
                break;
            case bus::ElementKind::Stop:
                ++counts.Stops;
                break;
            case bus::ElementKind::Acknowledge:
                ++(e.Acknowledged ? counts.Acks : counts.Nacks);
                break;
            case bus::ElementKind::Byte:
                ++counts.Bytes;
                break;
            case bus::ElementKind::Address:
            case bus::ElementKind::TenBitAddress: {
                const bool tenBit = e.Kind == bus::ElementKind::TenBitAddress;
                // The first sight of an address creates its entry; later ones find it again and
                // only add to its reads or writes.
                AddressCount& a = addresses[{e.Value, tenBit}];
                a.Address = e.Value;
                a.TenBit = tenBit;
                ++(e.Read ? a.Reads : a.Writes);
                break;
            }
            // The low part of a ten-bit address adds nothing, as its address was counted with the
            // TenBitAddress element.
            case bus::ElementKind::TenBitAddressLow:
            case bus::ElementKind::Idle:
            case bus::ElementKind::Stretch:
                break;
            }
        }
        // An incomplete transaction counts as such and under no verdict: of 10 transactions with 2
        // incomplete, the three verdicts share the other 8.
        if (!t.Complete) {
            ++counts.Incomplete;
            continue;
        }
        switch (analysis.Judged[i].Overall) {
        case bus::Verdict::Conforming:
            ++counts.Conforming;
            break;
        case bus::Verdict::NotConforming:
            ++counts.NotConforming;
            break;
        case bus::Verdict::Undecidable:
            ++counts.Undecidable;
            break;
        }
    }
    for (const auto& [key, a] : addresses) {
        counts.Addresses.push_back(a);
    }
    return counts;
}

// The moment of the START condition, held by the first slot; with no slot decoded, the
// transaction's own beginning stands in for it.
bus::Time StartOf(const bus::DecodedTransaction& transaction) {
    return transaction.Slots.empty() ? transaction.Begin : transaction.Slots.front().Condition;
}

// Fills either the text or the refusal, and callers test whether Text is empty. A refusal from the
// decoder wins; an incomplete transaction is written only if its text parses back as valid
// notation; a complete one is written without that test.
WrittenTransaction WrittenOf(const bus::DecodedTransaction& transaction) {
    if (!transaction.Refusal.empty()) {
        return {"", transaction.Refusal};
    }
    std::string text = bus::TransactionText(transaction.Transaction);
    if (!transaction.Complete) {
        // What was read of it, if the notation takes it at all.
        const bus::ParsedTransaction parsed = bus::ParseTransaction(text);
        if (!parsed.Valid) {
            return {"", "la transaction est incomplète, et la notation ne l'écrit pas ainsi : " +
                            parsed.Error.Reason};
        }
    }
    return {text, ""};
}

std::string FiguresJudged(const bus::Verdicts& verdicts, bus::Verdict judged) {
    std::string figures;
    for (const bus::Measure& m : verdicts.Measures) {
        // A figure that was not found in the transaction is skipped whatever its verdict, so the
        // list can be empty.
        if (m.Found && m.Judged == judged) {
            figures += (figures.empty() ? "" : ", ") + bus::FigureName(m.Of);
        }
    }
    return figures;
}

// Names the figures behind a bad or undecidable verdict, and only those: a transaction with one
// figure out of bounds and another undecidable lists just the first under "non conforme".
std::string VerdictWords(const bus::Verdicts& verdicts) {
    switch (verdicts.Overall) {
    case bus::Verdict::NotConforming:
        return "non conforme (" + FiguresJudged(verdicts, bus::Verdict::NotConforming) + ")";
    case bus::Verdict::Undecidable:
        return "indécidable (" + FiguresJudged(verdicts, bus::Verdict::Undecidable) + ")";
    case bus::Verdict::Conforming:
        break;
    }
    return "conforme";
}

namespace {

// "1 écriture", "12 écritures".
std::string Counted(int n, const std::string& one, const std::string& many) {
    // The plural starts at 2, as in French: 0 and 1 take the singular. n must not be negative,
    // since the cast would turn it into a huge count.
    return capture::Count(static_cast<std::uint64_t>(n)) + ' ' + (n > 1 ? many : one);
}

} // namespace

std::string RecordingSentence(const capture::Recording& recording) {
    // Samples over samples per second: 2 000 000 at 1 MHz last 2 s, passed on below as 2e9
    // nanoseconds. The rate must not be zero.
    const double seconds = static_cast<double>(recording.Samples) / recording.SampleRate;
    return capture::Quoted(recording.File) + " : " + recording.Format + ", " +
           capture::Frequency(recording.SampleRate) + ", " +
           Counted(static_cast<int>(recording.Channels.Lines.size()), "canal", "canaux") + ", " +
           capture::Count(recording.Samples) + " échantillons (" +
           capture::Duration(seconds * 1e9) + ").";
}

std::string CountsSentence(const RecordingCounts& c) {
    return "START " + capture::Count(c.Starts) + ", START répété (Sr) " +
           capture::Count(c.RepeatedStarts) + ", STOP " + capture::Count(c.Stops) + ", ACK " +
           capture::Count(c.Acks) + ", NACK " + capture::Count(c.Nacks) + " ; " +
           Counted(c.Bytes, "octet de données", "octets de données") + ".";
}

std::string AddressesSentence(const RecordingCounts& counts) {
    std::string text;
    for (const AddressCount& a : counts.Addresses) {
        std::string uses;
        if (a.Writes > 0) {
            uses = Counted(a.Writes, "écriture", "écritures");
        }
        if (a.Reads > 0) {
            uses += (uses.empty() ? "" : ", ") + Counted(a.Reads, "lecture", "lectures");
        }
        // Three hex digits hold any ten-bit address (up to 0x3FF), two any 7-bit one (up to 0x7F).
        text += (text.empty() ? "" : ", ") + bus::Hex(a.Address, a.TenBit ? 3 : 2) +
                (a.TenBit ? " sur 10 bits" : "") + " (" + uses + ")";
    }
    return text.empty() ? "aucune" : text;
}

// Kinds with a zero count are left out. 12 transactions with 9 conforming, 2 not and 1 incomplete
// read "12 transactions : 9 conformes, 2 non conformes et 1 incomplète."
std::string VerdictsSentence(const RecordingCounts& c, std::size_t transactions) {
    std::string text = Counted(static_cast<int>(transactions), "transaction", "transactions");
    std::vector<std::string> parts;
    const auto part = [&](int n, const char* one, const char* many) {
        if (n > 0) {
            parts.push_back(Counted(n, one, many));
        }
    };
    part(c.Conforming, "conforme", "conformes");
    part(c.NotConforming, "non conforme", "non conformes");
    part(c.Undecidable, "indécidable à cette résolution", "indécidables à cette résolution");
    part(c.Incomplete, "incomplète", "incomplètes");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first position is tested before the last, so a single part follows " : " and not "
        // et ".
        text += (i == 0 ? " : " : i + 1 == parts.size() ? " et " : ", ") + parts[i];
    }
    return text + '.';
}
