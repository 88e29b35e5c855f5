// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

class QPainter;
class TForm1;

// The picture of the chronogram area of the main window: the title, the status line, the
// data lane and the four signal charts with their lane captions, the names written on the
// lane and the ACK/RW labels, exactly what "Copie presse papiers" copies (608 x 650 with
// the window as designed).

// Its size in the window's own (logical) pixels.
QSize DiagramSize(const TForm1& window);

// The area as a bitmap drawn at scale times the window's resolution. Scale 1 gives the
// window's own pixels, as the clipboard receives them; 2 and 3 draw everything again at that
// resolution (crisp text and lines, not the 1x picture scaled up).
QImage DiagramImage(TForm1& window, int scale = 1);

// Paints the area on painter in logical pixels, (0, 0) being its top-left corner, whatever
// the device behind the painter (an SVG or PDF generator, an image at any scale): lines
// stay lines and texts stay texts.
void PaintDiagram(TForm1& window, QPainter& painter);
