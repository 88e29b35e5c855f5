// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/lanes/LanesPicture.h"

#include <QLabel>
#include <QSize>
#include <QString>

class QPainter;

// Lanes drawn whole under a title band, as the workshop saves or copies what it shows: the
// band with the title (its middle elided where it is longer than the lanes are wide), then
// the lanes over the ruler of real times, in rows if asked. Needs a QApplication.
class TitledLanes {
public:
    TitledLanes(LaneContent content, PictureRows rows, const QString& title);

    QSize Size() const;
    void Paint(QPainter& painter, double scale, bool snap) const;
    // The lanes alone, without the title: a page cuts them into its own rows.
    const LanesPicture& Lanes() const { return lanes_; }

private:
    LanesPicture lanes_;
    // Drawn on, never shown: mutable as a painter needs it.
    mutable QLabel title_;
};
