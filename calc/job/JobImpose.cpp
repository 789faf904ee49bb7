/*
 * Chooses how a job's block is imposed and builds the job's side of the imposition. ImposeBlock
 * takes the block from the pictures, then asks ImposeMethodOfBlock for the method: the request's
 * own choice first, else the quote of the grid or best layout, through ImposeMethodOf. It then
 * builds the layout and, through ImposeJobOf, the job, and passes both to Impose.
 */
#include "calc/job/JobImpose.h"

namespace pel {

TImposeMethod ImposeMethodOf(const TQuoteJob& job, const TQuote* quote, size_t pages)
{
    if (!PrintsBack(job))
        return TImposeMethod::OneSided;
    // Only a job that prints a back gets here; Sheetwise and Turn are returned as set, and Cheaper
    // falls through to the page count and the quote.
    switch (job.twoSided) {
    case TTwoSided::Sheetwise:
        return TImposeMethod::Sheetwise;
    case TTwoSided::Turn:
        return TImposeMethod::Turn;
    case TTwoSided::Cheaper:
        break;
    }
    // Example: Cheaper with one page gives OneSided; with two pages, a quote whose turned is set
    // gives Turn, and no quote gives Sheetwise.
    if (pages == 1)
        return TImposeMethod::OneSided;
    return quote && quote->turned ? TImposeMethod::Turn : TImposeMethod::Sheetwise;
}

TImposeJob ImposeJobOf(const TLayoutTable& table, int block, const std::string& quantity,
                       const TQuoteJob& colours, TImposeMethod method, TBackHead backHead,
                       const std::string& date)
{
    TImposeJob job;
    job.pieceWidth = table.ReadNumber(block, TCell::PieceWidth);
    job.pieceHeight = table.ReadNumber(block, TCell::PieceHeight);
    job.method = method;
    job.backHead = backHead;
    job.processFront = colours.coloursFront;
    job.spotFront = colours.spotFront;
    // For OneSided the back colours are left at their defaults.
    if (method != TImposeMethod::OneSided) {
        const bool back = PrintsBack(colours);
        job.processBack = back ? colours.coloursBack : colours.coloursFront;
        job.spotBack = back ? colours.spotBack : colours.spotFront;
    }
    job.title =
        std::to_string(job.pieceWidth) + "×" + std::to_string(job.pieceHeight) + " mm " + quantity + "部";
    job.date = date;
    return job;
}

TImposeMethod ImposeMethodOfBlock(const TJobFigures& marks, int block, bool best, size_t pages,
                                  const std::optional<TImposeMethod>& asked)
{
    if (asked)
        return *asked;
    const TQuote* quote = nullptr;
    // An out-of-range block, or one without a quote of the chosen kind, leaves quote null, so
    // Cheaper ends as Sheetwise for more than one page.
    if (block >= 1 && block <= kBlockCount) {
        const auto& quotes = best ? marks.quotes.best : marks.quotes.grid;
        if (quotes[size_t(block - 1)])
            quote = &*quotes[size_t(block - 1)];
    }
    return ImposeMethodOf(marks.quoteJob, quote, pages);
}

TImposition ImposeBlock(const TLayoutTable& table, const TBlockPictures& pictures, const TJobFigures& marks,
                        const TArtworkFacts& art, const TImposeRequest& request,
                        const TImposeSettings& settings)
{
    const int block = pictures.grid.block;
    // The best layout is imposed only when the request asks for it and the pictures have one;
    // otherwise the grid is imposed.
    const bool best = request.best && pictures.best;
    const TImposeMethod method = ImposeMethodOfBlock(marks, block, best, art.pages.size(), request.method);
    const TImposeLayout layout = ImposeLayoutOf(table, pictures, best, marks.layout, method);
    // An unparsed quantity leaves the title's quantity empty.
    const std::string quantity = marks.quantity ? std::to_string(*marks.quantity) : "";
    const TImposeJob job =
        ImposeJobOf(table, block, quantity, marks.quoteJob, method, request.backHead, request.date);
    return Impose(layout, art, job, settings);
}

} // namespace pel
