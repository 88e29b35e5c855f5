// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class TForm1;

// The files a diagram leaves the window as: its picture (PNG, SVG, PDF) or the signals of
// the last run (a Value Change Dump, WaveJSON).
enum class DiagramFormat { Png, Svg, Pdf, Vcd, WaveJson };

// The format named by the file's extension, case ignored; none for any other extension.
std::optional<DiagramFormat> FormatOfFile(const QString& path);
bool IsPicture(DiagramFormat format);

// The file's contents. A picture is that of the chronogram area as the window shows it, at
// scale times its size: a PNG drawn at that resolution, an SVG or a PDF page of that size
// (the drawing inside stays vector). Signals are those of the sequence last loaded, run
// whole with every chart shown; scale does not apply to them.
QByteArray DiagramFileContents(TForm1& window, DiagramFormat format, int scale = 1);

// Writes the file whole or not at all: an existing file is replaced only once the new one is
// complete, and nothing is left behind on a failure. Returns an empty text on success, else
// the message that says which file and why (in French).
QString SaveDiagramFile(TForm1& window, const QString& path, DiagramFormat format, int scale = 1);
