// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/workshop/TimeRuler.h"

#include "ui/desktop/AppSetup.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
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
    pixelsPerPeriod_ = std::max(pixelsPerPeriod, 1);
    periods_ = periods;
    periodNs_ = std::max(periodNs, 1L);
    update();
}

QString TimeRuler::Microseconds(long ns) const {
    // As many decimals as a period needs: 10 µs, 2,5 µs, 1 µs.
    int decimals = 0;
    for (long unit = 1000; periodNs_ % unit != 0 && decimals < 3; unit /= 10) {
        ++decimals;
    }
    return QString::number(static_cast<double>(ns) / 1000.0, 'f', decimals)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

int TimeRuler::LabelEvery() const {
    const QFontMetrics metrics(font());
    const int widest =
        metrics.horizontalAdvance(Microseconds(periods_ * periodNs_) + QStringLiteral(" µs"));
    for (int every : {1, 2, 5, 10, 20, 50}) {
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
        const int width = metrics.horizontalAdvance(text);
        // Centred on its tick, the first one starting at it.
        const int left = k == 0 ? x : std::min(x - width / 2, this->width() - width);
        painter.drawText(left, TickLength + 3 + metrics.ascent(), text);
    }
}
