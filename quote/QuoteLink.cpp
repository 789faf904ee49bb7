// The details window's side of the quote window: which block it shows, what
// the core answered for it, and a change of the job's colours and sides
// asked of the core again.
#include "details/TF_details.h"

#include "calc/job/BlockMarks.h"
#include "platform/Frame.h"
#include "quote/TF_quote.h"

#include <QDate>

void TF_details::OpenQuote()
{
    // The quote window is created once and kept; its callbacks and position are set only at that
    // point, and later openings reuse them.
    if (!quote_) {
        quote_ = new TF_quote(this);
        quote_->SetJobChanged([this](const pel::TQuoteJob& job) { RequoteJob(job); });
        quote_->SetBackHeadChanged([this](pel::TBackHead head) {
            if (host_.setBackHead)
                host_.setBackHead(head);
        });
        quote_->move(pel::CentredOver(*this, *quote_));
    }
    // The host's current job takes precedence over the one kept with the last marks; the back head
    // is pushed only when the host supplies it.
    quote_->SetJob(host_.quoteJob ? host_.quoteJob() : lastMarks_.quoteJob);
    if (host_.backHead)
        quote_->SetBackHead(host_.backHead());
    ShowQuote();
    quote_->show();
    quote_->raise();
    quote_->activateWindow();
}

void TF_details::RequoteJob(const pel::TQuoteJob& job)
{
    if (host_.setQuoteJob)
        host_.setQuoteJob(job);
    // The job prices every block again, its best layouts' too.
    if (!job_ || !job_->Answer().marks)
        return;
    job_->PriceAgain(job);
    ShowMarks(pel::TJobMarks(*job_->Answer().marks));
}

void TF_details::ShowQuote()
{
    if (!quote_)
        return;
    const auto typed = [](const std::function<std::string()>& field) {
        return field ? field() : std::string();
    };
    pel::TQuoteView view;
    // Series are numbered 1 to 4 and stored at 0 to 3; each name is empty when the host gives no
    // callback.
    for (int series = 1; series <= 4; ++series)
        view.seriesNames[series - 1] =
            host_.seriesName ? host_.seriesName(series).toStdString() : std::string();
    view.settings = lastMarks_.quote;
    const int block = selected_;
    view.block = block;
    // A selected_ below 1 means no block: the title, grid and best quotes stay empty, and the
    // quote window then disables PDF and printing.
    if (block >= 1) {
        view.title = pel::BlockCaption(view.seriesNames, block);
        view.grid = lastMarks_.quotes.grid[block - 1];
        view.best = lastMarks_.quotes.best[block - 1];
    }
    view.text = {typed(host_.pieceWidth), typed(host_.pieceHeight), typed(host_.quantity), view.title,
                 QDate::currentDate().toString(QStringLiteral("yyyy年M月d日")).toStdString()};
    // Price breaks need a quantity; without one the view's breaks stay empty.
    if (lastMarks_.quantity)
        view.breaks = pel::QuoteBreaks(lastMarks_.quotes, *lastMarks_.quantity, lastMarks_.order,
                                       lastMarks_.quote, lastMarks_.quoteJob, lastMarks_.seriesTicked);
    quote_->ShowView(view);
}
