// The figures a calculated job has beyond its table: how each block lies
// across the paper's grain, the paper order and the whole job's quote of
// each block with pieces, with the settings they were worked out from.
// The marks the faces show are made of them (BlockMarks).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/costing/PaperOrder.h"
#include "calc/costing/Quote.h"
#include "calc/grid/Grain.h"
#include "calc/job/Job.h"

namespace pel {

// (The job's answer keeps them as TJobRun::marks, the name every face
// reads them by.)
struct TJobFigures {
    TGrainFits fits{};                  // every block Both without a job grain
    std::array<bool, 4> grainUnknown{}; // per series: no sheet grain while the job asks for one
    TOrderSettings order;
    TTableOrders orders;                // none when the quantity is not a number
    std::optional<int64_t> quantity;    // the job's, for orders at another count
    std::array<bool, 4> seriesTicked{}; // the job's, for why no cheapest is known
    TQuoteSettings quote;
    TQuoteJob quoteJob;     // the job's colours and sides
    TLayoutSettings layout; // what the quotes' layouts were drawn with
    // Every block's quote (none when the quantity is not a number); 最安 is
    // quotes.cheapest, the paper order's own where nothing beyond the paper
    // is configured. The best layouts' quotes come with AddBestQuotesOfFigures.
    TTableQuotes quotes;
};

// The marks' texts and hints, one home for every face that shows them.
inline constexpr char kCheapestMark[] = "最安";
inline constexpr char kCheapestHint[] = "紙代が最も安い判です";
// The hint where 最安 weighs the whole quote (presses, cutting, ... set).
inline constexpr char kCheapestTotalHint[] = "合計金額が最も安い判です";
inline constexpr char kGrainUnknownMark[] = "目?";
inline constexpr char kGrainUnknownHint[] = "この判の紙目は指定されていません";
inline constexpr char kAcrossGrainMark[] = "×";
inline constexpr char kAcrossGrainHint[] = "紙目が合いません";

// "最適 12": a block whose best layout holds count pieces.
std::string BestMarkText(int64_t count);
// Its hint: how many more than the grid, and whether the count is proven
// the most or only how far it may go.
std::string BestMarkHint(int64_t more, int64_t count, bool proven, int64_t bound);

// Reads the settings once and releases the file.
TJobFigures ReadJobFigures(const TLayoutTable& table, const TJobInput& job, const std::string& settingsPath);

// The same from settings already read (a batch reads them once). quoteJob:
// the colours and sides a face sets (a flag, a batch column), else the
// stored ones.
TJobFigures JobFiguresOf(const TLayoutTable& table, const TJobInput& job, const TJobSettings& settings,
                         const TQuoteJob* quoteJob = nullptr);

// Every block's grid quote from what the marks hold (settings, quantity,
// ticked series, the job's colours and sides), the best layouts' quotes
// dropped. JobFiguresOf ends with it; a face whose job's colours or sides
// changed sets marks.quoteJob and calls it again, then AddBestQuotesOfFigures.
void QuoteFigures(TJobFigures& marks, const TLayoutTable& table);

// The best layouts' quotes beside the grid's, from what every face holds:
// the table, the marks (settings, quantity, the job's colours and sides)
// and the best layouts. Where the job prints a back the best layout of the
// half sheet, which a turn needs, is searched here.
void AddBestQuotesOfFigures(TJobFigures& marks, const TLayoutTable& table,
                            const std::array<TBestLayout, kBlockCount>& best);

} // namespace pel
