// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart set up as the main window's charts are (609 x 97, margins 5, 5, 5, 0, so
// L = 5, R = 604, T = 0, B = 92; white, with axes; 40 x 10 data units per division), with
// trace 0 in red so that it stands out on the white.
#include "graphxy/GraphXY.h"

inline void UseMainWindowSettings(TGraphXY& chart, int nbXDiv = 11) {
    chart.SetWidth(609);
    chart.SetHeight(97);
    chart.SetMargeGauche(5);
    chart.SetMargeDroite(5);
    chart.SetMargeBasse(5);
    chart.SetMargeHaute(0);
    chart.SetBackColor(clWhite);
    chart.SetGridColor(clWhite);
    chart.SetStyleGraphique(true);
    chart.SetEchX(40);
    chart.SetEchY(10);
    chart.SetNbYDiv(10);
    chart.SetNbXDiv(nbXDiv);
    chart.SetXMin(0);
    chart.SetYMin(0);
    chart.SetTraceColor(0, clRed);
}
