// The JSON of a job as pelminar-calc --json writes it, for every face that
// reports a job as JSON (the tool, its batch, the browser page). Qt-free.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "calc/best/BestLayout.h"
#include "calc/costing/PaperOrder.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/job/JobRun.h"
#include "calc/press/Imposition.h"

namespace pel {

// The version of the answer's JSON ("version"); docs/answer.schema.json
// describes it. A field that changes meaning raises it.
inline constexpr int kAnswerJsonVersion = 1;

// {"printedSheets": 3175, "fullSheets": 397, "reams": "0.397", "kg": "27.8", "yen": 5558}:
// kg only with a ream weight, yen only with a weight and a price.
std::string OrderJson(const TPaperOrder& order);

// The "layout" object (without a trailing newline); nested lines start
// with indent.
std::string LayoutJson(const TLayoutDrawing& drawing, const std::string& indent);

// A block of more pieces than this does not list them ("pieces": null);
// its regions describe them all the same. So a run of sixteen blocks lists
// at most kMostListedPiecesPerRun pieces, and the output stays small
// whatever the piece size (about 60 bytes a piece).
constexpr int64_t kMostListedPieces = 2'000;
constexpr int64_t kMostListedPiecesPerRun = 16 * kMostListedPieces;

// The "best" object of a block (without a trailing newline). With the job's
// marks, the block's paper order at the best count follows as "order" (the
// fields of the block's own "order") wherever the grid has one.
std::string BestJson(const TBestLayout& best, const std::string& indent, const TJobFigures* marks = nullptr,
                     int block = 0, bool withQuote = false);

// {"priced": true, "plates": 10000, "press": ..., "paper", "cutting",
// "other", "subtotal", "tax", "total" (whole yen), "spoilageSheets",
// "perPiece": "6.61", "machine": "...", "turned": false}; unpriced:
// {"priced": false, "why": "..."}.
std::string QuoteJson(const TQuote& quote);

// The whole job: the refusal of a text that is not digits ({"error": ...}),
// the faults, or the table (with each block's order and best
// layout when given), the result, the cheapest block, the message, the
// error and the layout, pretty-printed and ending in a newline.
// withQuotes: each block with pieces gains "quote" (its best object too)
// and "cheapest" is always there, the block with the lowest total or null.
// cuts, when given, follow as "cuts", the last field: the cutting orders of
// the layout's block (its grid and, where drawn, its best layout). Every
// form starts with "version" (kAnswerJsonVersion).
struct TJobCuts {
    std::vector<TCutStep> grid;
    std::optional<std::vector<TCutStep>> best;
};
std::string JobJson(const TJobRun& run, const std::optional<TLayoutDrawing>& layout,
                    const std::array<TBestLayout, kBlockCount>* best, bool withQuotes = false,
                    const TJobCuts* cuts = nullptr);

// The pretty JSON on one line: its line breaks and indents go (strings never
// hold a raw line break).
std::string OneLine(const std::string& pretty);

// The cuts as a JSON array (without a trailing newline); nested lines start
// with indent.
std::string CutStepsJson(const std::vector<TCutStep>& cuts, const std::string& indent);

} // namespace pel
