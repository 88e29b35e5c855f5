// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/SampleScanner.h"

#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace capture {

namespace {

// Samples are taken in while they come, in pieces of this size: small enough to stay in the
// processor's cache between being inflated and being scanned, large enough that zlib runs
// at its full speed (256 KB: see bench_capture).
constexpr std::size_t Piece = 1 << 18;

std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The 8 bytes of memory that samples of unit bytes, all equal to value, fill.
std::uint64_t Repeated(std::uint64_t value, int unit) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * (i % unit)));
    }
    return Load64(bytes);
}

// Whether the 64 bytes at p hold, in the bits of mask, nothing but the sample repeated in
// same (both as Repeated makes them).
bool Unchanged64(const std::uint8_t* p, std::uint64_t same, std::uint64_t mask) {
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi64x(static_cast<long long>(same));
    const auto differ = [&](int k) {
        return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), s);
    };
    const __m128i any =
        _mm_or_si128(_mm_or_si128(differ(0), differ(1)), _mm_or_si128(differ(2), differ(3)));
    const __m128i masked = _mm_and_si128(any, _mm_set1_epi64x(static_cast<long long>(mask)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(masked, _mm_setzero_si128())) == 0xFFFF;
#else
    std::uint64_t differ = 0;
    for (int w = 0; w < 64; w += 8) {
        differ |= Load64(p + w) ^ same;
    }
    return (differ & mask) == 0;
#endif
}

bool WholeWords(int unit) {
    return unit == 1 || unit == 2 || unit == 4 || unit == 8;
}

} // namespace

SampleClock::SampleClock(double rate) : rate_(rate) {
    const long double period = 1e9L / rate_;
    if (period == std::floor(period) && period < 1e18L) {
        period_ = static_cast<std::int64_t>(period);
    }
    // A margin below the largest time, for the rounding of a period that is not whole.
    const long double last = std::floor(
        (static_cast<long double>(std::numeric_limits<bus::Time>::max()) - 4096) / period);
    last_ = last >= 1.8e19L ? std::numeric_limits<std::uint64_t>::max()
                            : static_cast<std::uint64_t>(last);
}

bus::Time SampleClock::At(std::uint64_t sample) const {
    if (period_ > 0) {
        return static_cast<bus::Time>(sample) * period_;
    }
    return static_cast<bus::Time>(std::llround(static_cast<long double>(sample) * 1e9L / rate_));
}

SampleScanner::SampleScanner(int unitSize, std::vector<int> channelOf, ChannelLines& lines,
                             SampleClock clock)
    : unit_(unitSize), channelOf_(std::move(channelOf)), lines_(lines), clock_(clock),
      buffer_(Piece + 8) {
    channelOf_.resize(64, -1);
    UpdateMask();
}

std::uint8_t* SampleScanner::Room(std::size_t& size) {
    size = Piece - held_;
    return buffer_.data() + held_;
}

bool SampleScanner::Take(std::size_t bytes) {
    const std::size_t total = held_ + bytes;
    const std::size_t count = total / static_cast<std::size_t>(unit_);
    const std::uint8_t* data = buffer_.data();
    if (count > 0) {
        if (samples_ + count - 1 > clock_.LastSample()) {
            overflowed_ = true;
            return false;
        }
        std::size_t first = 0;
        if (!started_) {
            Begin(data);
            first = 1;
        }
        base_ = samples_ + first;
        Scan(data + first * static_cast<std::size_t>(unit_), count - first);
        samples_ += count;
    }
    held_ = total - count * static_cast<std::size_t>(unit_);
    std::memmove(buffer_.data(), data + count * static_cast<std::size_t>(unit_), held_);
    return true;
}

std::uint64_t SampleScanner::SampleAt(const std::uint8_t* p) const {
    std::uint64_t value = 0;
    for (int i = 0; i < unit_; ++i) {
        value |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    }
    return value;
}

void SampleScanner::Begin(const std::uint8_t* first) {
    started_ = true;
    previous_ = SampleAt(first);
    for (int bit = 0; bit < 64; ++bit) {
        if ((mask_ >> bit) & 1) {
            lines_.Start(channelOf_[static_cast<std::size_t>(bit)],
                         (previous_ >> bit) & 1 ? bus::Level::High : bus::Level::Low);
        }
    }
}

void SampleScanner::Scan(const std::uint8_t* p, std::size_t count) {
    const std::size_t unit = static_cast<std::size_t>(unit_);
    std::size_t done = 0; // bytes
    if (WholeWords(unit_)) {
        // 64 bytes at a time against the last sample repeated; a block that differs is
        // looked at 8 bytes at a time, and a word that differs sample by sample.
        std::uint64_t same = Repeated(previous_, unit_);
        const std::size_t bytes = count * unit;
        for (; done + 64 <= bytes; done += 64) {
            const std::uint8_t* block = p + done;
            if (Unchanged64(block, same, wideMask_)) {
                continue;
            }
            for (std::size_t w = 0; w < 64; w += 8) {
                if (((Load64(block + w) ^ same) & wideMask_) != 0) {
                    ScanEach(p, (done + w) / unit, (done + w + 8) / unit);
                    same = Repeated(previous_, unit_);
                }
            }
        }
    }
    ScanEach(p, done / unit, count);
}

void SampleScanner::ScanEach(const std::uint8_t* p, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const std::uint64_t value = SampleAt(p + i * static_cast<std::size_t>(unit_));
        if (((value ^ previous_) & mask_) != 0) {
            Changed(i, value);
        }
        previous_ = value;
    }
}

void SampleScanner::Changed(std::size_t index, std::uint64_t value) {
    const bus::Time t = clock_.At(base_ + index);
    std::uint64_t changed = (value ^ previous_) & mask_;
    while (changed != 0) {
        const int bit = __builtin_ctzll(changed);
        changed &= changed - 1;
        lines_.Change(channelOf_[static_cast<std::size_t>(bit)], t,
                      (value >> bit) & 1 ? bus::Level::High : bus::Level::Low);
    }
    if (lines_.GivenUp() != givenUp_) {
        UpdateMask();
    }
}

void SampleScanner::UpdateMask() {
    givenUp_ = lines_.GivenUp();
    mask_ = 0;
    for (int bit = 0; bit < 8 * unit_; ++bit) {
        const int channel = channelOf_[static_cast<std::size_t>(bit)];
        if (channel >= 0 && lines_.Kept(channel)) {
            mask_ |= std::uint64_t{1} << bit;
        }
    }
    wideMask_ = WholeWords(unit_) ? Repeated(mask_, unit_) : 0;
}

} // namespace capture
