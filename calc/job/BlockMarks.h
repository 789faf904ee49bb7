// The marks a calculated table carries beside its figures, with their texts
// and hints: the block's number-up, the counts across the grain, the best
// layout's "最適 N", "最安", "目?", and the note on why no cheapest block is
// known. The details window and the browser page show these as given.
// Qt-free.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/best/BestLayout.h"
#include "calc/grid/LayoutTable.h"
#include "calc/job/JobFigures.h"

namespace pel {

struct TBlockMark {
    std::string text;
    std::string hint;
};

struct TBlockMarks {
    std::string name;                  // "菊判 半切"
    std::string numberUp;              // the block's number-up, "" for an empty block
    std::array<bool, 2> acrossGrain{}; // the CountA and CountB rows
    std::optional<TBlockMark> best;    // only where the best layout holds more than the grid
    std::optional<TBlockMark> cheapest;
    std::optional<TBlockMark> grainUnknown;
    // The grid quote's total beside the figures where a quote weighs more
    // than the paper ("—" where the block has no price; the hint names the
    // press, or why there is no price).
    std::optional<TBlockMark> total;
};

struct TTableMarks {
    std::array<TBlockMarks, kBlockCount> blocks;
    std::string orderNote; // "" when there is nothing to say
};

// marks and best may be null (an error part-way, no search asked for).
TTableMarks TableMarksOf(const TLayoutTable& table, const std::array<std::string, 4>& names,
                         const TJobFigures* marks, const std::array<TBestLayout, kBlockCount>* best);

} // namespace pel
