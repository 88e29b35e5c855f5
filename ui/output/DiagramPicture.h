// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>

class DiagramSource;
class QPainter;
class QWidget;

// The picture of a window's diagram area (for the main window: the title, the status
// line, the data lane and the four signal charts with their lane captions and labels,
// exactly what "Copie presse papiers" copies, 608 x 650 as designed).

// The area as a bitmap drawn at scale times the window's resolution. Scale 1 gives the
// window's own pixels, as the clipboard receives them; 2 and 3 draw everything again at that
// resolution (crisp text and lines, not the 1x picture scaled up).
// Draws a control of a diagram area with its top-left corner at `at` (the area's own
// coordinates): a chart through its own painting, placing its edges on device pixels for a
// bitmap (snap), anything else (captions, titles) rendered by Qt at the painter's resolution.
void PaintControl(QPainter& painter, QWidget& control, QPoint at, double scale, bool snap);

QImage DiagramImage(const DiagramSource& source, int scale = 1);

// Paints the area on painter in logical pixels, (0, 0) being its top-left corner, whatever
// the device behind the painter (an SVG or PDF generator, an image at any scale): lines
// stay lines and texts stay texts.
void PaintDiagram(const DiagramSource& source, QPainter& painter);

// Puts the 1x picture on the clipboard, in place of whatever it held.
void CopyDiagram(const DiagramSource& source);
