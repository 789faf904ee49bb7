// A job in the page's address, so a link carries it to a colleague: the
// size, quantity, trim, ticks, grain, the picked block and 標準/最適. What a
// link holds is read with the job-text rules; what they refuse is dropped
// and named, never guessed. Qt-free.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/grid/Grain.h"

namespace pel {

struct TJobInput;

struct TJobLink {
    std::string width, height, quantity; // digits; "" when missing or dropped
    std::optional<bool> oneCut;
    std::optional<std::array<bool, 4>> series;
    std::optional<TJobGrain> grain;
    int block = 0;     // the picked block; 0 for the recommended one
    bool best = false; // 最適 rather than 標準
    // One line per part not taken, each naming it and why.
    std::vector<std::string> dropped;

    // Size and quantity are all there: the job can be calculated.
    bool Complete() const { return !width.empty() && !height.empty() && !quantity.empty(); }
};

// The address's query ("w=210&h=297&q=3000&trim=two&series=1,2,3,4&grain=none
// &block=6&view=best", with or without the leading "?", percent-encoded).
TJobLink ReadJobLink(const std::string& query);

// The query of a job as ReadJobLink reads it back.
std::string JobLinkQuery(const TJobInput& job, int block, bool best);

// The page's message for a link with dropped parts: a heading line, then
// the dropped lines; empty when nothing was dropped.
std::vector<std::string> JobLinkMessage(const TJobLink& link);

} // namespace pel
