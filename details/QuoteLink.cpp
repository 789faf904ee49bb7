// The details window's side of the quote window: which block it shows, what
// the core answered for it, and a change of the job's colours and sides
// asked of the core again.
#include "details/TF_details.h"

#include "calc/BlockMarks.h"
#include "details/TF_quote.h"
#include "platform/Frame.h"

void TF_details::OpenQuote()
{
    // The quote window is made once, on first opening; its changes of the job come back through
    // RequoteJob.
    if (!quote_) {
        quote_ = new TF_quote(this);
        quote_->SetJobChanged([this](const pel::TQuoteJob& job) { RequoteJob(job); });
        quote_->move(pel::CentredOver(*this, *quote_));
    }
    // When the host supplies a quote job, its answer is used instead of the one kept with the last
    // marks.
    quote_->SetJob(host_.quoteJob ? host_.quoteJob() : lastMarks_.quoteJob);
    ShowQuote();
    quote_->show();
    quote_->raise();
    quote_->activateWindow();
}

void TF_details::RequoteJob(const pel::TQuoteJob& job)
{
    if (host_.setQuoteJob)
        host_.setQuoteJob(job);
    lastMarks_.quoteJob = job;
    // Without a quantity nothing can be priced, so the old quotes stay and only the marks are
    // shown again.
    if (lastMarks_.quantity) {
        lastMarks_.quotes =
            pel::QuotesOfTable(table_, lastMarks_.layout, *lastMarks_.quantity, lastMarks_.order,
                               lastMarks_.quote, job, lastMarks_.seriesTicked);
        // The best layouts' quotes are added only once a best search has given its layouts.
        if (best_)
            pel::AddBestQuotesOfMarks(lastMarks_, table_, *best_);
    }
    ShowMarks(pel::TJobMarks(lastMarks_));
}

void TF_details::ShowQuote()
{
    // Nothing to fill before the quote window's first opening.
    if (!quote_)
        return;
    std::array<std::string, 4> names;
    for (int series = 1; series <= 4; ++series)
        names[series - 1] = host_.seriesName ? host_.seriesName(series).toStdString() : std::string();
    pel::TQuoteView view;
    view.settings = lastMarks_.quote;
    // An unknown quantity is shown as 0.
    view.quantity = lastMarks_.quantity.value_or(0);
    for (int block = 1; block <= pel::kBlockCount; ++block)
        view.blockNames[block - 1] = pel::BlockCaption(names, block);
    const int block = selected_;
    view.block = block;
    // With no block picked (selected_ 0), the view keeps its default title, grid and best quotes.
    if (block >= 1) {
        view.title = view.blockNames[block - 1];
        view.grid = lastMarks_.quotes.grid[block - 1];
        view.best = lastMarks_.quotes.best[block - 1];
    }
    // The price breaks, like the quotes, need a quantity.
    if (lastMarks_.quantity)
        view.breaks = pel::QuoteBreaks(lastMarks_.quotes, *lastMarks_.quantity, lastMarks_.order,
                                       lastMarks_.quote, lastMarks_.quoteJob, lastMarks_.seriesTicked);
    quote_->ShowView(view);
}
