/*
 * Runs one job through the text checks, the input checks and the calculation, and keeps the
 * outcome on a TJobRun. Each reader then derives something from that run: the batch row, the
 * layout drawings, the best layouts or the order lines. RunJob clears every result field first,
 * and the readers return nothing while the run is refused, has faults or has failed.
 */
#include "calc/JobRun.h"

#include <exception>

#include "base/Convert.h"
#include "calc/BestDrawing.h"
#include "calc/JobText.h"

namespace pel {

void TSelectionRecord::SelectRecommended(int block)
{
    // Records the block and fills the result from the table, taking the sheet name from the
    // block's series.
    pressed = block;
    SelectBlockResult(table_, block, SheetName(SeriesOf(block)), quantity_, result);
}

void TSelectionRecord::NoBlockTakesAPiece()
{
    pressed = 0;
    message = "1丁も取れるサイズがありません!!";
}

void TSelectionRecord::Clear()
{
    pressed = 0;
    result = TJobResult{};
    message.reset();
}

void RunJob(TJobRun& run, const TJobInput& job, bool withMarks, bool withRowQuote)
{
    // Every output is cleared before any check can return early, so a refused or faulty job keeps
    // nothing from the previous run.
    run.rowQuote.reset();
    run.job = job;
    run.refused = JobTextFault(run.job);
    run.faults.clear();
    run.error.reset();
    run.marks.reset();
    run.sel.Clear();
    if (!run.refused.empty())
        return;
    run.faults = InputFaults(job);
    if (!run.faults.empty())
        return;
    // A calculation error is kept as text rather than raised, and it stops the marks and the row
    // quote from being worked out.
    try {
        CalculateJob(run.table, run.job, run.settings, run.sel);
    } catch (const std::exception& e) {
        run.error = e.what();
    }
    if (withMarks && !run.error)
        run.marks = JobMarksOf(run.table, run.job, run.settings, run.quoteJob ? &*run.quoteJob : nullptr);
    // The row quote is worked out only when marks were not asked for, because BatchResultOf
    // otherwise reads the marks' grid quotes. It also needs a pressed block and a quantity that
    // parses.
    if (withRowQuote && !withMarks && !run.error && run.sel.pressed)
        if (const auto quantity = TryStrToInt(job.quantity)) {
            // Layout settings are cached by cut mode, slot 1 for one cut and slot 0 otherwise, and
            // built on first use.
            std::optional<TLayoutSettings>& layout = run.layouts[job.oneCut ? 1 : 0];
            if (!layout)
                layout = LayoutSettingsOf(run.settings, job.oneCut);
            GridQuoteOfBlock(run.rowQuote, run.table, *layout, run.sel.pressed, *quantity, run.settings.order,
                             run.settings.quote, run.quoteJob ? *run.quoteJob : run.settings.quoteJob);
        }
}

std::optional<TLayoutDrawing> LayoutOfRun(const TJobRun& run, int block, std::string* error)
{
    // Block 0 means the pressed block; if nothing was pressed it stays 0 and no drawing is made.
    if (!block)
        block = run.sel.pressed;
    if (run.error || !run.refused.empty() || !run.faults.empty() || !block)
        return std::nullopt;
    try {
        return BuildLayoutDrawing(run.table, block, LayoutSettingsOf(run.settings, run.job.oneCut));
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

std::optional<std::array<TBestLayout, kBlockCount>> BestLayoutsOfRun(const TJobRun& run, std::string* error)
{
    if (run.error || !run.refused.empty() || !run.faults.empty())
        return std::nullopt;
    try {
        return BestLayoutsOfTable(run.table, LayoutSettingsOf(run.settings, run.job.oneCut));
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

TBatchResult BatchResultOf(const TJobRun& run)
{
    TBatchResult result;
    if (!run.refused.empty()) {
        result.status = "error";
        result.message = run.refused;
        return result;
    }
    if (!run.faults.empty()) {
        result.status = "faults";
        // Each fault line starts with "\r"; in one cell they stand apart by a blank.
        result.message = run.faults.substr(1);
        for (auto& ch : result.message)
            if (ch == '\r')
                ch = ' ';
        return result;
    }
    // Sheet, cut and counts are copied even when the calculation failed, so an error row still
    // carries whatever the selection record holds.
    const TSelectionRecord& sel = run.sel;
    result.sheet = sel.result.sheetName;
    result.cut = sel.result.cutName;
    result.numberUp = sel.result.numberUp;
    result.passes = sel.result.passes;
    result.block = sel.pressed;
    if (run.error) {
        result.status = "error";
        result.message = *run.error;
    } else if (!sel.pressed) {
        result.status = "no-block";
        result.message = sel.message.value_or("");
    } else {
        result.status = "ok";
        // The row quote comes first, then the marks' grid quote of the pressed block (index
        // pressed − 1); totals are filled only for a priced quote.
        const std::optional<TQuote>* q = run.rowQuote ? &run.rowQuote
                                         : run.marks  ? &run.marks->quotes.grid[sel.pressed - 1]
                                                      : nullptr;
        if (q && *q && (*q)->priced) {
            result.total = std::to_string((*q)->total);
            result.perPiece = (*q)->perPiece;
        }
    }
    return result;
}

std::string OrderLineOf(const TJobMarks& marks, int block, const TBestLayout* best)
{
    // Blocks run from 1 to kBlockCount; any other number, or a block without an order, gives an
    // empty line.
    if (block < 1 || block > kBlockCount)
        return "";
    const auto& order = marks.orders.orders[block - 1];
    if (!order)
        return "";
    if (!best)
        return OrderLine(*order, marks.order);
    // The best layout is printed at its own count: fewer passes, fewer sheets.
    if (const auto at = PaperOrderAtCount(marks.quantity, best->count, block, marks.order))
        return BestOrderLine(*at, best->count, marks.order);
    return "";
}

void AddOrderLine(TLayoutDrawing& drawing, const TJobMarks& marks, const TBestLayout* best)
{
    if (std::string line = OrderLineOf(marks, drawing.block, best); !line.empty())
        drawing.figures.push_back(std::move(line));
}

TBlockPictures BlockPictures(const TLayoutTable& table, int block, const TLayoutSettings& settings,
                             const TJobMarks* marks, const TBestLayout* best)
{
    // The grid drawing is built first, and the best drawing is derived from it before any order
    // line is added, so the best picture does not inherit the grid's line.
    TBlockPictures pictures{BuildLayoutDrawing(table, block, settings), std::nullopt, "", ""};
    if (best)
        pictures.best = BestDrawing(pictures.grid, *best);
    if (marks) {
        pictures.gridOrder = OrderLineOf(*marks, block, nullptr);
        AddOrderLine(pictures.grid, *marks);
        if (pictures.best) {
            pictures.bestOrder = OrderLineOf(*marks, block, best);
            AddOrderLine(*pictures.best, *marks, best);
        }
    }
    return pictures;
}

std::optional<TBlockPictures> PicturesOfRun(const TJobRun& run, int block,
                                            const std::array<TBestLayout, kBlockCount>* best,
                                            std::string* error)
{
    if (!block)
        block = run.sel.pressed;
    // Unlike LayoutOfRun, the block is range-checked here because it also indexes the best-layouts
    // array.
    if (run.error || !run.refused.empty() || !run.faults.empty() || block < 1 || block > kBlockCount)
        return std::nullopt;
    try {
        return BlockPictures(run.table, block, LayoutSettingsOf(run.settings, run.job.oneCut),
                             run.marks ? &*run.marks : nullptr, best ? &(*best)[block - 1] : nullptr);
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

} // namespace pel
