// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lanes/TimeRuler.h"

#include "ui/desktop/AppSetup.h"
#include "ui/lanes/LaneLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int TickLength = 4;
constexpr int TextGap = 8;
// Ticks closer than this are too many: every 2, 5 or 10 periods instead.
constexpr double NarrowestTick = 40;

// 1, 2, 5, 10, 20, 50… times a tenth, a hundredth… : the nth of them from 1 on.
double OneTwoFive(int n) {
    static const double steps[] = {1, 2, 5};
    const int decade = n >= 0 ? n / 3 : -((-n + 2) / 3);
    return steps[n - 3 * decade] * std::pow(10.0, decade);
}

const QFont& RulerFont() {
    static const QFont font = WindowFont();
    return font;
}

const QFontMetrics& RulerMetrics() {
    static const QFontMetrics metrics(RulerFont());
    return metrics;
}

} // namespace

QString TimeText(double ns, double unit) {
    const int decimals = unit >= 1e9 ? 9 : unit >= 1e6 ? 6 : 3;
    // To the nanosecond, without the zeros after the last significant decimal: 10, 2,5.
    QString text = QString::number(ns / unit, 'f', decimals);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    const QString name = unit >= 1e9   ? QStringLiteral(" s")
                         : unit >= 1e6 ? QStringLiteral(" ms")
                                       : QStringLiteral(" µs");
    return text.replace(QLatin1Char('.'), QLatin1Char(',')) + name;
}

RulerTicks TicksFor(bus::Time period, double pixelsPerNs, bus::Time span) {
    const QFontMetrics& metrics = RulerMetrics();
    RulerTicks ticks;
    const double periodPixels = static_cast<double>(std::max<bus::Time>(period, 1)) * pixelsPerNs;
    int n = 0;
    while (OneTwoFive(n) * periodPixels < NarrowestTick) {
        ++n;
    }
    while (n > -9 && OneTwoFive(n - 1) * periodPixels >= NarrowestTick) {
        --n;
    }
    ticks.Step = OneTwoFive(n) * static_cast<double>(std::max<bus::Time>(period, 1));
    ticks.Unit = ticks.Step >= 1e9 ? 1e9 : ticks.Step >= 1e6 ? 1e6 : 1e3;
    // The widest text among the first and the last ticks (the longest numbers, every
    // pattern of decimals).
    const long long last = static_cast<long long>(static_cast<double>(span) / ticks.Step);
    int widest = 0;
    const auto measure = [&](long long from, long long to) {
        for (long long k = from; k <= to; ++k) {
            widest =
                std::max(widest, metrics.horizontalAdvance(TimeText(k * ticks.Step, ticks.Unit)));
        }
    };
    measure(0, std::min(last, 20LL));
    measure(std::max(21LL, last - 20), last);
    ticks.Widest = widest;
    const double tickPixels = ticks.Step * pixelsPerNs;
    for (int every : {1, 2, 5, 10, 20, 50}) {
        ticks.Every = every;
        if (every * tickPixels >= widest + TextGap) {
            return ticks;
        }
    }
    ticks.Every = 100;
    return ticks;
}

void PaintRuler(QPainter& painter, const TimeScale& scale, const RulerTicks& ticks, bus::Time zero,
                int top, bus::Time end, int left, int right) {
    const QFontMetrics& metrics = RulerMetrics();
    // The drawing's edges: a time text never passes them.
    const long long leftEdge = scale.XOf(scale.Origin);
    const long long rightEdge = scale.XOf(end) + LaneMetrics::Margin;
    // The ticks whose texts may reach the part painted.
    const double reach = ticks.Every * ticks.Step + metrics.maxWidth() * 12 / scale.PixelsPerNs;
    const double from = std::max<double>(static_cast<double>(scale.Origin - zero),
                                         static_cast<double>(scale.TimeAt(left) - zero) - reach);
    const double to = std::min<double>(static_cast<double>(end - zero),
                                       static_cast<double>(scale.TimeAt(right) - zero) + reach);
    painter.save();
    painter.setFont(RulerFont());
    painter.setPen(Qt::black);
    long long firstRight = std::numeric_limits<long long>::min() / 2;
    for (auto k = static_cast<long long>(std::ceil(from / ticks.Step - 1e-9));
         k * ticks.Step <= to + 1e-6; ++k) {
        const double ns = k * ticks.Step;
        const long long x =
            scale.Left - scale.Scroll +
            std::llround((static_cast<double>(zero - scale.Origin) + ns) * scale.PixelsPerNs);
        const bool labelled = k % ticks.Every == 0;
        if (x >= left - 1 && x <= right + 1) {
            painter.drawLine(static_cast<int>(x), top, static_cast<int>(x),
                             top + (labelled ? TickLength + 2 : TickLength));
        }
        // Far from the part painted, a text is not even written out (but for the one at the
        // left edge, which may push the next one away).
        if (!labelled || (x > leftEdge && (x + ticks.Widest < left || x - ticks.Widest > right))) {
            continue;
        }
        const QString text = TimeText(ns, ticks.Unit);
        const int width = metrics.horizontalAdvance(text);
        // Centred on its tick, one at the left edge starting at it; a text that would touch
        // the one at the left edge left out.
        const long long textLeft =
            x <= leftEdge ? x : std::min<long long>(x - width / 2, rightEdge - width);
        if (textLeft < firstRight + TextGap) {
            continue;
        }
        if (x <= leftEdge) {
            firstRight = textLeft + width;
        }
        if (textLeft <= right && textLeft + width >= left) {
            painter.drawText(static_cast<int>(textLeft), top + TickLength + 3 + metrics.ascent(),
                             text);
        }
    }
    painter.restore();
}
