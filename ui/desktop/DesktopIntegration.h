// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;
class QCoreApplication;
class QIcon;
class QString;

// What makes Trameline an ordinary desktop program beyond its three windows: its icon,
// Qt's own texts in French, and the keyboard habits of the desktop.

// The identifier of the installed program: its desktop entry, its icon and its AppStream
// metadata are named after it (see desktop/).
QString DesktopId();

// The program's icon: the PNG renderings of desktop/'s SVG icon, from the program's
// resources (no image plug-in is needed to read them).
QIcon ApplicationIcon();

// Loads Qt's own French translations (qtbase_fr, from Qt's translations folder: Debian's
// qt6-translations-l10n), so that what Qt itself draws (a field's context menu, standard
// buttons, file dialogs) speaks French like the rest of the program. The program's own
// texts are not translated. Returns whether the translations were found; once loaded, a
// second call changes nothing.
bool InstallQtFrenchTranslations(QCoreApplication& app);

// Return and Enter on a focused push button click it, as Space does. Buttons that Qt
// already clicks on Return (default and auto-default buttons, as in message boxes) and
// every other widget are left alone; a key held down clicks once.
void InstallReturnClicksFocusedButton(QApplication& app);
