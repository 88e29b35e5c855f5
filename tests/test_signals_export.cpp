// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that leave the window: the bus's levels of the last run's sequence at real
// standard-mode times, whatever the window shows or has drawn so far, the bus's lines as
// the wired AND of both sides, and their WaveJSON form.
#include "export/SequenceDescription.h"
#include "export/VcdWriter.h"
#include "export/WaveJsonWriter.h"
#include "support/CommandRig.h"
#include "support/RunDriver.h"
#include "ui/windows/MainWindowSignals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>

namespace {

using bus::Level;

struct Command {
    TMode mode;
    bool read = false; // "Lecture" for "Envoyer adresse"
    QString address;   // seven bits
    QString data;      // eight bits
};

QString RandomBits(std::mt19937& random, int count) {
    QString out;
    for (int i = 0; i < count; ++i) {
        out += random() % 2 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return out;
}

// Commands of every kind, with random bits.
std::vector<Command> Commands(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Command> out = {{ModeIdle, false, {}, {}}, {ModeStart, false, {}, {}}};
    for (int n = 0; n < 3; ++n) {
        out.push_back({ModeByte, false, {}, RandomBits(random, 8)});
        out.push_back({ModeAddress, n % 2 == 1, RandomBits(random, 7), {}});
        out.push_back({ModeWrite, false, RandomBits(random, 7), RandomBits(random, 8)});
        out.push_back({ModeRead, true, RandomBits(random, 7), RandomBits(random, 8)});
    }
    return out;
}

std::string Describe(const Command& c) {
    return "mode " + std::to_string(c.mode) + " address " + c.address.toStdString() + " data " +
           c.data.toStdString();
}

class SignalsExport : public CommandTest {
protected:
    // Fills the fields and clicks the command; the run is left to the caller.
    void Give(const Command& c) {
        switch (c.mode) {
        case ModeIdle:
            Click(main->Button1);
            break;
        case ModeStart:
            Click(main->Button3);
            break;
        case ModeByte:
            main->octet->setText(c.data);
            Click(main->envoyer_octet);
            break;
        case ModeAddress:
            main->adresse->setText(c.address);
            (c.read ? main->lecture : main->ecriture)->setChecked(true);
            Click(main->Button4);
            break;
        case ModeWrite:
            main->donnee_ecrite->setText(c.data);
            main->adresse_ecrite->setText(c.address);
            Click(main->Button5);
            break;
        case ModeRead:
            main->donnee_a_lire->setText(c.data);
            main->adresse_a_lire->setText(c.address);
            Click(main->Button6);
            break;
        }
    }

    // Runs commands of every kind to their ends, checking each run.
    template <typename Check> void ForEveryFinishedRun(Check check) {
        const unsigned seed = std::random_device{}();
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const Command& c : Commands(seed)) {
            SCOPED_TRACE(Describe(c));
            Give(c);
            ASSERT_EQ(run::FinishRun(*main), "");
            check(c);
        }
    }
};

std::string Vcd(const BusState& state) {
    return WriteVcd(RunBusSignals(state), DescribeRun(state));
}

// The levels a line takes one after the other, each once.
std::vector<Level> LevelsOf(const bus::Line& line) {
    std::vector<Level> out = {line.At(0)};
    for (const bus::Edge& edge : line.Edges()) {
        if (edge.To != out.back()) {
            out.push_back(edge.To);
        }
    }
    return out;
}

std::vector<Level> DrawnLevels(const std::vector<XY>& points) {
    std::vector<Level> out;
    for (const XY& p : points) {
        const Level level = p.Y > 0 ? Level::High : Level::Low;
        if (out.empty() || out.back() != level) {
            out.push_back(level);
        }
    }
    return out;
}

// The exported lines are the bus's at its own times: the resulting SDA passes through the
// levels the window draws for it, in the same order, and each line is the wired AND of
// both sides at every time.
TEST_F(SignalsExport, TheBusLinesAreTheWiredAndOfBothSides) {
    ForEveryFinishedRun([&](const Command&) {
        const BusSignals bus = RunBusSignals(main->State);
        const std::vector<XY> drawn = PointsOf(main->SDAR);
        if (!drawn.empty()) {
            EXPECT_EQ(LevelsOf(bus.Sda), DrawnLevels(drawn));
        }
        std::vector<long long> times = {0, bus.Duration};
        for (const bus::Line* line :
             {&bus.SclMaster, &bus.SclSlave, &bus.SdaMaster, &bus.SdaSlave}) {
            for (const bus::Edge& edge : line->Edges()) {
                times.push_back(edge.At);
            }
        }
        const auto wiredAnd = [](Level a, Level b) {
            return a == Level::Low || b == Level::Low ? Level::Low : Level::High;
        };
        for (const long long t : times) {
            ASSERT_EQ(bus.Sda.At(t), wiredAnd(bus.SdaMaster.At(t), bus.SdaSlave.At(t))) << t;
            ASSERT_EQ(bus.Scl.At(t), wiredAnd(bus.SclMaster.At(t), bus.SclSlave.At(t))) << t;
        }
        // The commands never stretch the clock.
        EXPECT_EQ(bus.SclSlave.EdgeCount(), 0u);
        // The bus starts idle, both lines high, and ends so unless a START holds SDA.
        EXPECT_EQ(bus.Scl.At(0), Level::High);
        EXPECT_EQ(bus.Sda.At(0), Level::High);
        EXPECT_EQ(bus.Scl.At(bus.Duration), Level::High);
        EXPECT_EQ(bus.Sda.At(bus.Duration),
                  main->State.Mode == ModeStart ? Level::Low : Level::High);
    });
}

TEST_F(SignalsExport, DoNotDependOnHiddenChartsNorOnHowFarTheRunHasGone) {
    const Command write{ModeWrite, false, "1010000", "11001010"};
    Give(write);
    ASSERT_EQ(run::FinishRun(*main), "");
    const std::string shown = Vcd(main->State);

    // The same command with three charts hidden, held at its first step point.
    settings->affichage_SDAM->setChecked(false);
    settings->affichage_SDAE->setChecked(false);
    settings->affichage_SDAR->setChecked(false);
    main->pas_a_pas->setChecked(true);
    Give(write);
    run::DeliverTicks(*main, 1000);
    ASSERT_TRUE(run::DataRunGoingOn(main->State));
    EXPECT_TRUE(PointsOf(main->SDAE).empty());
    EXPECT_EQ(Vcd(main->State), shown);
}

// WaveDrom's '.' repeats the character before it.
QString Expanded(const QString& wave) {
    QString out;
    for (const QChar c : wave) {
        out += c == QLatin1Char('.') && !out.isEmpty() ? out.back() : c;
    }
    return out;
}

// The names that the window writes over the cells of its data lane, in order.
std::vector<std::string> WindowLaneNames(const BusState& state) {
    EngineRig rig;
    rig.state = state;
    rig.host.SetDivisions(state.BitCount > 10 ? 20 : 11);
    rig.engine.DrawDataLane();
    std::vector<std::string> names;
    for (const WrittenText& t : rig.host.Texts(Chart::DataLane)) {
        if (t.Text != "0" && t.Text != "1") {
            names.push_back(t.Text);
        }
    }
    return names;
}

// Every lane as long as the others, START and STOP as SDA edges while SCL is high, one cell
// for every slot of the sequence, the bits carrying the level of the bus's SDA while SCL is
// high, and the bits named as the window names them.
TEST_F(SignalsExport, WaveJsonNamesEverySlotOverTheBusLevels) {
    ForEveryFinishedRun([&](const Command& c) {
        QJsonParseError error;
        const SequenceDescription description = DescribeRun(main->State);
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray::fromStdString(WriteWaveJson(RunBusSignals(main->State), description)),
            &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonArray lanes = document.object().value("signal").toArray();
        // The title names the command, its bits and the program.
        const QString head = document.object().value("head").toObject().value("text").toString();
        EXPECT_TRUE(head.startsWith(QString::fromStdString(Headline(description))));
        EXPECT_TRUE(head.endsWith("Trameline " TRAMELINE_VERSION)) << head.toStdString();

        const bool bits = c.mode >= ModeByte;
        const QStringList laneNames = {"Données", "Adresse", "Adresse et données",
                                       "Adresse et données"};
        QStringList names;
        for (const QJsonValue& lane : lanes) {
            names.append(lane.toObject().value("name").toString());
        }
        QStringList expectedNames = {"SCL", "SDA Maitre", "SDA Esclave", "SDA Résultant"};
        if (bits) {
            expectedNames.prepend(laneNames[c.mode - ModeByte]);
        }
        ASSERT_EQ(names, expectedNames);

        const auto wave = [&](int lane) {
            return Expanded(lanes[lane].toObject().value("wave").toString());
        };
        const int first = bits ? 1 : 0;
        const int length = wave(first).size();
        for (int lane = 0; lane < lanes.size(); ++lane) {
            EXPECT_EQ(wave(lane).size(), length) << names[lane].toStdString();
        }
        // A short sequence is drawn at least 40 characters wide.
        const int hscale = document.object().value("config").toObject().value("hscale").toInt();
        EXPECT_GE(hscale * length, 40);
        EXPECT_EQ(hscale, bits ? 1 : (40 + length - 1) / length);

        const QString scl = wave(first);
        const QString master = wave(first + 1);
        const QString result = wave(first + 3);
        EXPECT_TRUE(QRegularExpression("^[01]+$").match(scl + master + result).hasMatch());
        if (c.mode == ModeIdle) {
            EXPECT_EQ((scl + master + result).count('0'), 0);
            return;
        }
        // START: SDA falls while SCL is high, on the bus as on the master's side.
        const int fall = result.indexOf('0');
        ASSERT_GT(fall, 0);
        EXPECT_EQ(master.indexOf('0'), fall);
        EXPECT_EQ(scl.left(fall + 1), QString(fall + 1, QLatin1Char('1')));
        if (!bits) {
            EXPECT_TRUE(result.endsWith('0'));
            return;
        }
        // STOP: SDA rises while SCL is high, and both stay high to the end.
        const int rise = result.lastIndexOf('0') + 1;
        ASSERT_LT(rise, length);
        EXPECT_EQ(scl.mid(rise - 1), QString(length - rise + 1, QLatin1Char('1')));
        EXPECT_EQ(result.mid(rise), QString(length - rise, QLatin1Char('1')));

        // One cell per slot, from the START to the STOP; each bit's value is what the bus's
        // SDA holds while SCL is high within the cell.
        const QJsonObject lane = lanes[0].toObject();
        const QString cells = lane.value("wave").toString();
        const QJsonArray labels = lane.value("data").toArray();
        QStringList slotNames;
        std::vector<std::string> bitNames;
        int cell = -1;
        QString levelsInCell;
        const auto closeCell = [&] {
            if (cell < 0) {
                return;
            }
            const QString label = labels[cell].toString();
            const QString value = label.section('=', 1);
            if (!value.isEmpty()) {
                EXPECT_FALSE(levelsInCell.isEmpty()) << label.toStdString();
                EXPECT_EQ(levelsInCell, QString(levelsInCell.size(), value[0]))
                    << label.toStdString();
            }
        };
        for (int q = 0; q < length; ++q) {
            if (cells[q] == QLatin1Char('=')) {
                closeCell();
                ++cell;
                ASSERT_LT(cell, labels.size());
                const QString name = labels[cell].toString().section('=', 0, 0);
                slotNames.append(name);
                if (name.size() == 2 && (name[0] == 'A' || name[0] == 'D')) {
                    bitNames.push_back(name.toStdString());
                }
                levelsInCell.clear();
            } else if (cells[q] == QLatin1Char('x')) {
                closeCell();
                cell = cell < 0 ? cell : labels.size();
            }
            if (cell >= 0 && cell < labels.size() && scl[q] == QLatin1Char('1')) {
                levelsInCell += result[q];
            }
        }
        closeCell();
        EXPECT_EQ(slotNames.size(), labels.size());
        EXPECT_EQ(slotNames.front(), "S");
        EXPECT_EQ(slotNames.back(), "P");
        // A read ends with the master's NACK.
        EXPECT_EQ(slotNames.count("ACK"), c.mode == ModeWrite ? 2 : 1);
        EXPECT_EQ(slotNames.count("NACK"), c.mode == ModeRead ? 1 : 0);
        EXPECT_EQ(slotNames.count("RW"), c.mode == ModeByte ? 0 : 1);
        EXPECT_EQ(bitNames, WindowLaneNames(main->State));
    });
}

} // namespace
