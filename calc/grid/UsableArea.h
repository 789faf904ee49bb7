// Usable dimensions of every cut: the sheet less the gripper margins and
// the trim-mark strips.
#pragma once

#include <array>
#include <cstdint>

#include "calc/grid/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

// The keys the usable area reads for series 1..4, with this stage's own
// defaults.
struct TUsableAreaSettings {
    struct Series {
        int32_t shortSide = 0; // Ssize
        int32_t longSide = 0;  // Lsize
        int32_t front = 0;     // KuwaeF
        int32_t back = 0;      // KuwaeB
        int32_t edge = 1;      // KuwaeHen
    };
    std::array<Series, 4> series;
};

TUsableAreaSettings ReadUsableAreaSettings(TSettingsFile& settings);

// The gripper row's KuwaeHen: only exactly 1 puts the gripper on the long
// edge; any other value is the short one.
constexpr bool GripperOnLongEdge(int32_t kuwaeHen)
{
    return kuwaeHen == 1;
}

// The plain side P and the gripper side G of cut 1..4 (full, half, quarter,
// eighth) of a sheet S x L: L, S, L div 2, S div 2 across and S, L div 2,
// S div 2, L div 4 up. L div 4 comes straight from L, not from halving
// L div 2 again.
struct TCutSides {
    int32_t plain = 0;
    int32_t gripper = 0;
};
TCutSides CutSides(int32_t shortSide, int32_t longSide, int cut);

// The same from settings already read.
void ComputeUsableArea(TLayoutTable& table, const TUsableAreaSettings& settings, int32_t t);

// Writes Usable1 and Usable2 of blocks 1..16 from the sheet sizes and
// gripper rows of the opened settings file, with trim-mark width t. Raises
// nothing of its own: missing settings take their defaults.
void ComputeUsableArea(TLayoutTable& table, TSettingsFile& settings, int32_t t);

} // namespace pel
