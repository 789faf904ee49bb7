/*
 * Checks the raw job texts and, once they pass, runs the Calculate steps on a layout table in a
 * fixed order: reset, usable area, number-up, grain, series filter, then the recommendation.
 */
#include "calc/Job.h"

#include "calc/CalcTargets.h"
#include "calc/NumberUp.h"
#include "calc/UsableArea.h"
#include "platform/Convert.h"
#include "settings/SettingsFile.h"

namespace pel {

std::string InputFaults(const TJobInput& job)
{
    std::string faults;
    if (job.width.empty() || job.height.empty())
        faults += "\r・仕上げサイズが未入力です";
    if (job.width == "0" || job.height == "0" || job.quantity == "0")
        faults += "\r・仕上げサイズか印刷枚数に0[ゼロ]があります";
    if (job.quantity.empty())
        faults += "\r・印刷枚数が未入力です";
    // Each of the four series boxes is checked, and one ticked box is enough to pass.
    if (!job.seriesTicked[0] && !job.seriesTicked[1] && !job.seriesTicked[2] && !job.seriesTicked[3])
        faults += "\r・判が未選択です";
    return faults;
}

void RunCalculate(TLayoutTable& table, const TJobInput& job, const std::string& settingsPath,
                  IBlockSelection& selection)
{
    table.Syokika();
    const int32_t w = StrToInt(job.width);
    const int32_t h = StrToInt(job.height);
    TSettingsFile settings(settingsPath);
    // Read once with a default of 3 and passed to both the usable area and the number-up, so the
    // two steps use the same value.
    const int32_t t = settings.ReadNumber("Other", "tonbo", 3);
    ComputeUsableArea(table, settings, t);
    ComputeNumberUp(table, w, h, job.oneCut, t);
    ApplyGrain(table, ReadGrainFits(settings, job.grain));
    ApplyCalcTargets(table, job.seriesTicked, settingsPath);
    RecommendBlock(table, job.quantity, job.width, job.height, settingsPath, selection);
}

} // namespace pel
