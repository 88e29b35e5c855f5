// SPDX-License-Identifier: GPL-3.0-or-later
// Every recording of tests/captures/ explained as --analyse explains it: as many transactions
// as the decoder finds, each with a notation that plays back (or the reason there is none),
// its verdicts and its events; each device's side of the lines deduced where the wires
// agree with it; and JSON that any parser reads, whatever bytes the file's names hold.
#include "app/AnalysisReport.h"
#include "bus/DeducedSides.h"
#include "bus/Notation.h"
#include "bus/Slots.h"
#include "bus/Timeline.h"
#include "support/OutsideTools.h"
#include "ui/recordings/RecordedSignals.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// The recordings, with the rate of the two whose files have none or a wrong one (their
// READMEs give it).
std::vector<std::pair<std::string, RecordingWords>> Recordings() {
    std::vector<std::pair<std::string, RecordingWords>> found;
    QDirIterator files(QStringLiteral(TRAMELINE_CAPTURES), {"*.sr"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        RecordingWords words;
        if (path.endsWith("ltc2607_write_dac.sr")) {
            words.Rate = 500e3;
        } else if (path.endsWith("rtc_ds1307_200khz_no_samplerate.sr")) {
            words.Rate = 200e3;
        }
        found.emplace_back(path.toStdString(), words);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return found;
}

std::vector<std::pair<bus::Time, bus::Level>> Edges(const bus::Line& line) {
    std::vector<std::pair<bus::Time, bus::Level>> edges;
    for (const bus::Edge& e : line.Edges()) {
        edges.emplace_back(e.At, e.To);
    }
    return edges;
}

// The sides agree with the wires: their wired AND is the wire, and where the receiver reads
// a bit (SCL rises), the device deduced for it holds SDA as the wire shows it while the
// other lets it go.
void ExpectSidesAgree(const bus::Trace& sides, const bus::DecodedTransaction& t) {
    for (const bus::Signal signal : {bus::Signal::Scl, bus::Signal::Sda}) {
        const bus::Line wired = bus::WiredAnd(
            "", signal,
            {sides.Find(signal, bus::MasterDriver), sides.Find(signal, bus::SlaveDriver)});
        const bus::Line& wire = *sides.Find(signal);
        EXPECT_EQ(wired.Initial(), wire.Initial());
        EXPECT_EQ(Edges(wired), Edges(wire)) << (signal == bus::Signal::Scl ? "SCL" : "SDA");
    }
    const std::vector<bus::Slot> named = bus::SlotsOf(t.Transaction);
    for (std::size_t i = 0; i < named.size(); ++i) {
        const bus::DecodedSlot& s = t.Slots[i];
        if (!bus::IsBitSlot(named[i].Kind) || s.SclRise < 0 || s.DeducedDriver < 0) {
            continue;
        }
        const bus::Level onWire = sides.Find(bus::Signal::Sda)->At(s.SclRise);
        const int other = 1 - s.DeducedDriver;
        EXPECT_EQ(sides.Find(bus::Signal::Sda, s.DeducedDriver)->At(s.SclRise), onWire)
            << named[i].Name << " at " << s.SclRise;
        EXPECT_EQ(sides.Find(bus::Signal::Sda, other)->At(s.SclRise), bus::Level::High)
            << named[i].Name << " at " << s.SclRise;
    }
}

} // namespace

TEST(Recordings, EachIsExplainedTransactionByTransaction) {
    const std::vector<std::pair<std::string, RecordingWords>> recordings = Recordings();
    ASSERT_GE(recordings.size(), 18u);
    const QStringList verdicts = {"conforme", "non conforme", "indécidable à cette résolution"};
    for (const auto& [path, words] : recordings) {
        SCOPED_TRACE(path);
        const capture::Result<RecordingAnalysis> analysis = AnalyseFile(path, words);
        ASSERT_TRUE(analysis) << analysis.Error();
        const std::vector<bus::DecodedTransaction>& decoded = analysis->Decoded.Transactions;

        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(AnalysisJson(*analysis), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonArray transactions = json.value("transactions").toArray();
        ASSERT_EQ(transactions.size(), static_cast<qsizetype>(decoded.size()));
        qsizetype events = json.value("events_outside").toArray().size();
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const QJsonObject t = transactions[static_cast<qsizetype>(i)].toObject();
            SCOPED_TRACE("transaction " + std::to_string(i + 1));
            EXPECT_EQ(t.value("index").toInt(), static_cast<int>(i + 1));
            EXPECT_DOUBLE_EQ(t.value("time").toDouble(), StartOf(decoded[i]) / 1e9);
            const std::string written = bus::TransactionText(decoded[i].Transaction);
            if (t.value("notation").isString()) {
                // What --transaction plays back is the transaction read.
                const bus::ParsedTransaction parsed =
                    bus::ParseTransaction(t.value("notation").toString().toStdString());
                ASSERT_TRUE(parsed.Valid) << parsed.Error.Message();
                EXPECT_EQ(bus::TransactionText(parsed.Transaction), written);
            } else {
                EXPECT_TRUE(t.value("notation").isNull());
                EXPECT_FALSE(t.value("refusal").toString().isEmpty());
                EXPECT_FALSE(decoded[i].Complete && decoded[i].Refusal.empty());
            }
            EXPECT_TRUE(verdicts.contains(t.value("verdict").toString()));
            for (const QJsonValue& v : t.value("verdicts").toArray()) {
                EXPECT_TRUE(verdicts.contains(v.toObject().value("verdict").toString()));
                EXPECT_GE(v.toObject().value("worst").toDouble(), 0);
            }
            events += t.value("events").toArray().size();
            ExpectSidesAgree(
                bus::DeducedSides(analysis->Bus, decoded[i], decoded[i].Begin, decoded[i].End),
                decoded[i]);
        }
        EXPECT_EQ(events, static_cast<qsizetype>(analysis->Decoded.Events.size()));

        // One line per transaction in the text, with its notation.
        const QString text = QString::fromStdString(AnalysisText(*analysis));
        const QRegularExpression line(QStringLiteral("^ *(\\d+)  +\\S+ \\S+  (.*?)(?: …)? — "),
                                      QRegularExpression::MultilineOption);
        std::size_t lines = 0;
        for (auto match = line.globalMatch(text); match.hasNext(); ++lines) {
            const QRegularExpressionMatch m = match.next();
            ASSERT_LT(lines, decoded.size());
            EXPECT_EQ(m.captured(1).toInt(), static_cast<int>(lines + 1));
            EXPECT_TRUE(m.captured(2).toStdString() ==
                        bus::TransactionText(decoded[lines].Transaction))
                << m.captured(0).left(200).toStdString();
        }
        EXPECT_EQ(lines, decoded.size());
    }
}

// A stretch of the clock, deduced from the wires alone, is the slave's: it holds SCL from
// the fall to the rise, and the master lets it go after its usual low time.
TEST(Recordings, AStretchedClockIsTheSlaves) {
    const capture::Result<RecordingAnalysis> analysis =
        AnalyseFile(TRAMELINE_CAPTURES "/sensirion_sht2x/i2c-sht21-100khz-read-serial-hold.sr", {});
    ASSERT_TRUE(analysis) << analysis.Error();
    int stretched = 0;
    for (std::size_t i = 0; i < analysis->Decoded.Transactions.size(); ++i) {
        const bus::DecodedTransaction& t = analysis->Decoded.Transactions[i];
        const std::vector<bus::Slot> named = bus::SlotsOf(t.Transaction);
        for (std::size_t k = 0; k + 1 < named.size(); ++k) {
            if (named[k].Kind != bus::SlotKind::Stretch) {
                continue;
            }
            ++stretched;
            const BusSignals lines = RecordedSignals(*analysis, i, "Données");
            const long long fall = t.Slots[k].Begin - t.Begin;
            const long long rise = t.Slots[k + 1].SclRise - t.Begin;
            EXPECT_EQ(lines.SclSlave.At(fall), bus::Level::Low);
            EXPECT_EQ(lines.SclSlave.At(rise - 1), bus::Level::Low);
            EXPECT_EQ(lines.SclSlave.At(rise), bus::Level::High);
            EXPECT_EQ(lines.SclMaster.At(fall + t.UsualLow), bus::Level::High);
            EXPECT_EQ(lines.Scl.At(rise - 1), bus::Level::Low);
        }
    }
    EXPECT_EQ(stretched, 2);
}

// Names with quotes, backslashes, control characters and bytes that are not UTF-8, in the
// file's name and in its channels': the JSON stays valid, the names readable.
TEST(Recordings, TheJsonIsValidWhateverTheNamesHold) {
    const bus::Trace played =
        bus::Play(bus::ParseTransaction("S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P").Transaction,
                  bus::Speed::Standard)
            .Lines;
    const std::string names[] = {"S\"C\\L\x01", "\xff\xfeSDA\x7f\xe2\x80\xa8"};
    std::string vcd = "$timescale 1 ns $end\n$var wire 1 ! " + names[0] + " $end\n$var wire 1 # " +
                      names[1] + " $end\n$enddefinitions $end\n#0\n1!\n1#\n";
    std::map<bus::Time, std::string> changes;
    for (const auto& [signal, id] :
         {std::pair{bus::Signal::Scl, '!'}, std::pair{bus::Signal::Sda, '#'}}) {
        for (const bus::Edge& e : played.Find(signal)->Edges()) {
            changes[e.At] += (e.To == bus::Level::Low ? "0" : "1") + std::string(1, id) + '\n';
        }
    }
    for (const auto& [time, lines] : changes) {
        vcd += '#' + std::to_string(time) + '\n' + lines;
    }
    vcd += '#' + std::to_string(played.End + 10000) + '\n';
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/enr\"\\\n\x01\xff.vcd";
    std::ofstream(path, std::ios::binary) << vcd;
    // A name that is not UTF-8 is beyond QTemporaryDir's own removal.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> removed(
        &path, [](const std::string* p) { std::remove(p->c_str()); });

    RecordingWords words;
    words.Scl = "0";
    words.Sda = "1";
    const capture::Result<RecordingAnalysis> analysis = AnalyseFile(path, words);
    ASSERT_TRUE(analysis) << analysis.Error();
    const QByteArray json = AnalysisJson(*analysis);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(object.value("file").toString(), QString::fromStdString(path));
    EXPECT_EQ(object.value("scl").toString(), QString::fromStdString(names[0]));
    EXPECT_EQ(object.value("sda").toString(), QString::fromStdString(names[1]));
    EXPECT_EQ(object.value("transactions").toArray()[0].toObject().value("notation").toString(),
              "S 0x50 W A 0x10 A Sr 0x50 R A 0xCA N P");
    if (HaveTool("python3")) {
        // A strict reader of UTF-8 too.
        QProcess python;
        python.start("python3", {"-c", "import json, sys; json.loads(sys.stdin.buffer.read())"});
        python.write(json);
        python.closeWriteChannel();
        ASSERT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }
}
