/*
 * Gathers a job's marks from the settings and the computed table: grain fits, sheets whose grain
 * is unknown, the order settings and the per-block orders.
 */
#include "calc/JobMarks.h"

#include "platform/Convert.h"

namespace pel {

TJobMarks ReadJobMarks(const TLayoutTable& table, const TJobInput& job, const std::string& settingsPath)
{
    TJobSettings settings;
    {
        TSettingsFile file(settingsPath); // released before the marks are worked out
        settings = ReadJobSettings(file);
    }
    return JobMarksOf(table, job, settings);
}

TJobMarks JobMarksOf(const TLayoutTable& table, const TJobInput& job, const TJobSettings& settings)
{
    TJobMarks marks;
    marks.fits = GrainFitsOf(settings.sheetGrains, LongEdgeGrippers(settings), job.grain);
    // The grain-unknown flags are set only when the job names a grain; otherwise they stay as
    // TJobMarks initialises them.
    if (job.grain != TJobGrain::None)
        for (int i = 0; i < 4; ++i)
            marks.grainUnknown[i] = settings.sheetGrains[i] == TSheetGrain::None;
    marks.order = settings.order;
    marks.seriesTicked = job.seriesTicked;
    marks.quantity = TryStrToInt(job.quantity);
    // A quantity text that does not parse leaves the orders unset.
    if (marks.quantity)
        marks.orders = OrdersOfTable(table, *marks.quantity, marks.order, job.seriesTicked);
    return marks;
}

} // namespace pel
