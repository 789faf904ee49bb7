// Paper grain: a full sheet is bought with its grain along the long side
// (T) or the short side (Y), and a job may need the grain along the piece's
// height or width. An orientation that lays the piece's grain across the
// sheet's grain is useless, so its count is dropped before the filter runs.
#pragma once

#include <array>
#include <string>

#include "calc/grid/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

enum class TSheetGrain { None, T, Y };
// The stored numbers of the job's grain: 0, 1, 2.
enum class TJobGrain { None = 0, Height = 1, Width = 2 };

// Which of the two candidate counts a block keeps.
enum class TGrainFit { Both, OnlyA, OnlyB };

// The rule for one block. longEdgeGripper is the gripper row's KuwaeHen
// read as the usable-area stage reads it (exactly 1). CountA lays the
// piece's height along Usable1, CountB its width.
TGrainFit AllowedOrientation(TSheetGrain sheet, TJobGrain job, int cut, bool longEdgeGripper);

// Section Kamime: keys "1".."4" hold "T", "Y" or "" (anything else is no
// grain); key "job" holds 0, 1 or 2 (anything else is no grain).
std::array<TSheetGrain, 4> ReadSheetGrains(TSettingsFile& settings);
TJobGrain ReadJobGrain(TSettingsFile& settings);
const char* SheetGrainText(TSheetGrain grain); // "T", "Y" or ""
void WriteSheetGrain(TSettingsFile& settings, int series, TSheetGrain grain);
void WriteJobGrain(TSettingsFile& settings, TJobGrain grain);
// The end of a run: writes the job's grain, except that no grain is not
// written over a missing key, so a run that never set one leaves the file
// exactly as it always did.
void StoreJobGrain(TSettingsFile& settings, TJobGrain grain);

// The rule for all sixteen blocks, indexed by block - 1, from the Kamime
// and KuwaeHen keys. With no job grain every block keeps both and nothing
// is read.
using TGrainFits = std::array<TGrainFit, kBlockCount>;
TGrainFits ReadGrainFits(TSettingsFile& settings, TJobGrain job);

// The same rule from keys already read: the sheet grains and, per series,
// whether the gripper row is the long edge.
TGrainFits GrainFitsOf(const std::array<TSheetGrain, 4>& grains, const std::array<bool, 4>& longEdge,
                       TJobGrain job);

// Sets CountA or CountB to 0 where the grain forbids it; blocks that keep
// both are not touched.
void ApplyGrain(TLayoutTable& table, const TGrainFits& fits);

} // namespace pel
