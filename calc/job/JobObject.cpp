/*
 * Keeps one job's settings, series names, last run and best layouts together for a face. Calculate
 * or CalculateRow fills run_, and best_ is reset each time because it belongs to the previous run.
 * FindBestLayouts fills best_ and adds its quotes to the marks, and PriceAgain re-quotes after a
 * change of colours or sides. The remaining methods read run_ and best_ to pick results, make
 * pictures, marks, quotes, cut plans and impositions, and write the JSON.
 */
#include "calc/job/JobObject.h"

#include "calc/job/JobFigures.h"
#include "calc/job/JobJson.h"

namespace pel {

TJob::TJob(TJobSettings settings) : TJob(settings, settings.seriesNames) {}

// run_ is handed the members settings_ and names_, not the parameter settings, which has already
// been moved into settings_.
TJob::TJob(TJobSettings settings, const std::array<std::string, 4>& sheetNames)
    : settings_(std::move(settings)), names_(sheetNames), run_(settings_, names_)
{
}

void TJob::UseSettings(TJobSettings settings)
{
    settings_ = std::move(settings);
    names_ = settings_.seriesNames;
    // Best layouts found under the old settings no longer apply, so they are dropped.
    best_.reset();
}

const TJobRun& TJob::Calculate(const TJobInput& input, const std::optional<TQuoteJob>& quoteJob,
                               IBlockSelection* face, bool withMarks)
{
    // The quote's colours and sides are stored on the run before RunJob, so that its marks are
    // quoted with them.
    best_.reset();
    run_.quoteJob = quoteJob;
    RunJob(run_, input, withMarks, false, face, &raised_, checkTexts_);
    return run_;
}

const TJobRun& TJob::CalculateRow(const TJobInput& input, bool withMarks, bool rowQuote)
{
    best_.reset();
    // A row run has no face and leaves run_.quoteJob as it was.
    RunJob(run_, input, withMarks, rowQuote, nullptr, &raised_, checkTexts_);
    return run_;
}

void TJob::RaiseError() const
{
    // Rethrows whatever exception the last run stored; with none stored it does nothing.
    if (raised_)
        std::rethrow_exception(raised_);
}

bool TJob::FindBestLayouts(std::string* error)
{
    best_ = BestLayoutsOfRun(run_, error);
    // Best quotes are added only when the run has marks to hold them.
    if (best_ && run_.marks)
        AddBestQuotesOfFigures(*run_.marks, run_.table, *best_);
    return best_.has_value();
}

void TJob::PriceAgain(const TQuoteJob& quoteJob)
{
    // Stored even without marks, so the job's colours and sides are kept on the run.
    run_.quoteJob = quoteJob;
    if (!run_.marks)
        return;
    run_.marks->quoteJob = quoteJob;
    // Grid quotes first, because QuoteFigures drops the best ones, and then the best quotes again
    // if best layouts were found.
    QuoteFigures(*run_.marks, run_.table);
    if (best_)
        AddBestQuotesOfFigures(*run_.marks, run_.table, *best_);
}

void TJob::Pick(int block, const std::string& sheetName, const std::string& quantity,
                TJobResult& result) const
{
    SelectBlockResult(run_.table, block, sheetName, quantity, result);
}

std::string TJob::Pick(int block, TJobResult& result) const
{
    try {
        // The sheet name is the one for the block's series and the quantity is the last run's. Any
        // exception becomes the returned message, and success returns "".
        Pick(block, names_[SeriesOf(block) - 1], run_.job.quantity, result);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

std::optional<TBlockPictures> TJob::Pictures(int block, std::string* error) const
{
    return PicturesOfRun(run_, block, best_ ? &*best_ : nullptr, error);
}

TTableMarks TJob::Marks(const std::array<std::string, 4>& names) const
{
    return TableMarksOf(run_.table, names, run_.marks ? &*run_.marks : nullptr, best_ ? &*best_ : nullptr);
}

TBlockQuote TJob::QuoteOf(int block, const std::array<std::string, 4>& names, TQuoteJobText text) const
{
    TBlockQuote q;
    q.seriesNames = names;
    // An out-of-range block becomes 0, which leaves the title, grid and best quote empty.
    q.block = block >= 1 && block <= kBlockCount ? block : 0;
    if (q.block)
        q.title = BlockCaption(names, block);
    text.blockCaption = q.title;
    q.text = std::move(text);
    // Without marks the quote carries only the names, the title and the text.
    if (!run_.marks)
        return q;
    const TJobFigures& m = *run_.marks;
    q.settings = m.quote;
    q.job = m.quoteJob;
    q.cheapest = m.quotes.cheapest;
    if (q.block) {
        q.grid = m.quotes.grid[block - 1];
        q.best = m.quotes.best[block - 1];
    }
    if (m.quantity)
        q.breaks = QuoteBreaks(m.quotes, *m.quantity, m.order, m.quote, m.quoteJob, m.seriesTicked);
    return q;
}

std::vector<TCutStep> TJob::CutPlan(int block, bool best, TImposeMethod method) const
{
    const std::optional<TBlockPictures> pictures = Pictures(block);
    return pictures ? CutPlanOf(*pictures, best, method) : std::vector<TCutStep>{};
}

std::vector<TCutStep> TJob::CutPlanOf(const TBlockPictures& pictures, bool best, TImposeMethod method) const
{
    // The marks' layout settings are used when present, so the cut plan matches the quoted
    // layouts; otherwise they are worked out from the stored settings and the run's trim.
    const TLayoutSettings settings =
        run_.marks ? run_.marks->layout : LayoutSettingsOf(settings_, run_.job.oneCut);
    return CutSteps(PrintedDrawing(
        ImposeLayoutOf(run_.table, pictures, best && pictures.best.has_value(), settings, method), method));
}

TImposeMethod TJob::ImposeMethod(int block, bool best, size_t pages,
                                 const std::optional<TImposeMethod>& asked) const
{
    // Block 0 means the pressed block.
    if (!block)
        block = run_.sel.pressed;
    return ImposeMethodOfBlock(run_.marks ? *run_.marks : TJobFigures{}, block, best && best_.has_value(),
                               pages, asked);
}

TImposition TJob::Impose(const TBlockPictures& pictures, const TArtworkFacts& art,
                         const TImposeRequest& request, const TImposeSettings& settings) const
{
    return ImposeBlock(run_.table, pictures, run_.marks ? *run_.marks : TJobFigures{}, art, request,
                       settings);
}

std::string TJob::Json(const TJsonAsk& ask) const
{
    // Pictures, and through them the layout and cuts, are made only for a calculated run without
    // an error and with a block from the request or the pressed one.
    const int block = ask.block ? ask.block : run_.sel.pressed;
    std::optional<TBlockPictures> pictures;
    if (Calculated() && !run_.error && block)
        pictures = Pictures(block);
    std::optional<TJobCuts> cuts;
    if (ask.cuts && pictures) {
        cuts.emplace();
        cuts->grid = CutPlanOf(*pictures, false, *ask.cuts);
        // A best cut plan is added only where the block's pictures have a best layout.
        if (pictures->best)
            cuts->best = CutPlanOf(*pictures, true, *ask.cuts);
    }
    return JobJson(run_, pictures ? std::optional<TLayoutDrawing>(pictures->grid) : std::nullopt,
                   best_ ? &*best_ : nullptr, ask.quotes, cuts ? &*cuts : nullptr);
}

} // namespace pel
