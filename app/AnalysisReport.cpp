// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnalysisReport.h"

#include "bus/FrenchNumbers.h"
#include "bus/Narration.h"
#include "bus/Notation.h"
#include "capture/Wording.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>

namespace {

// Characters, not bytes, of a UTF-8 text: what a terminal's column takes.
std::size_t Width(const std::string& text) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character begun earlier, so counting the
    // other bytes counts characters. "à" is 0xC3 0xA9-style, two bytes, and adds one to the width.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The padding is counted in characters, so a text with accents still lines up. The min() matters
// because the sizes are unsigned: a text wider than width would otherwise make the subtraction
// wrap round to a huge count. Such a text comes back unchanged, while "7" in a width of 3 gets two
// spaces.
std::string PaddedLeft(const std::string& text, std::size_t width) {
    return std::string(width - std::min(width, Width(text)), ' ') + text;
}

// "à 12,345 ms : " and the event's sentence.
std::string EventLine(const bus::Event& e) {
    return "à " + bus::InstantText(e.At) + " : " + bus::EventSentence(e);
}

// The text the notation gives it, even where the notation would refuse to read it back
// (the events beneath say why), "…" where it ends before its STOP.
std::string TransactionLine(const RecordingAnalysis& a, std::size_t i, std::size_t numberWidth,
                            std::size_t timeWidth) {
    // The same i indexes Decoded.Transactions and Judged: the two lists run in parallel, one
    // verdict for each transaction.
    const bus::DecodedTransaction& t = a.Decoded.Transactions[i];
    // back() needs a transaction with at least one element. The last element alone tells whether
    // the line ends with the "…" mark.
    const bool stopped = t.Transaction.Elements.back().Kind == bus::ElementKind::Stop;
    // Numbers shown start at 1 while i starts at 0, so that a number read here can be given to
    // --index as it is. Both widths come from AnalysisText, which measures the whole list before
    // it writes a line.
    return PaddedLeft(std::to_string(i + 1), numberWidth) + "  " +
           PaddedLeft(bus::InstantText(StartOf(t)), timeWidth) + "  " +
           bus::TransactionText(t.Transaction) + (stopped ? "" : " …") +
           (t.Complete ? " — " : " — incomplète ; ") + VerdictWords(a.Judged[i]) + '\n';
}

// The speeds the transactions were judged at, with how many each.
std::string SpeedsSentence(const RecordingAnalysis& a) {
    // A map keeps its keys sorted, so the sentence lists the speeds in the order of bus::Speed's
    // values, not in the order the transactions met them.
    std::map<bus::Speed, int> speeds;
    for (const bus::Verdicts& v : a.Judged) {
        ++speeds[v.JudgedAt];
    }
    std::string text;
    for (const auto& [speed, count] : speeds) {
        // The separator goes before each item but the first, which is recognised by the text still
        // being empty. The plural starts at two, as French wants: "1 transaction", "2
        // transactions".
        text += (text.empty() ? "" : ", ") + bus::SpeedFrenchName(speed) + " pour " +
                capture::Count(static_cast<std::uint64_t>(count)) +
                (count > 1 ? " transactions" : " transaction");
    }
    // Only the first verdict is asked whether the speed was given, so the answer is taken to hold
    // for the whole recording. Testing for an empty list first keeps front() from being called on
    // nothing.
    const bool given = !a.Judged.empty() && a.Judged.front().SpeedGiven;
    return text + (given ? ", choisie." : ", trouvée d'après l'horloge de chacune.");
}

// The speed most transactions were judged at.
bus::Speed UsualSpeed(const RecordingAnalysis& a) {
    // Needs at least one judged transaction: with an empty map max_element returns end(), which
    // has no first to read.
    std::map<bus::Speed, int> speeds;
    for (const bus::Verdicts& v : a.Judged) {
        ++speeds[v.JudgedAt];
    }
    // On a tie max_element keeps the first of the largest, and the map is sorted, so the lowest
    // bus::Speed value wins: with two transactions at each of two speeds, the lower one is
    // returned.
    return std::max_element(speeds.begin(), speeds.end(),
                            [](const auto& x, const auto& y) { return x.second < y.second; })
        ->first;
}

} // namespace

// Works in two passes. The first measures the columns and sorts the events by transaction; the
// second writes each transaction with what belongs beneath it, then the summary. The widths must
// be known before the first line is written, or the columns would not line up.
std::string AnalysisText(const RecordingAnalysis& a) {
    const std::vector<bus::DecodedTransaction>& transactions = a.Decoded.Transactions;
    std::string out = RecordingSentence(a.Recording) + '\n' + a.Choice.How + "\n\n";
    // The count is also the highest number shown, so its digits give the column's width: 120
    // transactions need 3.
    const std::size_t numberWidth = std::to_string(transactions.size()).size();
    std::size_t timeWidth = 0;
    for (const bus::DecodedTransaction& t : transactions) {
        timeWidth = std::max(timeWidth, Width(bus::InstantText(StartOf(t))));
    }
    // The number's column and the two spaces after it, so that what stands beneath a transaction
    // starts where its time column starts.
    const std::string indent(numberWidth + 2, ' ');
    // These are pointers into a.Decoded.Events, which stays unchanged for the whole call, so
    // nothing is copied. Events are met in the list's order and keep it within each group.
    std::vector<std::vector<const bus::Event*>> eventsOf(transactions.size());
    std::vector<const bus::Event*> outside;
    // A negative Transaction marks an event outside any transaction. Any other value is used as an
    // index unchecked, so it must be below the number of transactions.
    for (const bus::Event& e : a.Decoded.Events) {
        (e.Transaction >= 0 ? eventsOf[static_cast<std::size_t>(e.Transaction)] : outside)
            .push_back(&e);
    }
    for (std::size_t i = 0; i < transactions.size(); ++i) {
        out += TransactionLine(a, i, numberWidth, timeWidth);
        // Only figures that were measured and do not conform are written, which includes those
        // that cannot be decided. AnalysisJson differs: it keeps the conforming ones too.
        for (const bus::Measure& m : a.Judged[i].Measures) {
            if (m.Found && m.Judged != bus::Verdict::Conforming) {
                out += indent + bus::MeasureSentence(m) + '\n';
            }
        }
        for (const bus::Event* e : eventsOf[i]) {
            out += indent + EventLine(*e) + '\n';
        }
    }

    // Counted once here, then shared by the sentences on verdicts, conditions and addresses, so
    // that they agree with one another.
    const RecordingCounts counts = CountsOf(a);
    out += "\nRésumé\n";
    out += VerdictsSentence(counts, transactions.size()) + '\n';
    out += "Vitesse : " + SpeedsSentence(a) + '\n';
    out += "Conditions : " + CountsSentence(counts) + '\n';
    out += "Adresses : " + AddressesSentence(counts) + ".\n";
    // The total takes in the events outside transactions. The sentence ends with a colon only when
    // the loop below has some of them to list, and with a full stop otherwise.
    out += "Événements : " + capture::Count(a.Decoded.Events.size()) + ", dont " +
           capture::Count(outside.size()) + " hors des transactions" +
           (outside.empty() ? "." : " :") + '\n';
    for (const bus::Event* e : outside) {
        out += "  " + EventLine(*e) + '\n';
    }
    for (const std::string& note : a.Recording.Notes) {
        out += "Remarque : " + note + '\n';
    }
    out += "Temps de montée : " + bus::RiseTimesSentence(UsualSpeed(a)) + '\n';
    return out;
}

namespace {

QString Text(const std::string& text) {
    // Invalid UTF-8 becomes U+FFFD here, so the JSON is always valid UTF-8.
    return QString::fromStdString(text);
}

// Nanoseconds to seconds, in floating point so that the fraction is kept: 12345000 ns becomes
// 0.012345.
double Seconds(bus::Time ns) {
    return static_cast<double>(ns) / 1e9;
}

// These names are part of the JSON that scripts read, so changing one breaks its readers. The
// switch has no default, which lets a compiler warn when a kind is added without a name.
// ClockStretch leaves by break so that the function ends on a return.
QString KindName(bus::EventKind kind) {
    switch (kind) {
    case bus::EventKind::SdaChangeWhileSclHigh:
        return QStringLiteral("sda_change_while_scl_high");
    case bus::EventKind::CutShortByStart:
        return QStringLiteral("cut_short_by_start");
    case bus::EventKind::StartsInsideTransaction:
        return QStringLiteral("starts_inside_transaction");
    case bus::EventKind::EndsInsideTransaction:
        return QStringLiteral("ends_inside_transaction");
    case bus::EventKind::Spike:
        return QStringLiteral("spike");
    case bus::EventKind::UnknownLevel:
        return QStringLiteral("unknown_level");
    case bus::EventKind::ClockWithoutStart:
        return QStringLiteral("clock_without_start");
    case bus::EventKind::EmptyMessage:
        return QStringLiteral("empty_message");
    case bus::EventKind::Unwritable:
        return QStringLiteral("unwritable");
    case bus::EventKind::AcknowledgePolling:
        return QStringLiteral("acknowledge_polling");
    case bus::EventKind::GeneralCall:
        return QStringLiteral("general_call");
    case bus::EventKind::TenBitAddress:
        return QStringLiteral("ten_bit_address");
    case bus::EventKind::ClockStretch:
        break;
    }
    return QStringLiteral("clock_stretch");
}

// "transaction" is the event's transaction counted from 1, equal to the "index" TransactionObject
// writes, or null for an event outside any transaction.
QJsonObject EventObject(const bus::Event& e) {
    return {{"kind", KindName(e.Kind)},
            {"time", Seconds(e.At)},
            {"transaction", e.Transaction >= 0 ? QJsonValue(e.Transaction + 1) : QJsonValue()},
            {"fault", bus::IsFault(e.Kind)},
            {"text", Text(bus::EventSentence(e))}};
}

QJsonObject MeasureObject(const bus::Measure& m) {
    // fSCL as a frequency; the others as durations.
    const bool clock = m.Of == bus::Figure::Clock;
    // A period of 2500 ns is written as 400000 Hz, and a duration of 4700 ns as 0.0000047 s.
    // Inverting a period also turns its lower bound into an upper bound, which is why "maximum" is
    // true for the clock whatever m.Maximum says. The clock's Worst and Limit must not be zero.
    const auto value = [clock](double ns) { return clock ? 1e9 / ns : ns / 1e9; };
    return {{"figure", Text(bus::FigureName(m.Of))},
            {"unit", clock ? "Hz" : "s"},
            {"worst", value(static_cast<double>(m.Worst))},
            {"limit", value(static_cast<double>(m.Limit))},
            {"maximum", m.Maximum || clock},
            {"time", Seconds(m.At)},
            {"where", Text(m.Where)},
            {"verdict", Text(bus::VerdictText(m.Judged))}};
}

// The caller passes the events already grouped; i picks the transaction and its verdicts from the
// two parallel lists.
QJsonObject TransactionObject(const RecordingAnalysis& a, std::size_t i, const QJsonArray& events) {
    const bus::DecodedTransaction& t = a.Decoded.Transactions[i];
    const bus::Verdicts& v = a.Judged[i];
    const WrittenTransaction written = WrittenOf(t);
    QJsonArray measures;
    // A figure the recording did not show is left out altogether rather than written with a
    // meaningless value.
    for (const bus::Measure& m : v.Measures) {
        if (m.Found) {
            measures.append(MeasureObject(m));
        }
    }
    // A default QJsonValue is null. It stands for a notation that could not be written, and for a
    // clock without a measured period, where the test on ClockPeriod also avoids dividing by zero.
    QJsonObject object = {
        {"index", static_cast<int>(i + 1)},
        {"time", Seconds(StartOf(t))},
        {"end", Seconds(t.End)},
        {"notation", written.Text.empty() ? QJsonValue() : QJsonValue(Text(written.Text))},
        {"complete", t.Complete},
        {"speed", Text(bus::SpeedName(v.JudgedAt))},
        {"speed_given", v.SpeedGiven},
        {"clock",
         v.ClockPeriod > 0 ? QJsonValue(1e9 / static_cast<double>(v.ClockPeriod)) : QJsonValue()},
        {"verdict", Text(bus::VerdictText(v.Overall))},
        {"verdicts", measures},
        {"events", events},
    };
    // "refusal" exists only beside a null "notation", so a script can test for either.
    if (written.Text.empty()) {
        object.insert("refusal", Text(written.Refusal));
    }
    return object;
}

// channel is an index into Channels.Lines, as Choice.Scl and Choice.Sda hold it.
std::string ChannelName(const RecordingAnalysis& a, int channel) {
    return a.Recording.Channels.Lines.at(static_cast<std::size_t>(channel)).Name;
}

} // namespace

QByteArray AnalysisJson(const RecordingAnalysis& a) {
    const RecordingCounts counts = CountsOf(a);
    // One array for each transaction from the start, so a transaction without events gets an empty
    // "events" array and the key is never missing.
    std::vector<QJsonArray> eventsOf(a.Decoded.Transactions.size());
    QJsonArray outside;
    for (const bus::Event& e : a.Decoded.Events) {
        (e.Transaction >= 0 ? eventsOf[static_cast<std::size_t>(e.Transaction)] : outside)
            .append(EventObject(e));
    }
    QJsonArray transactions;
    for (std::size_t i = 0; i < a.Decoded.Transactions.size(); ++i) {
        // The object takes the array as it is now, so the events must all be grouped before this
        // loop.
        transactions.append(TransactionObject(a, i, eventsOf[i]));
    }
    QJsonArray channels;
    for (const bus::Line& line : a.Recording.Channels.Lines) {
        channels.append(Text(line.Name));
    }
    QJsonArray notes;
    for (const std::string& note : a.Recording.Notes) {
        notes.append(Text(note));
    }
    QJsonArray addresses;
    for (const AddressCount& c : counts.Addresses) {
        // Two hexadecimal digits hold a 7-bit address (at most 0x7F); a 10-bit one (at most 0x3FF)
        // needs three.
        addresses.append(QJsonObject{{"address", Text(bus::Hex(c.Address, c.TenBit ? 3 : 2))},
                                     {"ten_bit", c.TenBit},
                                     {"writes", c.Writes},
                                     {"reads", c.Reads}});
    }
    // QJsonObject keeps its keys sorted, so the order written here is not the order of the output.
    // The sample count goes in as a double, the type of a JSON number in Qt.
    const QJsonObject document = {
        {"file", Text(a.Recording.File)},
        {"format", Text(a.Recording.Format)},
        {"sample_rate", a.Recording.SampleRate},
        {"samples", static_cast<double>(a.Recording.Samples)},
        {"duration", Seconds(a.Recording.Channels.End - a.Recording.Channels.Begin)},
        {"channels", channels},
        {"scl", Text(ChannelName(a, a.Choice.Scl))},
        {"sda", Text(ChannelName(a, a.Choice.Sda))},
        {"choice", Text(a.Choice.How)},
        {"ambiguous", a.Choice.Ambiguous},
        {"notes", notes},
        {"rise_times", Text(bus::RiseTimesSentence(UsualSpeed(a)))},
        {"counts", QJsonObject{{"transactions", static_cast<int>(a.Decoded.Transactions.size())},
                               {"start", counts.Starts},
                               {"repeated_start", counts.RepeatedStarts},
                               {"stop", counts.Stops},
                               {"ack", counts.Acks},
                               {"nack", counts.Nacks},
                               {"data_bytes", counts.Bytes},
                               {"conforming", counts.Conforming},
                               {"not_conforming", counts.NotConforming},
                               {"undecidable", counts.Undecidable},
                               {"incomplete", counts.Incomplete},
                               {"addresses", addresses}}},
        {"events_outside", outside},
        {"transactions", transactions},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
