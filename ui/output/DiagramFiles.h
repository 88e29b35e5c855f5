// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <optional>

class DiagramSource;

// The files a diagram leaves its window as: its picture (PNG, SVG, PDF) or the signals of
// its sequence (a Value Change Dump, WaveJSON).
enum class DiagramFormat { Png, Svg, Pdf, Vcd, WaveJson };

// The format of a name ("png", "svg", "pdf", "vcd", "json"), case ignored; none for any
// other name.
std::optional<DiagramFormat> FormatNamed(const QString& name);
// The format named by the file's extension, case ignored; none for any other extension.
std::optional<DiagramFormat> FormatOfFile(const QString& path);
bool IsPicture(DiagramFormat format);
// Whether the format is text (it can go to a terminal or a pipe).
bool IsText(DiagramFormat format);

struct DiagramFileOptions {
    // A picture at scale times its size: a PNG drawn at that resolution (and that many times
    // 96 dots per inch, so that it prints at the size of the 1x one), an SVG or a PDF page
    // of that size (the drawing inside stays vector).
    int Scale = 1;
    // A PDF on a sheet of paper (A4, A3, Letter): the diagram centred in the printable area
    // under a title line; without it the page is the diagram's own size.
    std::optional<QPageSize::PageSizeId> Page;
};

// The width (points) that a sheet of that paper leaves to a diagram, upright, inside its
// margins.
double SheetPrintableWidth(QPageSize::PageSizeId page);

// The file's contents. Every format names the command, its bits and the program in its own
// metadata: the PNG's Title and Description, the SVG's <title> and <desc>, the PDF's Title
// and Subject, the VCD's $comment, WaveJSON's head.text. Signals are those of the whole
// sequence; the options do not apply to them.
QByteArray DiagramFileContents(const DiagramSource& source, DiagramFormat format,
                               const DiagramFileOptions& options = {});

// Writes the file whole or not at all (see WriteWholeFile). Returns an empty text on
// success, else the message that says which file and why (in French).
QString SaveDiagramFile(const DiagramSource& source, const QString& path, DiagramFormat format,
                        const DiagramFileOptions& options = {});
