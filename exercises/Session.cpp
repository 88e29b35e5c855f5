// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercises/Session.h"

#include <algorithm>
#include <set>

namespace exercises {

// Keeps the running totals of the marked answers and turns them into a French sentence. Record
// adds each answer to the totals; Missed copies the counts per topic into a sorted list, and
// Summary names the first two entries of that list.
void Session::Record(const Marking& marking) {
    ++answers_;
    right_ += marking.Right;
    outOf_ += marking.OutOf;
    // The set merges remarks on the same topic, so missed_ counts answers and not remarks: three
    // remarks on one topic in one answer add 1.
    std::set<Topic> topics;
    for (const Remark& r : marking.Remarks) {
        topics.insert(r.About);
    }
    for (Topic t : topics) {
        // A topic gets its entry, starting from 0, when it is first missed, so an empty map means
        // that nothing was missed.
        ++missed_[t];
    }
}

std::vector<std::pair<Topic, int>> Session::Missed() const {
    std::vector<std::pair<Topic, int>> missed(missed_.begin(), missed_.end());
    // Most missed first; between equals, the order of the topics, so that it never varies.
    std::stable_sort(missed.begin(), missed.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return missed;
}

namespace {

std::string Times(int answers) {
    return "dans " + std::to_string(answers) + (answers > 1 ? " réponses" : " réponse");
}

} // namespace

std::string Session::Summary() const {
    if (answers_ == 0) {
        return "Pas encore de réponse.";
    }
    std::string text = "Score : " + std::to_string(right_) + " sur " + std::to_string(outOf_) +
                       " (" + std::to_string(answers_) + (answers_ > 1 ? " réponses" : " réponse") +
                       ").";
    const auto missed = Missed();
    if (missed.empty()) {
        return text + " Rien de manqué.";
    }
    text += " Le plus souvent manqué : " + TopicWords(missed[0].first) + " (" +
            Times(missed[0].second) + ")";
    if (missed.size() > 1) {
        text += ", puis " + TopicWords(missed[1].first) + " (" + Times(missed[1].second) + ")";
    }
    return text + ".";
}

} // namespace exercises
