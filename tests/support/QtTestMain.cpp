// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the Qt test suites: one QApplication for the whole suite, on the offscreen
// platform unless the environment chooses another one (CI also runs some suites on X11).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
