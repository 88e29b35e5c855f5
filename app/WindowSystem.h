// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <memory>

// The windows need a graphical display. Left to itself, Qt stops the program (abort,
// status 134) with an English diagnostic advising to reinstall it, whether no display is
// named or the one named cannot be opened. Here either is said in one French line on
// stderr, which names the display, and the program ends with ExitNoWindow.
constexpr int ExitNoWindow = 1;

// The application for the windows, on the display the environment names; nullptr when no
// display is named at all (the reason is printed). When the display named cannot be
// opened, or the platform chosen by QT_QPA_PLATFORM does not exist, the reason is printed
// and the process ends with ExitNoWindow. Any other failure of Qt's start is Qt's own.
std::unique_ptr<QApplication> OpenWindowSystem(int& argc, char** argv);
