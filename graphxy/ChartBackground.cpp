// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/ChartBackground.h"

#include "common/Round.h"
#include "graphxy/Divisions.h"
#include "graphxy/PlotArea.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <vector>

namespace {

void Line(TCanvas& canvas, long long x1, long long y1, long long x2, long long y2) {
    canvas.MoveTo(Saturate(x1), Saturate(y1));
    canvas.LineTo(Saturate(x2), Saturate(y2));
}

// How far a line drawn with a pen of this width reaches beyond its ends and sides.
long long ReachOf(int penWidth) {
    return penWidth <= 1 ? 0 : std::min<long long>(penWidth / 2 + 2, 1LL << 24);
}

bool TextsSameWidthWithinTheirBoxes(const QFontMetrics& metrics);

// Values D * scale + min for D = first .. last share one anchor. When a font writes every
// number of the same length and sign with the same width inside its box, each of them is
// covered by the next one of its kind: only the last of each run of equal length and sign
// can show. Those are the values on either side of 0, 10^k and 1 - 10^k.
std::vector<long long> VisibleValues(long long first, long long last, long long scale,
                                     long long min, bool sameWidths) {
    std::vector<long long> visible;
    if (!sameWidths) {
        for (long long d = first; d <= last; ++d) {
            visible.push_back(d);
        }
        return visible;
    }
    visible.push_back(last);
    if (scale == 0 || first == last) {
        return visible;
    }
    std::vector<long long> thresholds{0};
    long long power = 1;
    for (int k = 1; k <= 18; ++k) {
        power *= 10;
        thresholds.push_back(power);
        thresholds.push_back(1 - power);
    }
    using Wide = __int128;
    const auto ceilDiv = [](Wide a, Wide b) { // b > 0
        const Wide q = a / b;
        return (a % b != 0 && a > 0) ? q + 1 : q;
    };
    for (long long t : thresholds) {
        // The first D whose value has crossed t, going the way the values go.
        const Wide crossing =
            scale > 0 ? ceilDiv(Wide(t) - min, scale) : ceilDiv(Wide(min) - t + 1, -Wide(scale));
        if (crossing > first && crossing <= last) {
            visible.push_back(static_cast<long long>(crossing - 1));
        }
    }
    std::sort(visible.begin(), visible.end());
    visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
    return visible;
}

bool TextsSameWidthWithinTheirBoxes(const QFontMetrics& metrics) {
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    for (QChar c : QStringLiteral("0123456789-")) {
        const QRect ink = metrics.boundingRect(c);
        const int advance = metrics.horizontalAdvance(c);
        if ((c.isDigit() && advance != digit) || ink.left() < 0 || ink.right() >= advance ||
            ink.top() < -metrics.ascent() || ink.bottom() > metrics.descent() - 1) {
            return false;
        }
    }
    // Widths add up, whatever the digits.
    const int minus = metrics.horizontalAdvance(QLatin1Char('-'));
    return metrics.horizontalAdvance(QStringLiteral("-1234567890")) == minus + 10 * digit;
}

void DrawGrid(const TChartLook& s, const TPlotArea& area, TCanvas& canvas) {
    canvas.Pen.Style = TPenStyle::Dot;
    // The frame stands for the outermost lines.
    if (s.NbYDiv > 1) {
        ForEachDivision(
            area.T, area.Height(), s.NbYDiv, 1, s.NbYDiv - 1, 0, s.Height - 1,
            [&](long long y, long long, long long) { Line(canvas, area.L, y, area.R, y); });
    }
    if (s.NbXDiv > 1) {
        ForEachDivision(
            area.L, area.Width(), s.NbXDiv, 1, s.NbXDiv - 1, 0, s.Width - 1,
            [&](long long x, long long, long long) { Line(canvas, x, area.T, x, area.B); });
    }
}

// Five small ticks per division, counted from its start (the quotient formed first, then
// multiplied): one set of offsets serves every division.
std::vector<long long> SmallTickOffsets(long long span, int count) {
    const long double step = span / (static_cast<long double>(count) * 5);
    std::vector<long long> offsets;
    for (int k = 1; k <= 5; ++k) {
        offsets.push_back(Round(step * k));
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

void DrawCross(const TChartLook& s, const TPlotArea& area, TCanvas& canvas) {
    // Keeps the colour and width left by the grid or the axes.
    canvas.Pen.Style = TPenStyle::Solid;
    const long long yc = area.T + Round(area.Height() / 2.0L);
    const long long xc = area.L + Round(area.Width() / 2.0L);
    Line(canvas, area.L, yc, area.R, yc);
    Line(canvas, xc, area.T, xc, area.B);

    // Every tick of a kind has one pen and one length: drawing the same tick twice changes
    // nothing, so each position is drawn once, in any order.
    if (s.NbXDiv > 0) {
        const long long reach = ReachOf(canvas.Pen.Width);
        for (long long offset : SmallTickOffsets(area.Width(), s.NbXDiv)) {
            ForEachDivision(area.L, area.Width(), s.NbXDiv, 0, s.NbXDiv - 1, -reach - offset,
                            s.Width - 1 + reach - offset, [&](long long x, long long, long long) {
                                Line(canvas, x + offset, yc - 4, x + offset, yc + 4);
                            });
        }
    }
    canvas.Pen.Width = 3;
    const long long wide = ReachOf(3);
    if (s.NbXDiv > 1) {
        ForEachDivision(
            area.L, area.Width(), s.NbXDiv, 1, s.NbXDiv - 1, -wide, s.Width - 1 + wide,
            [&](long long x, long long, long long) { Line(canvas, x, yc - 4, x, yc + 4); });
    }
    canvas.Pen.Width = 1;
    if (s.NbYDiv > 0) {
        for (long long offset : SmallTickOffsets(area.Height(), s.NbYDiv)) {
            ForEachDivision(area.T, area.Height(), s.NbYDiv, 0, s.NbYDiv - 1, -offset,
                            s.Height - 1 - offset, [&](long long y, long long, long long) {
                                Line(canvas, xc - 4, y + offset, xc + 4, y + offset);
                            });
        }
    }
    canvas.Pen.Width = 3;
    if (s.NbYDiv > 1) {
        ForEachDivision(
            area.T, area.Height(), s.NbYDiv, 1, s.NbYDiv - 1, -wide, s.Height - 1 + wide,
            [&](long long y, long long, long long) { Line(canvas, xc - 4, y, xc + 4, y); });
    }
}

void DrawScale(const TChartLook& s, const TPlotArea& area, TCanvas& canvas) {
    canvas.Font = s.Font;
    canvas.BrushColor = s.BackColor;
    const int cell = canvas.TextHeight(QString());
    // With a font whose numbers keep their glyphs inside their boxes and take one width per
    // length and sign, only the boxes count; otherwise glyphs may reach a little further.
    const bool sameWidths = TextsSameWidthWithinTheirBoxes(canvas.FontMetrics());
    const long long pad = sameWidths ? 0 : s.Font.PixelSize() + 2LL;
    int widestCharacter = 0;
    for (QChar c : QStringLiteral("0123456789-")) {
        widestCharacter = std::max(widestCharacter, canvas.FontMetrics().horizontalAdvance(c));
    }
    const long long widest = 20LL * widestCharacter;
    const auto valuesToDraw = [&](long long first, long long last, long long scale, long long min) {
        return VisibleValues(first, last, scale, min, sameWidths);
    };

    // X values, centred under their division lines, 5 pixels below the plot area.
    const long long xTop = area.B + 5;
    if (s.NbXDiv > 0 && xTop + cell - 1 + pad >= 0 && xTop - pad <= s.Height - 1) {
        ForEachDivision(area.L, area.Width(), s.NbXDiv, 0, s.NbXDiv, -widest - pad,
                        s.Width - 1 + widest + pad,
                        [&](long long anchor, long long first, long long last) {
                            for (long long d : valuesToDraw(first, last, s.EchX, s.XMin)) {
                                const QString text = QString::number(d * s.EchX + s.XMin);
                                const long long x = anchor - canvas.TextWidth(text) / 2;
                                canvas.TextOut(Saturate(x), Saturate(xTop), text);
                            }
                        });
    }
    // Y values, ending 5 pixels left of the plot area, beside their division lines.
    const long long right = area.L - 5;
    if (s.NbYDiv > 0 && right - 1 + pad >= 0) {
        const long long shift = s.Font.Height() / 2 - 2;
        // B - H * E div n  is  B + (-H) * E div n.
        ForEachDivision(area.B + shift, -area.Height(), s.NbYDiv, 0, s.NbYDiv, -cell - pad,
                        s.Height - 1 + pad, [&](long long y, long long first, long long last) {
                            for (long long e : valuesToDraw(first, last, s.EchY, s.YMin)) {
                                const QString text = QString::number(e * s.EchY + s.YMin);
                                const long long x = right - canvas.TextWidth(text);
                                canvas.TextOut(Saturate(x), Saturate(y), text);
                            }
                        });
    }
}

void DrawCaptions(const TChartLook& s, const TPlotArea& area, TCanvas& canvas) {
    const std::pair<const QString*, TPositionCaption> captions[] = {
        {&s.Caption, s.PositionCaption}, {&s.Caption2, s.PositionCaption2}};
    for (const auto& [text, position] : captions) {
        if (text->isEmpty()) {
            continue;
        }
        canvas.Font = s.Font;
        canvas.BrushColor = s.BackColor;
        const long long w = canvas.TextWidth(*text);
        const long long h = s.Font.Height();
        const long long y = position < BottomLeft ? area.T + 2 : area.B - 4 + h;
        long long x = area.L + 4;
        if (position % 3 == 1) {
            x = (area.R + area.L - w) / 2;
        } else if (position % 3 == 2) {
            x = area.R - 4 - w;
        }
        canvas.TextOut(Saturate(x), Saturate(y), *text);
    }
}

} // namespace

bool TChartLook::operator==(const TChartLook& o) const {
    return Width == o.Width && Height == o.Height && BackColor == o.BackColor &&
           GridColor == o.GridColor && Caption == o.Caption && Caption2 == o.Caption2 &&
           PositionCaption == o.PositionCaption && PositionCaption2 == o.PositionCaption2 &&
           Echelle == o.Echelle && StyleOscillo == o.StyleOscillo &&
           StyleGraphique == o.StyleGraphique && EchX == o.EchX && EchY == o.EchY &&
           Font == o.Font && MargeBasse == o.MargeBasse && MargeDroite == o.MargeDroite &&
           MargeGauche == o.MargeGauche && MargeHaute == o.MargeHaute &&
           EpaisseurAxes == o.EpaisseurAxes && NbXDiv == o.NbXDiv && NbYDiv == o.NbYDiv &&
           XMin == o.XMin && YMin == o.YMin;
}

void DrawBackground(const TChartLook& s, TCanvas& canvas) {
    const TPlotArea area = AreaOf(s);
    canvas.Pen = TPen{s.BackColor, 1, TPenStyle::Solid};
    canvas.BrushColor = s.BackColor;
    canvas.Rectangle(0, 0, s.Width - 1, s.Height - 1);

    canvas.Pen.Color = s.GridColor;
    canvas.Rectangle(Saturate(area.L), Saturate(area.T), Saturate(area.R), Saturate(area.B));

    DrawGrid(s, area, canvas);
    if (s.StyleGraphique) {
        canvas.Pen = TPen{clBlack, s.EpaisseurAxes, TPenStyle::Solid};
        Line(canvas, area.L, area.B, area.R, area.B);
        Line(canvas, area.L, area.B, area.L, area.T);
    }
    if (s.StyleOscillo) {
        DrawCross(s, area, canvas);
    }
    if (s.Echelle) {
        DrawScale(s, area, canvas);
    }
    DrawCaptions(s, area, canvas);
}
