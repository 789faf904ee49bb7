/*
 * Works out the figures a job has beyond its layout table. ReadJobFigures reads the settings from
 * a file and passes them to JobFiguresOf, which fills the grain, order and layout parts and ends
 * with QuoteFigures for the grid quotes. The best layouts' quotes are added later by
 * AddBestQuotesOfFigures, and only when the quantity text parsed as a number. BestMarkText and
 * BestMarkHint build the texts of the best-layout mark.
 */
#include "calc/job/JobFigures.h"

#include "base/Convert.h"

namespace pel {

TJobFigures ReadJobFigures(const TLayoutTable& table, const TJobInput& job, const std::string& settingsPath)
{
    TJobSettings settings;
    {
        TSettingsFile file(settingsPath); // released before the marks are worked out
        settings = ReadJobSettings(file);
    }
    return JobFiguresOf(table, job, settings);
}

TJobFigures JobFiguresOf(const TLayoutTable& table, const TJobInput& job, const TJobSettings& settings,
                         const TQuoteJob* quoteJob)
{
    TJobFigures marks;
    marks.fits = GrainFitsOf(settings.sheetGrains, LongEdgeGrippers(settings), job.grain);
    // A series is flagged only when the job asks for a grain and that series has no sheet grain;
    // with no job grain all four stay false.
    if (job.grain != TJobGrain::None)
        for (int i = 0; i < 4; ++i)
            marks.grainUnknown[i] = settings.sheetGrains[i] == TSheetGrain::None;
    marks.order = settings.order;
    marks.seriesTicked = job.seriesTicked;
    // Empty when the quantity text is not a number, which leaves both orders and quotes empty
    // below.
    marks.quantity = TryStrToInt(job.quantity);
    marks.quote = settings.quote;
    marks.quoteJob = quoteJob ? *quoteJob : settings.quoteJob;
    marks.layout = LayoutSettingsOf(settings, job.oneCut);
    if (marks.quantity)
        marks.orders = OrdersOfTable(table, *marks.quantity, marks.order, job.seriesTicked);
    QuoteFigures(marks, table);
    return marks;
}

void QuoteFigures(TJobFigures& marks, const TLayoutTable& table)
{
    // The quotes are replaced as a whole, so any best-layout quotes are dropped too;
    // AddBestQuotesOfFigures must run again after every call.
    marks.quotes = marks.quantity ? QuotesOfTable(table, marks.layout, *marks.quantity, marks.order,
                                                  marks.quote, marks.quoteJob, marks.seriesTicked)
                                  : TTableQuotes{};
}

void AddBestQuotesOfFigures(TJobFigures& marks, const TLayoutTable& table,
                            const std::array<TBestLayout, kBlockCount>& best)
{
    // Without a parsed quantity there is nothing to price at, so the best quotes stay absent.
    if (marks.quantity)
        AddBestQuotes(marks.quotes, table, marks.layout, best, *marks.quantity, marks.order, marks.quote,
                      marks.quoteJob);
}

std::string BestMarkText(int64_t count)
{
    return "最適 " + std::to_string(count);
}

std::string BestMarkHint(int64_t more, int64_t count, bool proven, int64_t bound)
{
    // A proven count gets the proven wording; otherwise the search's upper bound is shown instead.
    const std::string proof = proven ? "最大と証明済み" : "未証明 (上限 " + std::to_string(bound) + "丁)";
    return "向きを変えて並べると " + std::to_string(more) + "丁多く、" + std::to_string(count) +
           "丁取れます (" + proof + ")";
}

} // namespace pel
