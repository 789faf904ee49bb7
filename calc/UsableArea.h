// Usable dimensions of every cut: the sheet less the gripper margins and
// the trim-mark strips.
#pragma once

#include <cstdint>

#include "calc/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

// Writes Usable1 and Usable2 of blocks 1..16 from the sheet sizes and
// gripper rows of the opened settings file, with trim-mark width t. Raises
// nothing of its own: missing settings take their defaults.
void ComputeUsableArea(TLayoutTable& table, TSettingsFile& settings, int32_t t);

} // namespace pel
