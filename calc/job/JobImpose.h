// A job's block imposed: its colours, sides and quote choose the method.
// Qt-free.
#pragma once

#include <string>

#include "calc/costing/Quote.h"
#include "calc/job/JobFigures.h"
#include "calc/press/Imposition.h"

namespace pel {

// The method the job's colours and sides ask of an artwork of pages pages:
// one-sided for a job without a back; else 表裏別版 or 打ち返し as twoSided
// says, and for the cheaper one what the block's quote chose
// (quote->turned; 表裏別版 without a quote), one-sided where the artwork
// has one page.
TImposeMethod ImposeMethodOf(const TQuoteJob& job, const TQuote* quote, size_t pages);

// The job's side of an imposition from the table's Calculate: the finished
// size of the block's pieces, the job's colours per side (a method with a
// back the job does not print takes the front's), and the slug's job line
// ("90×55 mm 1000部").
TImposeJob ImposeJobOf(const TLayoutTable& table, int block, const std::string& quantity,
                       const TQuoteJob& colours, TImposeMethod method, TBackHead backHead,
                       const std::string& date);

// The method of the block's grid (best: its best layout, where the marks
// have its quote) for an artwork of pages pages: asked where given, else
// ImposeMethodOf with the layout's quote.
TImposeMethod ImposeMethodOfBlock(const TJobFigures& marks, int block, bool best, size_t pages,
                                  const std::optional<TImposeMethod>& asked);

// What a face asks to impose beyond the block's pictures and the marks.
struct TImposeRequest {
    bool best = false;                   // the best layout as shown, else the grid
    std::optional<TImposeMethod> method; // unset: the job's colours and sides decide
    TBackHead backHead = TBackHead::HeadToHead;
    std::string date;
};

// The imposition of the block the pictures show, as every face makes it:
// the marks' job colours and sides and the quote of the layout imposed
// choose the method (ImposeMethodOf) unless the request names one; the
// table gives the half sheet's best layout a turned best layout needs.
TImposition ImposeBlock(const TLayoutTable& table, const TBlockPictures& pictures, const TJobFigures& marks,
                        const TArtworkFacts& art, const TImposeRequest& request,
                        const TImposeSettings& settings);

} // namespace pel
