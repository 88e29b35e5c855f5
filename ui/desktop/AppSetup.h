// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QApplication;

// The look every window was designed for: the button-face grey, the Fusion style (the same
// on every desktop), and "MS Sans Serif" 8 points played by Liberation Sans 11 px; and
// what an installed desktop program does (ui/DesktopIntegration.h): the icon, Qt's own
// texts in French, Return clicking the focused button.
void PrepareApplication(QApplication& app);

// The title of the program's message boxes: the program file's name up to its first full
// stop, lower-cased after its first character ("Trameline").
QString ApplicationTitle();
QString ApplicationTitleFor(const QString& programFileName);

// Fonts of the windows, as pixel sizes at 96 pixels per inch.
QFont WindowFont(int pixelSize = 11, bool bold = false);
