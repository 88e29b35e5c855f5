// SPDX-License-Identifier: GPL-3.0-or-later
// "Copie presse papiers": a picture of the chronogram area on the clipboard.
#include "support/CommandRig.h"

#include <QClipboard>
#include <QMimeData>

using Clipboard = CommandTest;

TEST_F(Clipboard, HoldsThePixelsOfTheChronogramAreaWithItsLabels) {
    ASSERT_TRUE(WriteToTheEnd("10011001", "1110001"));

    QGuiApplication::clipboard()->setText("something else");
    Click(main->Button8);
    const QImage picture = QGuiApplication::clipboard()->image();
    ASSERT_EQ(picture.size(), QSize(608, 650));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());

    // The top-left pixel is the window's client pixel (16, 24): the blue title bar.
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(0, 0, 255));

    // Each chart appears as its surface shows it, less the chart's right-most column
    // (x = 624 in the window). The lane and the two SDA charts carry labels that a rebuild
    // of their pictures would remove; the other two carry none.
    const std::pair<TGraphXY*, bool> charts[] = {{main->_donnees, true},
                                                 {main->SCL, false},
                                                 {main->SDAM, true},
                                                 {main->SDAE, true},
                                                 {main->SDAR, false}};
    for (const auto& [chart, labelled] : charts) {
        SCOPED_TRACE(chart->y());
        const QImage shown =
            chart->Surface().copy(0, 0, 608, 97).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(picture.copy(0, chart->y() - 16, 608, 97), shown);
        chart->Paint();
        const QImage rebuilt =
            chart->Surface().copy(0, 0, 608, 97).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(rebuilt != shown, labelled);
    }
}

TEST_F(Clipboard, ASecondCopyReplacesTheFirst) {
    Click(main->Button8);
    const QImage first = QGuiApplication::clipboard()->image();
    Type(main->octet, "11111111");
    Click(main->envoyer_octet);
    ASSERT_TRUE(WaitForRunEnd());
    Click(main->Button8);
    const QImage second = QGuiApplication::clipboard()->image();
    EXPECT_EQ(second.size(), QSize(608, 650));
    EXPECT_NE(first, second);
}
