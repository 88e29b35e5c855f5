// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A student's session: the points of every answer marked, and what was missed most, said in
// French. It lives as long as the window; nothing is saved and nobody is named.

#include "exercises/Marking.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace exercises {

class Session {
public:
    void Record(const Marking& marking);

    int Answers() const { return answers_; }
    int Right() const { return right_; }
    int OutOf() const { return outOf_; }

    // The topics missed, each counted once per answer, most missed first.
    std::vector<std::pair<Topic, int>> Missed() const;

    // "Score : 12 sur 15 (4 réponses). Le plus souvent manqué : le bit R/W (dans 3
    // réponses), puis les bits d'adresse (dans 2 réponses)."
    std::string Summary() const;

private:
    int answers_ = 0;
    int right_ = 0;
    int outOf_ = 0;
    std::map<Topic, int> missed_;
};

} // namespace exercises
