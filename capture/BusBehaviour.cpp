// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/BusBehaviour.h"

#include <algorithm>

namespace capture {

using bus::Level;

bool PairEvidence::LooksLikeI2c() const {
    // A byte's worth of clock at least; the clock rises several times per START or STOP
    // (a mark per SCL pulse is a swapped pair); SDA changes while SCL is low at least half
    // as often as at the marks (a pin that only toggles while the bus rests is no SDA), and
    // less often than SCL (at most once a pulse and twice more a byte: another clock is no
    // SDA); and most stretches from a START hold whole bytes.
    return ClockRises >= 9 && Marks >= 2 && Spans >= 1 && ClockRises >= 3 * Marks &&
           2 * DataChanges >= Marks && 2 * (DataChanges + Marks) <= 3 * ClockRises && Fit() >= 0.7;
}

PairEvidence Weigh(const bus::Line& scl, const bus::Line& sda) {
    PairEvidence evidence;
    const auto& clock = scl.Edges();
    for (const bus::Edge& e : clock) {
        evidence.ClockRises += e.To == Level::High ? 1 : 0;
    }
    std::size_t next = 0; // first clock edge not yet passed
    Level clockLevel = scl.Initial();
    Level dataLevel = sda.Initial();
    std::uint64_t risesSinceMark = 0;
    bool afterStart = false; // the last mark was SDA falling: a START or a repeated START
    for (const bus::Edge& e : sda.Edges()) {
        while (next < clock.size() && clock[next].At < e.At) {
            risesSinceMark += clock[next].To == Level::High && clockLevel == Level::Low ? 1 : 0;
            clockLevel = clock[next].To;
            ++next;
        }
        const Level before = dataLevel;
        dataLevel = e.To;
        if (before == Level::Unknown || e.To == Level::Unknown) {
            continue;
        }
        // An SDA edge in the same sample as a clock edge is a change of data that the
        // sampling could not place before or after it; a START or a STOP keeps SCL high.
        const bool together = next < clock.size() && clock[next].At == e.At;
        if (together || clockLevel == Level::Low) {
            ++evidence.DataChanges;
        } else if (clockLevel == Level::High) {
            // From a START, whole bytes and one more rise lead to the next START or STOP.
            // From a STOP to the next START, the clock may do anything; and SDA toggling
            // without a clock (a line coming up) says nothing either way.
            if (afterStart && risesSinceMark > 0) {
                ++evidence.Spans;
                evidence.Framed += risesSinceMark >= 10 && risesSinceMark % 9 == 1 ? 1 : 0;
            }
            ++evidence.Marks;
            afterStart = e.To == Level::Low;
            risesSinceMark = 0;
        }
    }
    return evidence;
}

BehaviourChoice ChooseByBehaviour(const std::vector<const bus::Line*>& lines,
                                  std::vector<int> sclCandidates, std::vector<int> sdaCandidates) {
    // The busiest first, at most 32, each with two edges at least.
    const auto busiest = [&](std::vector<int>& candidates) {
        constexpr std::size_t MostWeighed = 32;
        const auto edges = [&](int c) { return lines[static_cast<std::size_t>(c)]->EdgeCount(); };
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](int c) { return edges(c) < 2; }),
                         candidates.end());
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](int a, int b) { return edges(a) > edges(b); });
        if (candidates.size() > MostWeighed) {
            candidates.resize(MostWeighed);
        }
    };
    busiest(sclCandidates);
    busiest(sdaCandidates);

    struct Found {
        int Scl, Sda;
        PairEvidence Evidence;
    };
    std::vector<Found> found;
    for (int c : sclCandidates) {
        for (int d : sdaCandidates) {
            if (c == d) {
                continue;
            }
            const PairEvidence evidence =
                Weigh(*lines[static_cast<std::size_t>(c)], *lines[static_cast<std::size_t>(d)]);
            if (evidence.LooksLikeI2c()) {
                found.push_back({c, d, evidence});
            }
        }
    }
    // The best fit first; at equal fit, the pair with the more transactions.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.Evidence.Fit() != b.Evidence.Fit()) {
            return a.Evidence.Fit() > b.Evidence.Fit();
        }
        return a.Evidence.Marks > b.Evidence.Marks;
    });
    BehaviourChoice choice;
    if (!found.empty()) {
        choice.Scl = found[0].Scl;
        choice.Sda = found[0].Sda;
    }
    if (found.size() > 1) {
        choice.Ambiguous = true;
        choice.OtherScl = found[1].Scl;
        choice.OtherSda = found[1].Sda;
    }
    return choice;
}

} // namespace capture
