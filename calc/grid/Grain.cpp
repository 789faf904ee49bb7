/*
 * Decides, for each block, which count survives the paper grain and zeroes the other count in the
 * table. ReadGrainFits reads the sheet grains and gripper edges, GrainFitsOf passes them through
 * AllowedOrientation for all sixteen blocks, and ApplyGrain writes the zeros. The other functions
 * read and write the Kamime keys as text or numbers.
 */
#include "calc/grid/Grain.h"

#include "calc/grid/UsableArea.h"

namespace pel {

TGrainFit AllowedOrientation(TSheetGrain sheet, TJobGrain job, int cut, bool longEdgeGripper)
{
    if (sheet == TSheetGrain::None || job == TJobGrain::None)
        return TGrainFit::Both;
    // Each halving turns the cut: a T sheet's grain runs along the plain
    // side of the full and the quarter cut and along the gripper side of the
    // half and the eighth cut; a Y sheet's the other way.
    const bool evenCut = cut == 1 || cut == 3;
    // Example: a T sheet at cut 1 has evenCut true, so alongPlain is true; a Y sheet at cut 2 has
    // both comparisons false, so alongPlain is also true.
    const bool alongPlain = (sheet == TSheetGrain::T) == evenCut;
    // The long-edge gripper puts the plain side into Usable1.
    const bool alongUsable1 = alongPlain == longEdgeGripper;
    // CountA has the height along Usable1, CountB the width.
    const bool heightAlongGrain = job == TJobGrain::Height;
    // Example: a T full sheet, a long-edge gripper and a Height job give alongUsable1 true and
    // heightAlongGrain true, so only CountA survives; flipping any one of the three inputs flips
    // the answer.
    return alongUsable1 == heightAlongGrain ? TGrainFit::OnlyA : TGrainFit::OnlyB;
}

std::array<TSheetGrain, 4> ReadSheetGrains(TSettingsFile& settings)
{
    std::array<TSheetGrain, 4> grains{};
    for (int series = 1; series <= 4; ++series) {
        const std::string text = settings.ReadText("Kamime", std::to_string(series), "");
        // The comparison is exact, so lowercase or padded text counts as no grain.
        grains[series - 1] = text == "T" ? TSheetGrain::T : text == "Y" ? TSheetGrain::Y : TSheetGrain::None;
    }
    return grains;
}

TJobGrain ReadJobGrain(TSettingsFile& settings)
{
    const int32_t value = settings.ReadNumber("Kamime", "job", 0);
    return value == 1 ? TJobGrain::Height : value == 2 ? TJobGrain::Width : TJobGrain::None;
}

const char* SheetGrainText(TSheetGrain grain)
{
    return grain == TSheetGrain::T ? "T" : grain == TSheetGrain::Y ? "Y" : "";
}

void WriteSheetGrain(TSettingsFile& settings, int series, TSheetGrain grain)
{
    settings.WriteText("Kamime", std::to_string(series), SheetGrainText(grain));
}

void WriteJobGrain(TSettingsFile& settings, TJobGrain grain)
{
    settings.WriteNumber("Kamime", "job", static_cast<int32_t>(grain));
}

void StoreJobGrain(TSettingsFile& settings, TJobGrain grain)
{
    // A key whose text is empty is taken as missing. Any other grain, or None over a key that
    // holds text, is written as its number.
    if (grain == TJobGrain::None && settings.ReadText("Kamime", "job", "").empty())
        return;
    WriteJobGrain(settings, grain);
}

TGrainFits ReadGrainFits(TSettingsFile& settings, TJobGrain job)
{
    std::array<TSheetGrain, 4> grains{};
    std::array<bool, 4> longEdge{};
    // With no job grain, grains stay None and longEdge stays false, so GrainFitsOf returns all
    // Both without reading settings; KuwaeHen is read only for series that have a grain, default
    // 1.
    if (job != TJobGrain::None) {
        grains = ReadSheetGrains(settings);
        for (int series = 1; series <= 4; ++series)
            if (grains[series - 1] != TSheetGrain::None)
                longEdge[series - 1] =
                    GripperOnLongEdge(settings.ReadNumber("KuwaeHen", std::to_string(series), 1));
    }
    return GrainFitsOf(grains, longEdge, job);
}

TGrainFits GrainFitsOf(const std::array<TSheetGrain, 4>& grains, const std::array<bool, 4>& longEdge,
                       TJobGrain job)
{
    TGrainFits fits;
    fits.fill(TGrainFit::Both);
    if (job == TJobGrain::None)
        return fits;
    for (int series = 1; series <= 4; ++series) {
        if (grains[series - 1] == TSheetGrain::None)
            continue;
        for (int cut = 1; cut <= 4; ++cut)
            fits[BlockOf(series, cut) - 1] =
                AllowedOrientation(grains[series - 1], job, cut, longEdge[series - 1]);
    }
    return fits;
}

void ApplyGrain(TLayoutTable& table, const TGrainFits& fits)
{
    for (int block = 1; block <= kBlockCount; ++block) {
        if (fits[block - 1] == TGrainFit::OnlyA)
            table.Write(block, TCell::CountB, 0);
        else if (fits[block - 1] == TGrainFit::OnlyB)
            table.Write(block, TCell::CountA, 0);
    }
}

} // namespace pel
