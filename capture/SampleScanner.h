// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stream of logic samples turned into edges in one pass: each sample is compared with the
// one before, 64 bytes at a time, so that only the samples where a channel changes cost
// more than a few instructions.

#include "capture/ChannelLines.h"
#include "capture/ZipMember.h"

#include <cstdint>
#include <vector>

namespace capture {

// The time of a sample, in nanoseconds from the first.
class SampleClock {
public:
    explicit SampleClock(double rate);
    bus::Time At(std::uint64_t sample) const;
    // The last sample whose time fits in a bus::Time.
    std::uint64_t LastSample() const { return last_; }

private:
    long double rate_;
    std::int64_t period_ = 0; // whole nanoseconds between samples, 0 when not whole
    std::uint64_t last_ = 0;
};

class SampleScanner : public ByteSink {
public:
    // unitSize bytes per sample (1 to 8); channel i is bit i % 8 of byte i / 8 of a sample,
    // and channelOf[i] its index in lines (-1 for none).
    SampleScanner(int unitSize, std::vector<int> channelOf, ChannelLines& lines, SampleClock clock);

    std::uint8_t* Room(std::size_t& size) override;
    // Scans the whole samples received; false when a sample's time does not fit.
    bool Take(std::size_t bytes) override;

    std::uint64_t Samples() const { return samples_; }
    // Bytes of a last sample left incomplete.
    std::size_t Leftover() const { return held_; }
    bool Overflowed() const { return overflowed_; }

private:
    std::uint64_t SampleAt(const std::uint8_t* p) const;
    void Begin(const std::uint8_t* first);
    // The samples at p (count of them), each compared with the one before it.
    void Scan(const std::uint8_t* p, std::size_t count);
    void ScanEach(const std::uint8_t* p, std::size_t first, std::size_t end);
    void Changed(std::size_t index, std::uint64_t value);
    void UpdateMask();

    int unit_;
    std::vector<int> channelOf_;
    ChannelLines& lines_;
    SampleClock clock_;
    // buffer_: the last sample scanned, then the bytes received and not yet scanned.
    std::vector<std::uint8_t> buffer_;
    std::size_t held_ = 0;
    bool started_ = false;
    bool overflowed_ = false;
    std::uint64_t samples_ = 0;  // samples scanned so far
    std::uint64_t base_ = 0;     // the number of the first sample that Scan is given
    std::uint64_t previous_ = 0; // the last sample scanned, as channel bits
    std::uint64_t mask_ = 0;     // the bits of the channels kept
    std::uint64_t wideMask_ = 0; // mask_ as it lies in 8 bytes of samples (unit 1, 2, 4, 8)
    unsigned givenUp_ = 0;
};

} // namespace capture
