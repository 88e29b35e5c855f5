// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphxy/DrawingStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <vector>

// The Qt font and its metrics for each TFont in use, made once and kept: a chart writes many
// texts in one or two fonts, and building a QFont and its metrics is far dearer than a text.
class TFontCache {
public:
    struct Entry {
        TFont Key;
        QFont Font;
        QFontMetrics Metrics;
    };

    const Entry& Of(const TFont& font);
    const QFont& FontOf(const TFont& font) { return Of(font).Font; }
    const QFontMetrics& MetricsOf(const TFont& font) { return Of(font).Metrics; }

private:
    std::vector<Entry> entries_;
    int last_ = 0;
};
