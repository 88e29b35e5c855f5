// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of the program's own widgets: a chart is a chart (named by
// its lane, described by what it draws), the about window's scrolling text is text it can
// read whole whatever line is in view. Installed once; the windows call it.
void InstallAccessibleWidgets();
