// The best layout on the command line: the "best" object of each block of
// --json.
#pragma once

#include <string>

#include "calc/BestLayout.h"
#include "calc/JobMarks.h"

namespace pel::cli {

// Pieces beyond this many are not listed ("pieces": null); the regions
// describe them all the same.
constexpr int64_t kMostListedPieces = 1'000'000;

// The object without a trailing newline; nested lines start with indent.
// With the job's marks, block's paper order at the best count follows as
// "order" (the fields of the block's own "order") wherever there is one.
std::string BestJson(const TBestLayout& best, const std::string& indent, const TJobMarks* marks = nullptr,
                     int block = 0);

} // namespace pel::cli
