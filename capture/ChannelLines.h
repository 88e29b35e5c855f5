// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A recording's channels as a reader fills them, edge by edge in time order, within a
// budget: the channels that are not SCL or SDA keep so many edges at most, all together, so
// that a channel toggling at every sample cannot fill the memory. Past the budget, SCL and
// SDA are looked for by their behaviour so far, if nothing chose them yet; else the busiest
// of the other channels is given up, which a note says.

#include "capture/Recording.h"

#include <string>
#include <vector>

namespace capture {

class ChannelLines {
public:
    ChannelLines(Recording& recording, std::size_t budget);

    // A new channel, unknown until its first level; its index in the recording.
    int Add(std::string name, std::string path, int number);
    int Count() const { return static_cast<int>(recording_.Channels.Lines.size()); }
    const std::string& Name(int channel) const;

    // The channel is SCL or SDA: it keeps all its edges.
    void Choose(int channel);
    // The channel keeps no edges at all (only SCL and SDA are wanted).
    void Ignore(int channel);

    // The level at the first sample.
    void Start(int channel, bus::Level level);
    void Change(int channel, bus::Time t, bus::Level level);

    bool Kept(int channel) const { return recording_.Sources[Index(channel)].Kept; }
    // Counts the channels given up so far, so that a reader can stop looking at them.
    unsigned GivenUp() const { return givenUp_; }

private:
    static std::size_t Index(int channel) { return static_cast<std::size_t>(channel); }
    void OverBudget();
    void GiveUp(int channel);

    Recording& recording_;
    std::size_t budget_;
    std::vector<bool> chosen_;
    std::size_t otherEdges_ = 0; // edges kept on channels not chosen
    bool anyChosen_ = false;
    unsigned givenUp_ = 0;
};

} // namespace capture
