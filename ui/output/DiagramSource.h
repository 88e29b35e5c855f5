// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/BusSignals.h"
#include "export/SequenceDescription.h"

#include <QImage>
#include <QSize>
#include <QString>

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
    // Why the area cannot be drawn as one bitmap at scale times its size (it is too large),
    // in French; empty when it can.
    virtual QString BitmapRefusal(int scale) const { return (void)scale, QString(); }
    // A diagram in rows one under the other (a long transaction's lanes): how many, their
    // size, and one row alone from the painter's origin. A sheet of paper holds as many as
    // fit at the window's size and goes on over the next pages. None by default.
    virtual int RowCount() const { return 0; }
    virtual QSize RowSize() const { return {}; }
    virtual void PaintRow(QPainter& painter, int row, double scale, bool snap) const {
        (void)painter, (void)row, (void)scale, (void)snap;
    }
    // The bus's levels over the whole sequence shown, whatever the window hides or has
    // drawn so far.
    virtual BusSignals Signals() const = 0;
    // The command and its bits, for the files' metadata.
    virtual SequenceDescription Description() const = 0;
};
