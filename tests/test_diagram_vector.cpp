// SPDX-License-Identifier: GPL-3.0-or-later
// The chronogram area as a file, drawn anew rather than copied from the screen: a PNG at 2x
// holds detail finer than the window's pixels, with the edges where the window has them;
// an SVG and a PDF hold the traces as lines and the texts as texts.
#include "support/CommandRig.h"
#include "ui/output/DiagramFiles.h"
#include "ui/output/DiagramPicture.h"
#include "ui/windows/MainWindowDiagram.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class DiagramDrawing : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(WriteToTheEnd("10110010", "1010110"));
    }
};

// The columns where a row of a picture changes colour.
std::vector<int> Changes(const QImage& image, int row) {
    std::vector<int> changes;
    for (int x = 1; x < image.width(); ++x) {
        if (image.pixel(x, row) != image.pixel(x - 1, row)) {
            changes.push_back(x);
        }
    }
    return changes;
}

TEST_F(DiagramDrawing, APictureAt2xIsDrawnAt2x) {
    const QImage one = DiagramImage(MainWindowDiagram(*main), 1);
    const QImage two = DiagramImage(MainWindowDiagram(*main), 2);
    ASSERT_EQ(one.size(), QSize(608, 650));
    ASSERT_EQ(two.size(), QSize(1216, 1300));
    // Not the 1x picture scaled up: some 2 x 2 block holds two colours.
    bool finer = false;
    for (int y = 0; y + 1 < two.height() && !finer; y += 2) {
        for (int x = 0; x + 1 < two.width() && !finer; x += 2) {
            const QRgb p = two.pixel(x, y);
            finer = p != two.pixel(x + 1, y) || p != two.pixel(x, y + 1) ||
                    p != two.pixel(x + 1, y + 1);
        }
    }
    EXPECT_TRUE(finer);
    // Across SDA Résultant (window rows 568.. of the area from 24): the edges of the 1x
    // picture, times 2, within a pixel.
    const int row = 568 - 16 + 60;
    const std::vector<int> at1x = Changes(one, row);
    const std::vector<int> at2x = Changes(two, 2 * row);
    ASSERT_FALSE(at1x.empty());
    ASSERT_EQ(at2x.size(), at1x.size());
    for (std::size_t n = 0; n < at1x.size(); ++n) {
        EXPECT_NEAR(at2x[n], 2 * at1x[n], 1) << n;
    }
}

TEST_F(DiagramDrawing, TheSvgHoldsLinesAndTexts) {
    const QString svg =
        QString::fromUtf8(DiagramFileContents(MainWindowDiagram(*main), DiagramFormat::Svg));
    EXPECT_FALSE(svg.contains(QStringLiteral("<image")));
    // Each trace colour strokes lines: red SCL, blue SDA, black resulting SDA, green lane.
    for (const char* colour : {"#ff0000", "#0000ff", "#000000", "#008000"}) {
        const QRegularExpression stroked(
            QStringLiteral("stroke=\"%1\"[^>]*>\\s*<polyline").arg(QLatin1String(colour)));
        EXPECT_TRUE(svg.contains(stroked)) << colour;
    }
    for (const char* text : {"Ecriture d'une donnée", "Fin de transmission - BUS au repos",
                             "SDA Esclave", "ACK", "RW", "A6", "D0"}) {
        EXPECT_TRUE(svg.contains(QStringLiteral(">%1</text>").arg(QString::fromUtf8(text))))
            << text;
    }
}

TEST_F(DiagramDrawing, ThePdfHoldsItsTextsAsText) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cours.pdf"));
    ASSERT_EQ(SaveDiagramFile(MainWindowDiagram(*main), path, DiagramFormat::Pdf), QString());
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* words : {"Ecriture d'une donnée", "SDA Esclave", "ACK", "D7"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    }
}

} // namespace
