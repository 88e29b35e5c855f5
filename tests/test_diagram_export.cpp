// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the diagram from the main window: the context menu of the chronogram area and its
// shortcuts, the file chosen (through a chooser that answers at once), each format as it
// must read back, and a save that fails.
#include "export/SequenceDescription.h"
#include "export/VcdWriter.h"
#include "export/WaveJsonWriter.h"
#include "support/CommandRig.h"
#include "support/OutsideTools.h"
#include "support/RunDriver.h"
#include "ui/output/DiagramExport.h"
#include "ui/output/DiagramPicture.h"
#include "ui/output/DiagramSource.h"
#include "ui/output/FileChooser.h"
#include "ui/windows/MainWindowDiagram.h"
#include "ui/windows/MainWindowSignals.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class DiagramExportTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousChooser_ = SetFileChooser([this](const FileRequest& request) {
            requests.append(request);
            return answer;
        });
    }
    void TearDown() override {
        SetFileChooser(previousChooser_);
        CommandTest::TearDown();
    }

    QAction* Action(const QString& text) {
        for (QAction* action : main->GroupBox1->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    QAction* SaveImage() { return Action(QStringLiteral("Enregistrer l'image…")); }
    QAction* ExportSignals() { return Action(QStringLiteral("Exporter les signaux…")); }

    // "Ecrire donnée" run to its end, its labels written again as after a paint.
    void RunWrite() { ASSERT_TRUE(WriteToTheEnd("11001010", "1010000")); }

    // Saves through the action, the chooser answering path with filter.
    void SaveAs(QAction* action, const QString& name, const QString& filter) {
        answer = {dir.filePath(name), filter};
        action->trigger();
    }

    QStringList Files() const {
        return QDir(dir.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
    FileChoice answer;
    QList<FileRequest> requests;

private:
    FileChooser previousChooser_;
};

// Pixels of colour c in the 1x picture (exactly) and in a rendering of a file (nearly):
// each must have one of the other within a pixel or two, within the rows of one chart.
double ShareFoundNear(const QImage& from, const QImage& in, QColor c, int top, int height,
                      bool exact, int radius) {
    const auto near = [](QRgb p, QColor c, int tolerance) {
        return std::abs(qRed(p) - c.red()) <= tolerance &&
               std::abs(qGreen(p) - c.green()) <= tolerance &&
               std::abs(qBlue(p) - c.blue()) <= tolerance;
    };
    int count = 0;
    int found = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < from.width(); ++x) {
            if (!near(from.pixel(x, y), c, exact ? 0 : 40)) {
                continue;
            }
            ++count;
            bool match = false;
            for (int dy = -radius; dy <= radius && !match; ++dy) {
                for (int dx = -radius; dx <= radius && !match; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    match = in.rect().contains(q) && near(in.pixel(q), c, exact ? 80 : 0);
                }
            }
            found += match;
        }
    }
    return count == 0 ? 0 : double(found) / count;
}

// The traces of SCL (red) and of the resulting line (black) stand where the 1x picture has
// them: every trace pixel of the picture has one nearby in the rendering, and the reverse.
void ExpectTracesWhereThePictureHasThem(const QImage& picture, const QImage& rendered,
                                        TForm1& window) {
    ASSERT_EQ(rendered.size(), picture.size());
    const std::pair<TGraphXY*, QColor> charts[] = {{window.SCL, QColor(255, 0, 0)},
                                                   {window.SDAR, QColor(0, 0, 0)}};
    for (const auto& [chart, colour] : charts) {
        SCOPED_TRACE(colour.name().toStdString());
        const int top = chart->y() - window.titre->y();
        EXPECT_GT(ShareFoundNear(picture, rendered, colour, top, chart->height(), true, 1), 0.98);
        EXPECT_GT(ShareFoundNear(rendered, picture, colour, top, chart->height(), false, 2), 0.98);
    }
}

TEST_F(DiagramExportTest, TheAreaOffersBothSavesWithTheirShortcuts) {
    EXPECT_EQ(main->GroupBox1->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction* action : main->GroupBox1->actions()) {
        if (action->isVisible()) { // the workshop's item shows once there is a workshop
            texts.append(action->text());
        }
    }
    EXPECT_EQ(texts, (QStringList{"Enregistrer l'image…", "Exporter les signaux…"}));
    EXPECT_EQ(SaveImage()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(ExportSignals()->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));

    // A right click on a chart or on a lane caption opens the area's menu.
    for (QWidget* target :
         {static_cast<QWidget*>(main->SDAE), static_cast<QWidget*>(main->Label3)}) {
        SCOPED_TRACE(target->metaObject()->className());
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->isVisible()) {
                        shown.append(action->text());
                    }
                }
                menu->close();
            }
        });
        const QPoint inside(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
        QApplication::sendEvent(target, &event);
        EXPECT_EQ(shown, texts);
    }
}

TEST_F(DiagramExportTest, SavesAreAvailableWhenTheCopyIsAndSignalsOnceARunHasStarted) {
    const auto expectEnabled = [&](bool image, bool signalsToo) {
        EXPECT_EQ(main->Button8->isEnabled(), image);
        EXPECT_EQ(SaveImage()->isEnabled(), image);
        EXPECT_EQ(ExportSignals()->isEnabled(), signalsToo);
    };
    // No run yet: nothing to export as signals.
    expectEnabled(true, false);
    Type(main->octet, "10110001");
    Click(main->envoyer_octet);
    expectEnabled(false, false); // a data command's run locks the copy
    ASSERT_EQ(run::FinishRun(*main), "");
    expectEnabled(true, true);
    // The idle bus is a run too, and locks nothing.
    Click(main->Button1);
    expectEnabled(true, true);
}

TEST_F(DiagramExportTest, ShortcutsOpenTheDialogsEvenFromAnEntryField) {
    ShowMain();
    Click(main->Button3);
    answer = {}; // the user cancels: nothing is written
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    main->octet->setFocus();
    Type(main->octet, "101");
    QTest::keyClick(main->octet, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].Title, "Enregistrer l'image du chronogramme");
    EXPECT_EQ(requests[0].Filters,
              (QStringList{"Image PNG (*.png)", "Image vectorielle SVG (*.svg)",
                           "Document PDF (*.pdf)"}));
    EXPECT_TRUE(requests[0].SuggestedPath.endsWith("/chronogramme.png"));
    EXPECT_EQ(requests[1].Title, "Exporter les signaux");
    EXPECT_EQ(requests[1].Filters, (QStringList{"Signaux pour analyseur logique VCD (*.vcd)",
                                                "Signaux pour WaveDrom WaveJSON (*.json)"}));
    EXPECT_EQ(main->octet->text(), "101");
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(DiagramExportTest, TheFileDialogGivesTheSelectedFiltersExtension) {
    SetFileChooser({}); // the program's own dialog
    QString title;
    QStringList filters;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // The user picks the second format, types a name without extension and saves.
        auto* formats = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(formats, nullptr);
        QTest::keyClick(formats, Qt::Key_Down);
        dialog->selectFile(dir.filePath("cours"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SaveImage()->trigger();
    EXPECT_EQ(title, "Enregistrer l'image du chronogramme");
    EXPECT_EQ(filters, (QStringList{"Image PNG (*.png)", "Image vectorielle SVG (*.svg)",
                                    "Document PDF (*.pdf)"}));
    EXPECT_EQ(Files(), QStringList{"cours.svg"});
}

TEST_F(DiagramExportTest, ThePngIsTheClipboardPicture) {
    RunWrite();
    Click(main->Button8);
    const QImage copied = QGuiApplication::clipboard()->image();
    // The name without an extension takes the selected filter's.
    SaveAs(SaveImage(), "cours", "Image PNG (*.png)");
    ASSERT_EQ(Files(), QStringList{"cours.png"});
    const QImage saved(dir.filePath("cours.png"));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              copied.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DiagramExportTest, TheSvgAndPdfHoldTheTracesWhereThePictureHasThem) {
    RunWrite();
    const QImage picture =
        DiagramImage(MainWindowDiagram(*main), 1).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(608, 650));

    SaveAs(SaveImage(), "cours.svg", "Image PNG (*.png)"); // the typed extension wins
    QSvgRenderer svg(dir.filePath("cours.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 608, 650));
    EXPECT_EQ(svg.defaultSize(), QSize(608, 650));
    QImage rendered(picture.size(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    svg.render(&painter);
    painter.end();
    ExpectTracesWhereThePictureHasThem(picture, rendered, *main);

    SaveAs(SaveImage(), "cours", "Document PDF (*.pdf)");
    ASSERT_TRUE(QFile::exists(dir.filePath("cours.pdf")));
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh installs it)";
    }
    // One page of the picture's size at 96 pixels per inch, 608 x 650 px = 456 x 487.5 pt,
    // in whole points.
    const QString info = ToolOutput("pdfinfo", {dir.filePath("cours.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+456 x 488 pts")))
        << info.toStdString();
    ToolOutput("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.filePath("cours.pdf"),
                            dir.filePath("page")});
    const QImage page(dir.filePath("page.png"));
    ASSERT_EQ(page.size(), QSize(608, 651));
    ExpectTracesWhereThePictureHasThem(
        picture, page.copy(0, 0, 608, 650).convertToFormat(QImage::Format_RGB32), *main);
}

// Read back as their readers read them: the dump by sigrok's own I2C decoder, WaveJSON as
// JSON with the run's lanes and bits; a later run's export is that run's.
TEST_F(DiagramExportTest, SignalsAreThoseOfTheLastRun) {
    RunWrite(); // 11001010 to 1010000
    SaveAs(ExportSignals(), "signaux", "Signaux pour analyseur logique VCD (*.vcd)");
    SaveAs(ExportSignals(), "signaux.JSON", "Signaux pour analyseur logique VCD (*.vcd)");
    // A picture's extension is not a signal format: the filter's extension is added.
    SaveAs(ExportSignals(), "signaux.png", "Signaux pour WaveDrom WaveJSON (*.json)");
    ASSERT_EQ(Files(), (QStringList{"signaux.JSON", "signaux.png.json", "signaux.vcd"}));
    if (HaveTool("sigrok-cli")) {
        const QString decoded =
            ToolOutput("sigrok-cli", {"-i", dir.filePath("signaux.vcd"), "-P",
                                      "i2c:scl=SCL:sda=SDA", "-A", "i2c=address-write:data-write"});
        EXPECT_TRUE(decoded.contains("Address write: 50")) << decoded.toStdString();
        EXPECT_TRUE(decoded.contains("Data write: CA")) << decoded.toStdString();
    }
    const auto lanes = [&](const QString& name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        QStringList out{json["head"].toObject()["text"].toString()};
        for (const QJsonValue lane : json["signal"].toArray()) {
            out << lane.toObject()["name"].toString();
            for (const QJsonValue cell : lane.toObject()["data"].toArray()) {
                out.last() += QLatin1Char(' ') + cell.toString();
            }
        }
        return out;
    };
    const QStringList written = lanes("signaux.JSON");
    ASSERT_EQ(written.size(), 6);
    EXPECT_TRUE(written[0].contains("1010000")) << written[0].toStdString();
    EXPECT_TRUE(written[0].contains("11001010")) << written[0].toStdString();
    // Every slot of the sequence is named, its START and STOP too.
    EXPECT_TRUE(written[1].startsWith("Adresse et données S A6=1 A5=0 A4=1 A3=0 A2=0 A1=0 A0=0 "
                                      "RW=0 ACK D7=1 D6=1 D5=0 D4=0 D3=1 D2=0 D1=1 D0=0 ACK P"))
        << written[1].toStdString();
    EXPECT_EQ(written.mid(2), (QStringList{"SCL", "SDA Maitre", "SDA Esclave", "SDA Résultant"}));
    EXPECT_EQ(lanes("signaux.png.json"), written);

    Type(main->octet, "10110001");
    Click(main->envoyer_octet);
    ASSERT_EQ(run::FinishRun(*main), "");
    SaveAs(ExportSignals(), "octet.json", "Signaux pour WaveDrom WaveJSON (*.json)");
    const QStringList byte = lanes("octet.json");
    ASSERT_GE(byte.size(), 2);
    EXPECT_TRUE(byte[0].contains("10110001")) << byte[0].toStdString();
    EXPECT_TRUE(byte[1].startsWith("Données S D7=1 D6=0 D5=1 D4=1")) << byte[1].toStdString();
}

TEST_F(DiagramExportTest, AFailedSaveSaysWhichFileAndWhyAndChangesNothing) {
    RunWrite();
    // Failures that permissions cannot cause nor root bypass: a folder that is a file, a
    // folder that does not exist, a name that is a folder's.
    QFile regular(dir.filePath("notes.txt"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("notes");
    regular.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("cours.png"));
    const QStringList before = Files();
    const BusState state = main->State;
    const QImage picture = DiagramImage(MainWindowDiagram(*main), 1);

    struct Case {
        QString name;
        QString reason;
    };
    const Case cases[] = {
        {"notes.txt/cours.png", "n'est pas un dossier"},
        {"absent/cours.png", "n'existe pas"},
        {"cours.png", "c'est le nom d'un dossier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.clear();
        SaveAs(SaveImage(), c.name, "Image PNG (*.png)");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Le fichier « " + dir.filePath(c.name) +
                                           " » n'a pas pu être enregistré : "))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.reason)) << messages[0].toStdString();
        EXPECT_EQ(Files(), before);
    }
    // An export of the signals fails the same way.
    messages.clear();
    SaveAs(ExportSignals(), "absent/signaux.vcd", "");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(main->State.Bits, state.Bits);
    EXPECT_EQ(main->State.Tick, state.Tick);
    EXPECT_EQ(DiagramImage(MainWindowDiagram(*main), 1), picture);
    EXPECT_TRUE(SaveImage()->isEnabled());
}

// A diagram of its own, as another window offers one: a red area and a description.
class RedArea : public DiagramSource {
public:
    QSize Size() const override { return {120, 40}; }
    void Paint(QPainter& painter, double, bool) const override {
        painter.fillRect(QRect(QPoint(0, 0), Size()), Qt::red);
    }
    QImage Picture() const override { return {}; } // drawn anew at every scale
    BusSignals Signals() const override { return {}; }
    SequenceDescription Description() const override { return {"Essai", {}, "Trameline"}; }
};

TEST_F(DiagramExportTest, TheMenuSavesAnyWidgetsSource) {
    QWidget other;
    auto* area = new QWidget(&other);
    DiagramSaveMenu* menu = InstallDiagramExport(*area, std::make_unique<RedArea>());
    QStringList texts;
    for (QAction* action : area->actions()) {
        texts.append(action->text());
    }
    ASSERT_EQ(texts, (QStringList{"Enregistrer l'image…", "Exporter les signaux…"}));
    menu->SetAvailable(true, false);
    EXPECT_TRUE(area->actions()[0]->isEnabled());
    EXPECT_FALSE(area->actions()[1]->isEnabled());

    SaveAs(area->actions()[0], "essai.png", "Image PNG (*.png)");
    const QImage saved(dir.filePath("essai.png"));
    EXPECT_EQ(saved.size(), QSize(120, 40));
    EXPECT_EQ(saved.pixel(60, 20), QColor(Qt::red).rgb());
    EXPECT_EQ(saved.text("Title"), "Essai");
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
