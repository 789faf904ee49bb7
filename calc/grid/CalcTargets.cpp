/*
 * Blanks every block the Calculate should skip. A block stays only when its series is ticked and
 * its Check2 flag (default yes) is set. One form reads the keys itself, while ReadCalcTargets and
 * the array form split reading from applying so keys read once can be reused.
 */
#include "calc/grid/CalcTargets.h"

#include "settings/SettingsFile.h"

namespace pel {

void ApplyCalcTargets(TLayoutTable& table, const std::array<bool, 4>& seriesTicked,
                      const std::string& settingsPath)
{
    TSettingsFile settings(settingsPath);
    for (int series = 1; series <= 4; ++series) {
        for (int cut = 1; cut <= 4; ++cut) {
            const int block = BlockOf(series, cut);
            // The || short-circuits, so an unticked series never reads its Check2 keys.
            if (!seriesTicked[series - 1] || !settings.ReadFlag("Check2", std::to_string(block), true))
                table.BlankBlock(block);
        }
    }
}

std::array<bool, kBlockCount> ReadCalcTargets(TSettingsFile& settings)
{
    std::array<bool, kBlockCount> targets{};
    for (int block = 1; block <= kBlockCount; ++block)
        targets[block - 1] = settings.ReadFlag("Check2", std::to_string(block), true);
    return targets;
}

void ApplyCalcTargets(TLayoutTable& table, const std::array<bool, 4>& seriesTicked,
                      const std::array<bool, kBlockCount>& targets)
{
    for (int block = 1; block <= kBlockCount; ++block)
        if (!seriesTicked[SeriesOf(block) - 1] || !targets[block - 1])
            table.BlankBlock(block);
}

} // namespace pel
