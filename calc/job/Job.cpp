/*
 * Checks the job's field texts, reads every setting into one TJobSettings, and runs the
 * calculation stages in a fixed order on one table. The stages are reset, usable area, number-up,
 * grain, target filter and recommendation, each reading what the previous one wrote. The layout
 * picture's settings come from the same reading, so picture and table agree. RunCalculate reads
 * the file and releases it before the stages start.
 */
#include "calc/job/Job.h"

#include <algorithm>
#include <utility>

#include "base/Convert.h"
#include "calc/grid/CalcTargets.h"
#include "calc/grid/NumberUp.h"
#include "calc/grid/UsableArea.h"
#include "calc/job/JobText.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

namespace pel {

std::string InputFaults(const TJobInput& job)
{
    std::string faults;
    // The checks are independent and their lines accumulate. An empty width together with a
    // quantity of "0" yields both the missing-size and the zero line.
    if (job.width.empty() || job.height.empty())
        faults += "\r・仕上げサイズが未入力です";
    // Compares text, so "00" or " 0" pass here as non-zero.
    if (job.width == "0" || job.height == "0" || job.quantity == "0")
        faults += "\r・仕上げサイズか印刷枚数に0[ゼロ]があります";
    if (job.quantity.empty())
        faults += "\r・印刷枚数が未入力です";
    if (!job.seriesTicked[0] && !job.seriesTicked[1] && !job.seriesTicked[2] && !job.seriesTicked[3])
        faults += "\r・判が未選択です";
    return faults;
}

TJobSettings ReadJobSettings(TSettingsFile& settings)
{
    TJobSettings result;
    result.tonbo = settings.ReadNumber("Other", "tonbo", 3);
    result.usable = ReadUsableAreaSettings(settings);
    result.targets = ReadCalcTargets(settings);
    result.recommend = ReadRecommendSettings(settings);
    result.sheetGrains = ReadSheetGrains(settings);
    result.order = ReadOrderSettings(settings);
    result.quote = ReadQuoteSettings(settings);
    result.quoteJob = ReadQuoteJob(settings);
    for (int series = 1; series <= 4; ++series)
        result.seriesNames[series - 1] =
            settings.ReadText("Youshi", std::to_string(series), DefaultSeriesName(series));
    return result;
}

std::array<bool, 4> LongEdgeGrippers(const TJobSettings& settings)
{
    std::array<bool, 4> longEdge{};
    for (int i = 0; i < 4; ++i)
        longEdge[i] = GripperOnLongEdge(settings.usable.series[i].edge);
    return longEdge;
}

TLayoutSettings LayoutSettingsOf(const TJobSettings& settings, bool oneCut)
{
    TLayoutSettings out;
    out.oneCut = oneCut;
    out.trim = settings.tonbo;
    for (int i = 0; i < 4; ++i) {
        const auto& sheet = settings.usable.series[i];
        TSeriesFrame& f = out.series[i];
        f.name = settings.seriesNames[i];
        f.shortSide = sheet.shortSide;
        f.longSide = sheet.longSide;
        // The front and back margins map onto the picture's gripper and tail, matching what the
        // usable area subtracts.
        f.gripper = sheet.front;
        f.tail = sheet.back;
        f.longEdge = GripperOnLongEdge(sheet.edge);
    }
    return out;
}

TLayoutSettings ReadLayoutSettings(const std::string& settingsPath, bool oneCut)
{
    TSettingsFile file(settingsPath);
    return ReadLayoutSettings(file, oneCut);
}

TLayoutSettings ReadLayoutSettings(TSettingsFile& settings, bool oneCut)
{
    return LayoutSettingsOf(ReadJobSettings(settings), oneCut);
}

void CalculateJob(TLayoutTable& table, const TJobInput& job, const TJobSettings& settings,
                  IBlockSelection& selection)
{
    // Resetting first keeps the previous job's cells from being read back by any stage.
    table.Syokika();
    const int32_t w = JobNumber(job.width);
    const int32_t h = JobNumber(job.height);
    // This must run before the number-up, which reads Usable1 and Usable2. The same tonbo serves
    // as the strip width here and as the gap there.
    ComputeUsableArea(table, settings.usable, settings.tonbo);
    ComputeNumberUp(table, w, h, job.oneCut, settings.tonbo);
    const TGrainFits fits = GrainFitsOf(settings.sheetGrains, LongEdgeGrippers(settings), job.grain);
    // Grain, then the target filter, are applied before the recommendation, so it judges counts as
    // they stand after both.
    ApplyGrain(table, fits);
    ApplyCalcTargets(table, job.seriesTicked, settings.targets);
    // Without grain the rule stays exactly as it always was.
    const bool grainInForce =
        std::any_of(fits.begin(), fits.end(), [](TGrainFit fit) { return fit != TGrainFit::Both; });
    RecommendBlock(table, job.quantity, job.width, job.height, settings.recommend, selection, grainInForce);
}

void RunCalculate(TLayoutTable& table, const TJobInput& job, const std::string& settingsPath,
                  IBlockSelection& selection)
{
    TJobSettings settings;
    {
        // The inner scope closes the settings file before CalculateJob runs.
        TSettingsFile file(settingsPath); // released before the calculation
        settings = ReadJobSettings(file);
    }
    CalculateJob(table, job, settings, selection);
}

} // namespace pel
