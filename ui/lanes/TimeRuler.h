// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ruler under the lanes: a tick every clock period at the usual zoom (every few periods
// further out, every fraction of one further in), and the real time of the ticks from the
// trace's start, as far apart as their texts need.

#include "ui/lanes/TimeScale.h"

#include <QString>

class QPainter;

struct RulerTicks {
    double Step = 1; // nanoseconds between two ticks
    int Every = 1;   // a time is written every this many ticks
    // What the times are written in: 1e3 (µs), 1e6 (ms) or 1e9 (s) nanoseconds.
    double Unit = 1e3;
    // The widest text (pixels).
    int Widest = 0;
};

// The ticks for a clock period drawn at pixelsPerNs, over a trace that lasts span, their
// texts in the ruler's font.
RulerTicks TicksFor(bus::Time period, double pixelsPerNs, bus::Time span);

// "12,5 µs", "3 ms": a time in the unit, to the nanosecond, in French.
QString TimeText(double ns, double unit);

// The ruler at top: ticks counted from the time zero (written 0), drawn from scale's Origin
// up to end, between the x of left and right (the part of the view to paint). A text never
// passes the drawing's edges.
void PaintRuler(QPainter& painter, const TimeScale& scale, const RulerTicks& ticks, bus::Time zero,
                int top, bus::Time end, int left, int right);
