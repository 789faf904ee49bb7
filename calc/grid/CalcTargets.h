// Empties the blocks that are not to be considered for the job.
#pragma once

#include <array>
#include <string>

#include "calc/grid/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

// seriesTicked is indexed by series - 1. Unticked series lose all four
// blocks without reading their Check2 keys; for ticked series each Check2
// key "1".."16" is read in block order with the default yes. Opens and
// releases the settings file itself.
void ApplyCalcTargets(TLayoutTable& table, const std::array<bool, 4>& seriesTicked,
                      const std::string& settingsPath);

// The Check2 keys "1".."16" in block order, default yes.
std::array<bool, kBlockCount> ReadCalcTargets(TSettingsFile& settings);

// The same filter from targets already read (indexed by block - 1).
void ApplyCalcTargets(TLayoutTable& table, const std::array<bool, 4>& seriesTicked,
                      const std::array<bool, kBlockCount>& targets);

} // namespace pel
