// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that leave the window: exactly what its charts draw for the last run, whatever
// the window shows or has drawn so far, the bus's lines as the wired AND of both sides, and
// their WaveJSON form.
#include "export/RunDescription.h"
#include "export/RunSignals.h"
#include "export/VcdWriter.h"
#include "export/WaveJsonWriter.h"
#include "support/CommandRig.h"
#include "support/RunDriver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>

namespace {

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

    static std::vector<XY> Points(const std::vector<SignalPoint>& points) {
        std::vector<XY> out;
        for (const SignalPoint& p : points) {
            out.push_back({p.X, p.Y});
        }
        return out;
    }
};

TEST_F(SignalsExport, AreExactlyWhatTheChartsDrawForEveryCommand) {
    ForEveryFinishedRun([&](const Command&) {
        const RunSignals run = CaptureRun(main->State);
        EXPECT_EQ(Points(run.Scl), PointsOf(main->SCL));
        EXPECT_EQ(Points(run.SdaMaster), PointsOf(main->SDAM));
        EXPECT_EQ(Points(run.SdaSlave), PointsOf(main->SDAE));
        EXPECT_EQ(Points(run.SdaResult), PointsOf(main->SDAR));
    });
}

std::string Vcd(const BusState& state) {
    return WriteVcd(RunBusSignals(state), DescribeRun(state));
}

// The resulting line that the window draws is the bus's SDA, wherever it is drawn; where it
// is not (the idle bus, a START alone) the bus's SDA is still the AND of both sides.
TEST_F(SignalsExport, TheBusLinesAreTheWiredAndOfBothSides) {
    ForEveryFinishedRun([&](const Command&) {
        const BusSignals bus = RunBusSignals(main->State);
        const long long bitTime = bus.BitTime;
        const auto at = [&](double sample) {
            return static_cast<long long>(std::llround(sample * bitTime / main->State.BitPeriod));
        };
        // Just after each point of the chart (its level from there on).
        const std::vector<XY> drawn = PointsOf(main->SDAR);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (i + 1 < drawn.size() && drawn[i + 1].X == drawn[i].X) {
                continue; // the first point of an edge
            }
            const Level level = drawn[i].Y > 0 ? Level::High : Level::Low;
            ASSERT_EQ(bus.Sda.At(at(drawn[i].X)), level) << "sample " << drawn[i].X;
        }
        for (long long t = 0; t <= bus.Duration; t += bitTime / 8) {
            const bool low = bus.SdaMaster.At(t) == Level::Low || bus.SdaSlave.At(t) == Level::Low;
            ASSERT_EQ(bus.Sda.At(t), low ? Level::Low : Level::High) << t << " ns";
        }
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

TEST_F(SignalsExport, WaveJsonHasOneCharacterPerQuarterBitAndTheLaneNames) {
    ForEveryFinishedRun([&](const Command& c) {
        QJsonParseError error;
        const SequenceDescription description = DescribeRun(main->State);
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray::fromStdString(WriteWaveJson(RunBusSignals(main->State), description)),
            &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonArray lanes = document.object().value("signal").toArray();
        // The title names the command, its bits and the program; short runs are drawn wider.
        const QString head = document.object().value("head").toObject().value("text").toString();
        EXPECT_TRUE(head.startsWith(QString::fromStdString(Headline(description))));
        EXPECT_TRUE(head.endsWith("Trameline " TRAMELINE_VERSION)) << head.toStdString();
        const int hscale = document.object().value("config").toObject().value("hscale").toInt();
        EXPECT_EQ(hscale, c.mode == ModeIdle ? 40 : c.mode == ModeStart ? 20 : 1);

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

        // One character per quarter bit of the run: 0 ... 21 for START, 0 ... 421 for one
        // frame, 0 ... 780 for two.
        const int quarters = std::vector<int>{1, 2, 42, 42, 78, 78}[c.mode];
        const auto wave = [&](int lane) {
            return Expanded(lanes[lane].toObject().value("wave").toString());
        };
        const int first = bits ? 1 : 0;
        for (int lane = 0; lane < lanes.size(); ++lane) {
            EXPECT_EQ(wave(lane).size(), quarters) << names[lane].toStdString();
        }
        const QString scl = wave(first);
        const QString master = wave(first + 1);
        const QString result = wave(first + 3);
        EXPECT_TRUE(QRegularExpression("^[01]+$").match(scl + master + result).hasMatch());
        if (c.mode == ModeIdle) {
            EXPECT_EQ(scl + master + result, "111");
            return;
        }
        // START: SDA falls while SCL is high, on the bus as on the master's side.
        EXPECT_EQ(scl.left(2), "11");
        EXPECT_EQ(master.left(2), "10");
        EXPECT_EQ(result.left(2), "10");
        if (!bits) {
            return;
        }
        // STOP: SDA rises while SCL is high.
        EXPECT_EQ(scl.right(2), "11");
        EXPECT_EQ(result.right(2), "01");

        // Each named cell over its bit slot (four quarters from quarter 3), with the bit the
        // resulting line carries there.
        const QJsonObject lane = lanes[0].toObject();
        const QString cells = Expanded(lane.value("wave").toString());
        const QJsonArray labels = lane.value("data").toArray();
        std::vector<std::string> bitNames;
        int cell = 0;
        for (int q = 0; q < quarters; ++q) {
            if (lane.value("wave").toString()[q] != QLatin1Char('=')) {
                continue;
            }
            ASSERT_LT(cell, labels.size());
            const QString label = labels[cell].toString();
            const int slot = (q - 3) / 4 + 1;
            EXPECT_EQ(q, 3 + 4 * (slot - 1)) << label.toStdString();
            const QString name = label.section('=', 0, 0);
            const QString value = label.section('=', 1);
            EXPECT_EQ(value.isEmpty() ? QString("0") : value, QString(result[q + 1]))
                << label.toStdString();
            if (name != "RW" && name != "ACK") {
                bitNames.push_back(name.toStdString());
            } else {
                EXPECT_EQ(name, slot == 8 ? "RW" : "ACK");
            }
            ++cell;
        }
        EXPECT_EQ(cell, labels.size());
        // No cell before the first slot nor after the last.
        EXPECT_EQ(cells.left(3), "xxx");
        EXPECT_EQ(cells.mid(3 + 4 * cell), QString(quarters - 3 - 4 * cell, QLatin1Char('x')));
        EXPECT_EQ(bitNames, WindowLaneNames(main->State));
    });
}

} // namespace
