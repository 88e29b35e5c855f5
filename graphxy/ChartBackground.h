// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Color.h"
#include "graphxy/Canvas.h"

#include <QString>
#include <cstdint>

// Where a caption stands: values 0..2 are the top row, 3..5 the bottom row; the value
// modulo 3 is the column (left, centre, right).
enum TPositionCaption : std::uint8_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
};

// Everything that shapes what a chart draws under its traces: its size, colours, margins,
// divisions, styles, scale, font and captions. Two equal specs draw the same pixels, so the
// drawing is kept and made again only when one of them changes.
struct TChartLook {
    int Width = 0;
    int Height = 0;
    TColor BackColor = 0;
    TColor GridColor = 0;
    QString Caption;
    QString Caption2;
    TPositionCaption PositionCaption = TopLeft;
    TPositionCaption PositionCaption2 = BottomRight;
    bool Echelle = false;
    bool StyleOscillo = false;
    bool StyleGraphique = false;
    int EchX = 0;
    int EchY = 0;
    TFont Font;
    int MargeBasse = 0;
    int MargeDroite = 0;
    int MargeGauche = 0;
    int MargeHaute = 0;
    int EpaisseurAxes = 0;
    int NbXDiv = 0;
    int NbYDiv = 0;
    int XMin = 0;
    int YMin = 0;

    bool operator==(const TChartLook& o) const;
    bool operator!=(const TChartLook& o) const { return !(*this == o); }
};

// Draws, in this order: the background, the plot area's frame, the dotted grid, the axes,
// the oscilloscope cross with its ticks, the scale values and the two captions. Lines, ticks
// and values that would land where an identical one has already been drawn are drawn once,
// and what lies wholly outside the Width x Height picture is not drawn, so that any division
// count is drawn in a time bounded by the picture's size, with the same pixels.
void DrawBackground(const TChartLook& look, TCanvas& canvas);
