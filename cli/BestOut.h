// The best layout on the command line: the "best" object of each block of
// --json.
#pragma once

#include <string>

#include "calc/BestLayout.h"

namespace pel::cli {

// Pieces beyond this many are not listed ("pieces": null); the regions
// describe them all the same.
constexpr int64_t kMostListedPieces = 1'000'000;

// The object without a trailing newline; nested lines start with indent.
std::string BestJson(const TBestLayout& best, const std::string& indent);

} // namespace pel::cli
