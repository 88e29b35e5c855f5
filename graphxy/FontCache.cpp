// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/FontCache.h"

namespace {
// A chart uses two or three fonts; a caller cycling through many is served all the same.
constexpr std::size_t MaxEntries = 8;
} // namespace

const TFontCache::Entry& TFontCache::Of(const TFont& font) {
    if (last_ < static_cast<int>(entries_.size()) && entries_[last_].Key == font) {
        return entries_[last_];
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Key == font) {
            last_ = static_cast<int>(i);
            return entries_[i];
        }
    }
    if (entries_.size() >= MaxEntries) {
        entries_.clear();
    }
    const QFont qfont = ToQFont(font);
    entries_.push_back(Entry{font, qfont, QFontMetrics(qfont)});
    last_ = static_cast<int>(entries_.size()) - 1;
    return entries_.back();
}
