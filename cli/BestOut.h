// The best layout on the command line: the "best" object of each block of
// --json.
#pragma once

#include <string>

#include "calc/BestLayout.h"

namespace pel::cli {

// A block of more pieces than this does not list them ("pieces": null);
// its regions describe them all the same. So a run of sixteen blocks lists
// at most kMostListedPiecesPerRun pieces, and the output stays small
// whatever the piece size (about 60 bytes a piece).
constexpr int64_t kMostListedPieces = 2'000;
constexpr int64_t kMostListedPiecesPerRun = 16 * kMostListedPieces;

// The object without a trailing newline; nested lines start with indent.
std::string BestJson(const TBestLayout& best, const std::string& indent);

} // namespace pel::cli
