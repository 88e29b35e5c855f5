// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ChannelLines.h"

#include "capture/BusBehaviour.h"
#include "capture/Wording.h"

namespace capture {

using bus::Level;

// Fills a recording's channels while holding the edges of the unchosen ones to a common budget. A
// reader adds its channels, may choose or ignore some, then gives first levels and changes. Change
// keeps otherEdges_ equal to the edges stored on kept, unchosen channels, and calls OverBudget
// once that passes the budget. The recording is held by reference and must outlive this object.
ChannelLines::ChannelLines(Recording& recording, std::size_t budget)
    : recording_(recording), budget_(budget) {}

// Lines, Sources and chosen_ grow together, so one index serves all three.
int ChannelLines::Add(std::string name, std::string path, int number) {
    recording_.Channels.Lines.emplace_back(std::move(name), bus::Signal::Other, bus::OnTheWires,
                                           Level::Unknown);
    recording_.Sources.push_back({number, std::move(path), true});
    chosen_.push_back(false);
    return Count() - 1;
}

const std::string& ChannelLines::Name(int channel) const {
    return recording_.Channels.Lines[Index(channel)].Name;
}

void ChannelLines::Choose(int channel) {
    // The guard keeps a second call from subtracting the same edges twice. Edges already stored
    // leave the budget's count but stay in the line.
    if (!chosen_[Index(channel)]) {
        chosen_[Index(channel)] = true;
        anyChosen_ = true;
        otherEdges_ -= recording_.Channels.Lines[Index(channel)].EdgeCount();
    }
}

// Does not touch otherEdges_: a channel must have no edges yet, or have had them subtracted, as
// GiveUp does.
void ChannelLines::Ignore(int channel) {
    recording_.Sources[Index(channel)].Kept = false;
    ++givenUp_;
}

void ChannelLines::Start(int channel, Level level) {
    if (Kept(channel)) {
        recording_.Channels.Lines[Index(channel)].SetInitial(level);
    }
}

void ChannelLines::Change(int channel, bus::Time t, Level level) {
    if (!Kept(channel)) {
        return;
    }
    bus::Line& line = recording_.Channels.Lines[Index(channel)];
    const std::size_t before = line.EdgeCount();
    line.Set(t, level);
    if (!chosen_[Index(channel)]) {
        // Counts the difference in the line's own total, so a Set that stores no edge costs
        // nothing.
        otherEdges_ = otherEdges_ + line.EdgeCount() - before;
        if (otherEdges_ > budget_) {
            OverBudget();
        }
    }
}

void ChannelLines::OverBudget() {
    while (otherEdges_ > budget_) {
        // SCL and SDA found by their behaviour in what was read so far keep their edges;
        // each look costs a walk over the edges kept, and ends with a pair chosen or a
        // channel given up, so there are at most as many as channels.
        if (!anyChosen_) {
            std::vector<const bus::Line*> lines;
            std::vector<int> kept;
            for (int c = 0; c < Count(); ++c) {
                lines.push_back(&recording_.Channels.Lines[Index(c)]);
                if (Kept(c)) {
                    kept.push_back(c);
                }
            }
            const BehaviourChoice bus = ChooseByBehaviour(lines, kept, kept);
            if (bus.Scl >= 0 && !bus.Ambiguous) {
                Choose(bus.Scl);
                Choose(bus.Sda);
                // Choosing the pair takes its edges off the count, which may be enough; if not,
                // anyChosen_ now sends the loop on to give up channels.
                continue;
            }
        }
        // Always finds a channel: a count above the budget means some kept, unchosen channel has
        // edges.
        int busiest = -1;
        for (int c = 0; c < Count(); ++c) {
            if (Kept(c) && !chosen_[Index(c)] &&
                (busiest < 0 || recording_.Channels.Lines[Index(c)].EdgeCount() >
                                    recording_.Channels.Lines[Index(busiest)].EdgeCount())) {
                busiest = c;
            }
        }
        GiveUp(busiest);
    }
}

void ChannelLines::GiveUp(int channel) {
    bus::Line& line = recording_.Channels.Lines[Index(channel)];
    recording_.Notes.push_back(
        "le canal " + Quoted(line.Name) + " change trop souvent pour garder ses fronts (" +
        capture::Count(budget_) +
        " fronts au plus sur les canaux autres que SCL et SDA) : il est laissé inconnu ; s'il "
        "s'agit de SCL ou de SDA, désignez-le.");
    // Must come before the line is replaced, while its edges can still be counted.
    otherEdges_ -= line.EdgeCount();
    // A new line gives the edges' memory back.
    line = bus::Line(line.Name, line.Of, line.Driver, Level::Unknown);
    Ignore(channel);
}

} // namespace capture
