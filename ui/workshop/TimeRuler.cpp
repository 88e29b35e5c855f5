// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TimeRuler.h"

#include "ui/desktop/AppSetup.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Draws a time axis: a tick at each period's edge and, under some ticks, the time in microseconds.
// SetScale stores the geometry and asks for a repaint. paintEvent then asks LabelEvery how many
// ticks to step from one text to the next, and Microseconds for the texts themselves. LabelEvery
// measures with the widget's font, the same one that paints, so the two must stay in step.
constexpr int TickLength = 4;
constexpr int TextGap = 8;
} // namespace

TimeRuler::TimeRuler(QWidget* parent) : QWidget(parent) {
    setFont(WindowFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

void TimeRuler::SetScale(int firstX, int pixelsPerPeriod, int periods, long periodNs) {
    firstX_ = firstX;
    // At least one pixel and, below, at least one nanosecond, whatever the caller passes. Zero
    // periods still give one tick, at firstX.
    pixelsPerPeriod_ = std::max(pixelsPerPeriod, 1);
    periods_ = periods;
    periodNs_ = std::max(periodNs, 1L);
    update();
}

QString TimeRuler::Microseconds(long ns) {
    // To the nanosecond, without the zeros after the last significant decimal: 10, 2,5.
    QString text = QString::number(static_cast<double>(ns) / 1000.0, 'f', 3);
    // The three fixed decimals ensure that a point stops this loop, so zeros of the whole part
    // stay: 10000 ns gives "10.000", then "10.", then "10".
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

int TimeRuler::LabelEvery() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    // Each text is measured because the last isn't always the widest: "2,5" can be wider than
    // "10".
    for (int k = 0; k <= periods_; ++k) {
        widest = std::max(
            widest, metrics.horizontalAdvance(Microseconds(k * periodNs_) + QStringLiteral(" µs")));
    }
    for (int every : {1, 2, 5, 10, 20, 50}) {
        // With 56 pixels to a period and a widest text of 50, 58 are needed: 1 gives 56, too few,
        // so 2 is returned.
        if (every * pixelsPerPeriod_ >= widest + TextGap) {
            return every;
        }
    }
    return 100;
}

void TimeRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    const int every = LabelEvery();
    for (int k = 0; k <= periods_; ++k) {
        const int x = firstX_ + k * pixelsPerPeriod_;
        painter.drawLine(x, 0, x, k % every == 0 ? TickLength + 2 : TickLength);
        if (k % every != 0) {
            continue;
        }
        const QString text = Microseconds(k * periodNs_) + QStringLiteral(" µs");
        // The width also holds the last text inside the widget: in one 122 wide, a text of 40
        // centred on a tick at 117 would start at 97 and be cut, so it starts at 82.
        const int width = metrics.horizontalAdvance(text);
        // Centred on its tick, the first one starting at it.
        const int left = k == 0 ? x : std::min(x - width / 2, this->width() - width);
        // drawText takes the baseline, hence the ascent: the text's top lies just under the longer
        // ticks.
        painter.drawText(left, TickLength + 3 + metrics.ascent(), text);
    }
}
