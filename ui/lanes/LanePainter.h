// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lanes drawn over a part of a view, from the content itself: only what falls in that
// part, whatever the content's length, so that neither the screen nor a picture keeps
// anything of its whole width. The window's 1x screen draws the shapes on its own bitmap
// with the charts' conventions; every other surface (a scaled screen, a picture, a page)
// through a painter.

#include "common/Color.h"
#include "ui/lanes/LaneLayout.h"
#include "ui/lanes/TimeRuler.h"
#include "ui/lanes/TimeScale.h"

#include <QRect>
#include <QRegion>
#include <limits>
#include <map>

class QPainter;
class TSurface;

struct LaneScene {
    const LaneContent* Content = nullptr;
    const LaneLayout* Layout = nullptr;
    // The first time drawn at x = Margin (the content's first, or a row's), scrolled.
    TimeScale Scale;
    // The time the ruler writes 0: the content's first.
    bus::Time Zero = 0;
    // Where the drawing's axes and ruler end: the content's end, to a whole period.
    bus::Time End = 0;
    // The lines are drawn up to here (the animation's clock).
    bus::Time DrawnTo = std::numeric_limits<bus::Time>::max();
    // A slot's name and value show once its clock has risen rather than when it begins.
    bool LabelsOnceClockRises = false;
    // Slots whose data cell is coloured.
    const std::map<int, TColor>* Marks = nullptr;
    // The ruler's ticks at this zoom (TicksFor), worked out once for every paint.
    RulerTicks Ticks;
    bool Ruler = true;
    // The x of the lanes' names: they stay in sight however far the view is scrolled.
    int NamesX = 0;
    // The part to paint, in the scene's pixels, and whether the shapes begin by filling it
    // white (unless the surface is white there already).
    QRect Area;
    bool FillBackground = true;
};

// The background, the axes, the marks, the lines and the slots' labels.
void PaintShapes(const LaneScene& scene, TSurface& surface);
// The lines alone from `from` to `to` (within what is drawn): what a step of the drawing adds
// over a part already painted. Returns the boxes it may have touched.
QRegion PaintLines(const LaneScene& scene, bus::Time from, bus::Time to, TSurface& surface);
// One slot's name and value, where they reach the scene's area.
void PaintSlotLabelOf(const LaneScene& scene, std::size_t slot, TSurface& surface);
// The lanes' names and the ruler, in the scene's pixels.
void PaintTexts(const LaneScene& scene, QPainter& painter);
// Both on painter (in the scene's pixels), scale device pixels to one of them; snap puts
// straight edges on whole device pixels (a bitmap), else lines stay lines (a vector page).
void PaintScene(const LaneScene& scene, QPainter& painter, double scale, bool snap);

// Whether a slot's name and value show, drawn up to drawnTo.
bool Revealed(const LaneSlot& slot, bus::Time drawnTo, bool onceClockRises);
