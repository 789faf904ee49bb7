#include "calc/JobMarks.h"

#include "platform/Convert.h"

namespace pel {

TJobMarks ReadJobMarks(const TLayoutTable& table, const TJobInput& job, const std::string& settingsPath)
{
    TJobMarks marks;
    {
        TSettingsFile settings(settingsPath);
        marks.fits = ReadGrainFits(settings, job.grain);
        if (job.grain != TJobGrain::None) {
            const auto grains = ReadSheetGrains(settings);
            for (int i = 0; i < 4; ++i)
                marks.grainUnknown[i] = grains[i] == TSheetGrain::None;
        }
        marks.order = ReadOrderSettings(settings);
    }
    marks.seriesTicked = job.seriesTicked;
    marks.quantity = TryStrToInt(job.quantity);
    if (marks.quantity)
        marks.orders = OrdersOfTable(table, *marks.quantity, marks.order, job.seriesTicked);
    return marks;
}

TJobMarks JobMarksOf(const TLayoutTable& table, const TJobInput& job, const TJobSettings& settings)
{
    TJobMarks marks;
    std::array<bool, 4> longEdge{};
    for (int i = 0; i < 4; ++i)
        longEdge[i] = settings.usable.series[i].edge == 1;
    marks.fits = GrainFitsOf(settings.sheetGrains, longEdge, job.grain);
    if (job.grain != TJobGrain::None)
        for (int i = 0; i < 4; ++i)
            marks.grainUnknown[i] = settings.sheetGrains[i] == TSheetGrain::None;
    marks.order = settings.order;
    marks.seriesTicked = job.seriesTicked;
    marks.quantity = TryStrToInt(job.quantity);
    if (marks.quantity)
        marks.orders = OrdersOfTable(table, *marks.quantity, marks.order, job.seriesTicked);
    return marks;
}

} // namespace pel
