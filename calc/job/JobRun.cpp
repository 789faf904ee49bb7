/*
 * Runs one job into a TJobRun and derives the run's best layouts, pictures and paper order lines
 * from it. RunJob resets every part of the answer before it checks the texts and inputs, so a
 * refused or faulty job shows nothing of an earlier one. The calculation reports its
 * recommendation through a tee that feeds both the run's own selection record and the face.
 * BestLayoutsOfRun and PicturesOfRun read only a run with no refusal, faults or error, and turn a
 * thrown std::exception into nullopt with its text.
 */
#include "calc/job/JobRun.h"

#include <exception>

#include "base/Convert.h"
#include "calc/best/BestDrawing.h"
#include "calc/job/JobText.h"

namespace pel {

void TSelectionRecord::SelectRecommended(int block)
{
    pressed = block;
    // The sheet name comes from the block's series, looked up in the names the record was built
    // with.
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

namespace {

// The job's own record of the recommendation, and the face's view of it:
// the face sees it even where the record stopped at an error, as it would
// without the record.
class TTeeSelection : public IBlockSelection {
public:
    TTeeSelection(IBlockSelection& record, IBlockSelection* face) : record_(record), face_(face) {}
    void SelectRecommended(int block) override
    {
        Both([&](IBlockSelection& s) { s.SelectRecommended(block); });
    }
    void NoBlockTakesAPiece() override
    {
        Both([&](IBlockSelection& s) { s.NoBlockTakesAPiece(); });
    }

private:
    // The record is called first and its exception held, so the face still gets the same call
    // before the record's error is rethrown. An exception from the face itself propagates at once,
    // and the record's held one is then dropped.
    template <class F> void Both(F call)
    {
        std::exception_ptr first;
        try {
            call(record_);
        } catch (...) {
            first = std::current_exception();
        }
        if (face_)
            call(*face_);
        if (first)
            std::rethrow_exception(first);
    }
    IBlockSelection& record_;
    IBlockSelection* face_;
};

} // namespace

void RunJob(TJobRun& run, const TJobInput& job, bool withMarks, bool withRowQuote, IBlockSelection* face,
            std::exception_ptr* raised, bool checkTexts)
{
    // Cleared first so an exception from an earlier job is never handed back for this one.
    if (raised)
        *raised = nullptr;
    run.rowQuote.reset();
    // The checks work on the run's copy, since JobTextFault rewrites full-width digits in place;
    // the caller's input stays as typed.
    run.job = job;
    if (checkTexts)
        run.refused = JobTextFault(run.job);
    else
        run.refused.clear();
    run.faults.clear();
    run.error.reset();
    run.marks.reset();
    run.sel.Clear();
    // A refusal or input faults return before the calculation, so error, marks and the selection
    // stay empty.
    if (!run.refused.empty())
        return;
    run.faults = InputFaults(job);
    if (!run.faults.empty())
        return;
    try {
        TTeeSelection selection(run.sel, face);
        // Only exceptions derived from std::exception become run.error; raised keeps the original
        // exception object so it can be thrown again as it was.
        CalculateJob(run.table, run.job, run.settings, selection);
    } catch (const std::exception& e) {
        run.error = e.what();
        if (raised)
            *raised = std::current_exception();
    }
    // The face's colours and sides go to JobFiguresOf where they were set; otherwise it gets a
    // null pointer.
    if (withMarks && !run.error)
        run.marks = JobFiguresOf(run.table, run.job, run.settings, run.quoteJob ? &*run.quoteJob : nullptr);
    // The row quote is made only when marks are not asked for and a block was pressed; a quantity
    // that does not parse as an int gives none.
    if (withRowQuote && !withMarks && !run.error && run.sel.pressed)
        if (const auto quantity = TryStrToInt(job.quantity)) {
            // Slot 1 holds the one-cut settings and slot 0 the two-cut ones, each built on first
            // need and reused by later rows.
            std::optional<TLayoutSettings>& layout = run.layouts[job.oneCut ? 1 : 0];
            if (!layout)
                layout = LayoutSettingsOf(run.settings, job.oneCut);
            GridQuoteOfBlock(run.rowQuote, run.table, *layout, run.sel.pressed, *quantity, run.settings.order,
                             run.settings.quote, run.quoteJob ? *run.quoteJob : run.settings.quoteJob);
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

std::string OrderLineOf(const TJobFigures& marks, int block, const TBestLayout* best)
{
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

void AddOrderLine(TLayoutDrawing& drawing, const TJobFigures& marks, const TBestLayout* best)
{
    if (std::string line = OrderLineOf(marks, drawing.block, best); !line.empty())
        drawing.figures.push_back(std::move(line));
}

TBlockPictures BlockPictures(const TLayoutTable& table, int block, const TLayoutSettings& settings,
                             const TJobFigures* marks, const TBestLayout* best)
{
    // The grid drawing is built first because the best drawing is derived from it.
    TBlockPictures pictures{BuildLayoutDrawing(table, block, settings), std::nullopt, "", ""};
    if (best)
        pictures.best = BestDrawing(pictures.grid, *best);
    if (marks) {
        // The order line is kept in its own field and is also appended as the drawing's last
        // figure, so both carry the same text.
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
    // Block 0 takes the pressed block; where nothing was pressed that is still 0, and the range
    // check below returns nullopt.
    if (!block)
        block = run.sel.pressed;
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
