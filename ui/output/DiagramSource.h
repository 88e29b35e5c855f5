// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/BusSignals.h"
#include "export/SequenceDescription.h"

#include <QImage>
#include <QSize>

class QPainter;

// What a window offers to be saved: its diagram area, drawn on any surface, the signals of
// the whole sequence it shows and the words that say what that is. The picture, the files,
// the save menu and the copy to the clipboard work from this alone.
class DiagramSource {
public:
    virtual ~DiagramSource() = default;

    // The area's size in the window's own (logical) pixels.
    virtual QSize Size() const = 0;
    // Draws the area with its top-left corner at the painter's origin. scale is the device
    // pixels per logical pixel; snap puts straight edges on whole device pixels (a bitmap),
    // else lines stay lines and texts stay texts (a vector page, whatever its scale).
    virtual void Paint(QPainter& painter, double scale, bool snap) const = 0;
    // The area's own pixels at 1x, exactly as the window shows them; a null image when the
    // window has none at that scale (on a scaled screen), which makes the area drawn anew.
    virtual QImage Picture() const = 0;
    // The bus's levels over the whole sequence shown, whatever the window hides or has
    // drawn so far.
    virtual BusSignals Signals() const = 0;
    // The command and its bits, for the files' metadata.
    virtual SequenceDescription Description() const = 0;
};
