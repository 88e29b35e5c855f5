// SPDX-License-Identifier: GPL-3.0-or-later
// Worksheets and their answer keys as a teacher prints them, the Moodle quiz as Moodle reads
// it back, and a long transaction's picture in rows: read with the tools people open them in.
#include "bus/Notation.h"
#include "exercises/AnswerKey.h"
#include "support/OutsideTools.h"
#include "support/ProgramRun.h"
#include "ui/output/DiagramPicture.h"
#include "ui/worksheets/ExercisePicture.h"
#include "ui/worksheets/Worksheet.h"
#include "ui/worksheets/WorksheetPrinting.h"
#include "ui/workshop/TransactionDiagram.h"
#include "ui/workshop/TransactionLanes.h"
#include "ui/workshop/TransactionWorkshop.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using exercises::Exercise;
using exercises::Kind;

class Worksheets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (!HaveTool("pdfinfo") || !HaveTool("pdftotext") || !HaveTool("pdftoppm")) {
            GTEST_SKIP() << "poppler-utils is not installed (scripts/setup.sh installs it)";
        }
    }
    QString File(const QString& name) const { return dir.filePath(name); }
    QString Saved(const QString& name, const QByteArray& bytes) const {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir;
};

// Words as pdftotext gives them, whatever the lines they were wrapped on.
QString Words(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

QString Q(const std::string& text) {
    return Words(QString::fromStdString(text));
}

QString PageSize(const QString& info) {
    return QRegularExpression(QStringLiteral("Page size: +([0-9.]+ x [0-9.]+ pts)"))
        .match(info)
        .captured(1);
}

int Pages(const QString& info) {
    return QRegularExpression(QStringLiteral("Pages: +([0-9]+)")).match(info).captured(1).toInt();
}

TEST_F(Worksheets, EachPaperInEachOrientation) {
    struct Case {
        SheetPaper Paper;
        const char* Size;
    };
    const Case cases[] = {
        {{QPageSize::A4, QPageLayout::Landscape}, "842 x 595 pts"},
        {{QPageSize::A4, QPageLayout::Portrait}, "595 x 842 pts"},
        {{QPageSize::A3, QPageLayout::Landscape}, "1191 x 842 pts"},
        {{QPageSize::Letter, QPageLayout::Landscape}, "792 x 612 pts"},
        {{QPageSize::Letter, QPageLayout::Portrait}, "612 x 792 pts"},
    };
    const std::vector<Exercise> four = WorksheetExercises(4, 2, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        const QString sheet = Saved("fiche.pdf", WorksheetPdf(four, false, c.Paper));
        const QString key = Saved("corrige.pdf", WorksheetPdf(four, true, c.Paper));
        const QString info = ToolOutput("pdfinfo", {sheet});
        EXPECT_EQ(PageSize(info), c.Size);
        EXPECT_EQ(PageSize(ToolOutput("pdfinfo", {key})), c.Size);
        // Each exercise begins a page; the key holds the same pages and its narration.
        EXPECT_GE(Pages(info), 4);
        EXPECT_GE(Pages(ToolOutput("pdfinfo", {key})), Pages(info));
        EXPECT_TRUE(info.contains("Exercices 17 à 20, niveau 2")) << info.toStdString();
    }
}

// The questions are in the sheet and in its key; the answers and the narration only in the
// key.
TEST_F(Worksheets, TheAnswersAreOnlyInTheKey) {
    const std::vector<Exercise> four = WorksheetExercises(4, 3, 4217);
    const QString sheet =
        Words(ToolOutput("pdftotext", {Saved("fiche.pdf", WorksheetPdf(four, false, {})), "-"}));
    const QString key =
        Words(ToolOutput("pdftotext", {Saved("corrige.pdf", WorksheetPdf(four, true, {})), "-"}));
    for (const QString& both : {QStringLiteral("Nom :"), QStringLiteral("Date :")}) {
        EXPECT_TRUE(sheet.contains(both));
        EXPECT_TRUE(key.contains(both));
    }
    for (std::size_t i = 0; i < four.size(); ++i) {
        const Exercise& x = four[i];
        SCOPED_TRACE(KindTitle(x.Of));
        const QString title = QStringLiteral("Exercice %1 — %2 (exercice %3, niveau 3)")
                                  .arg(i + 1)
                                  .arg(Q(KindTitle(x.Of)))
                                  .arg(4217 + i);
        for (const QString& text : {title, Q(x.Question)}) {
            EXPECT_TRUE(sheet.contains(text)) << text.toStdString();
            EXPECT_TRUE(key.contains(text)) << text.toStdString();
        }
        // What each kind asks for, as the key writes it.
        std::vector<QString> answers;
        switch (x.Of) {
        case Kind::Reading:
            answers = {Q(bus::TransactionText(x.Shown))};
            break;
        case Kind::Prediction:
            for (const exercises::Stop& stop : x.Stops) {
                answers.push_back(Q(StopAnswer(stop)));
            }
            break;
        case Kind::FindMistake:
        case Kind::Completion:
            for (const std::string& line : exercises::Answers(x)) {
                answers.push_back(Q(line));
            }
            break;
        }
        for (const std::string& sentence : exercises::PhaseSentences(x)) {
            answers.push_back(Q(sentence));
        }
        ASSERT_FALSE(answers.empty());
        for (const QString& answer : answers) {
            EXPECT_TRUE(key.contains(answer)) << answer.toStdString();
            EXPECT_FALSE(sheet.contains(answer)) << answer.toStdString();
        }
    }
}

// The rows of the tallest run of green text above the data lane's first line: the slots'
// names, as high as they are drawn.
int SlotNameHeight(const QImage& image) {
    const auto green = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
    };
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            count += green(x, y) ? 1 : 0;
        }
        if (count > image.width() / 4) {
            break; // the data lane's line, under the names
        }
        if (count > 0) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// The slots' names on a sheet printed at 96 dots an inch are no smaller than the workshop
// draws them at 1x.
TEST_F(Worksheets, LabelsAreNoSmallerThanTheWindows) {
    // Completion shows the names of the slots over a flat line.
    const Exercise x = exercises::MakeExercise(Kind::Completion, 4220, 3);
    const ExercisePicture picture(x, false, PictureRows{0, 1000});
    QImage screen(picture.RowSize(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        picture.PaintRow(painter, 0, 1.0, true);
    }
    const int onScreen = SlotNameHeight(screen);
    ASSERT_GE(onScreen, 8);

    for (const SheetPaper paper : {SheetPaper{QPageSize::A4, QPageLayout::Landscape},
                                   SheetPaper{QPageSize::A4, QPageLayout::Portrait}}) {
        const QString pdf = Saved("fiche.pdf", WorksheetPdf({x}, false, paper));
        ToolOutput("pdftoppm", {"-r", "96", "-png", "-f", "1", "-singlefile", pdf, File("page")});
        const QImage page(File("page.png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_GE(SlotNameHeight(page), onScreen);
    }
}

// The print dialog's printer, set to write a PDF, receives the same sheet.
TEST_F(Worksheets, APrinterPrintsTheSheet) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(File("imprime.pdf"));
    printer.setPageLayout(SheetLayout({}));
    const std::vector<Exercise> two = WorksheetExercises(2, 1, 9999);
    EXPECT_EQ(two[1].Seed, 0); // after 9999 comes 0
    PrintWorksheet(printer, {2, 1, 9999, true});
    const QString info = ToolOutput("pdfinfo", {File("imprime.pdf")});
    EXPECT_EQ(PageSize(info), "842 x 595 pts");
    EXPECT_GE(Pages(info), 2);
    EXPECT_TRUE(Words(ToolOutput("pdftotext", {File("imprime.pdf"), "-"}))
                    .contains(Q(exercises::PhaseSentences(two[0]).front())));
}

// The whole program: a sheet and its key, then the same exercises as a Moodle quiz, read back
// by Python's XML parser, each question with its chronogram as a PNG.
TEST_F(Worksheets, TheCommandLineWritesTheSheetTheKeyAndTheQuiz) {
    const Outcome sheets =
        Trameline({"--fiche", File("sujet.pdf"), "--corrige", File("corrige.pdf"), "--exercices",
                   "3", "--niveau", "4", "--graine", "120", "--page", "a3", "--portrait"});
    ASSERT_EQ(sheets.Status, 0) << sheets.Err.toStdString();
    EXPECT_TRUE(sheets.Err.isEmpty()) << sheets.Err.toStdString();
    for (const char* name : {"sujet.pdf", "corrige.pdf"}) {
        EXPECT_EQ(PageSize(ToolOutput("pdfinfo", {File(name)})), "842 x 1191 pts");
    }
    EXPECT_TRUE(Words(ToolOutput("pdftotext", {File("sujet.pdf"), "-"}))
                    .contains("Exercice 3 — Trouver l'erreur (exercice 122, niveau 4)"));

    if (!HaveTool("python3")) {
        GTEST_SKIP() << "python3 is not installed (scripts/setup.sh installs it)";
    }
    const Outcome quiz = Trameline(
        {"--moodle", File("quiz.xml"), "--exercices", "4", "--niveau", "2", "--graine", "7"});
    ASSERT_EQ(quiz.Status, 0) << quiz.Err.toStdString();
    // One line per question: its idnumber, its picture's name, the picture in base64.
    const QString read = ToolOutput(
        "python3", {"-c",
                    "import sys, xml.etree.ElementTree as ET\n"
                    "for q in ET.parse(sys.argv[1]).getroot().findall('question'):\n"
                    "    if q.get('type') != 'cloze': continue\n"
                    "    f = q.find('questiontext/file')\n"
                    "    print(q.findtext('idnumber'), f.get('name'), f.get('encoding'), f.text)\n",
                    File("quiz.xml")});
    const QStringList questions = read.trimmed().split('\n');
    const QStringList kinds = {"lire", "predire", "erreur", "completer"};
    ASSERT_EQ(questions.size(), 4) << read.toStdString();
    for (int i = 0; i < 4; ++i) {
        const QStringList fields = questions[i].split(' ');
        ASSERT_EQ(fields.size(), 4);
        const QString id = QStringLiteral("trameline-%1-2-%2").arg(7 + i).arg(kinds[i]);
        EXPECT_EQ(fields[0], id);
        EXPECT_EQ(fields[1], id + ".png");
        EXPECT_EQ(fields[2], "base64");
        QImage picture;
        EXPECT_TRUE(picture.loadFromData(QByteArray::fromBase64(fields[3].toLatin1()), "PNG"));
        EXPECT_GT(picture.width(), 100);
        EXPECT_LE(picture.width(), 1000);
    }
}

// The workshop's lanes offer the sheet in their context menu, beside saving the picture.
TEST(WorksheetPrinting, TheWorkshopsMenuOffersIt) {
    TransactionWorkshop workshop;
    QStringList texts;
    for (const QAction* action : workshop.Lanes->actions()) {
        texts.append(action->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Imprimer une fiche…")))
        << texts.join('|').toStdString();
    WorksheetDialog dialog;
    dialog.Count->setValue(500);
    dialog.Level->setValue(3);
    dialog.Seed->setValue(4217);
    dialog.AnswerKey->setChecked(true);
    const WorksheetChoice choice = dialog.Choice();
    EXPECT_EQ(choice.Count, MostWorksheetExercises);
    EXPECT_EQ(choice.Level, 3);
    EXPECT_EQ(choice.Seed, 4217);
    EXPECT_TRUE(choice.AnswerKey);
}

// --lignes N: the picture of a transaction in that many rows, one under the other.
TEST(TransactionRows, AsManyRowsAsAskedFor) {
    const bus::Sequence sixteen =
        bus::ParseTransaction("S 0x50 W A 0x00 A 0x01 A 0x02 A 0x03 A 0x04 A 0x05 A 0x06 A 0x07 "
                              "A 0x08 A 0x09 A 0x0A A 0x0B A 0x0C A 0x0D A 0x0E A 0x0F A P")
            .Transaction;
    const int one = TransactionDiagramOf(sixteen, bus::Speed::Standard, {1, 0})->Size().height();
    for (int rows : {1, 2, 3, 7}) {
        SCOPED_TRACE(rows);
        const auto diagram = TransactionDiagramOf(sixteen, bus::Speed::Standard, {rows, 0});
        EXPECT_EQ(diagram->RowCount(), rows);
        const int row = diagram->RowSize().height();
        EXPECT_EQ(DiagramImage(*diagram).height(), one + (rows - 1) * (row + 10));
    }
}

} // namespace
