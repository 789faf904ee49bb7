// The usable rectangles of the sixteen blocks for the best-layout figures:
// the sheet less two trim-mark strips each way and the gripper margins
// across the gripper side, as the Calculate command takes them off.
#pragma once

#include <array>
#include <cstdint>

#include "calc/grid/UsableArea.h"

namespace pel::bench {

struct Usable {
    int32_t a; // across the plain side
    int32_t b; // up the gripper side
};

struct Sheet {
    int32_t shortSide;
    int32_t longSide;
};

// Full, half, quarter and eighth of each series; trim marks t, gripper
// margin k (front and back together).
inline std::array<Usable, 16> UsableBlocks(const std::array<Sheet, 4>& sheets, int32_t t = 3, int32_t k = 17)
{
    std::array<Usable, 16> blocks{};
    for (int s = 0; s < 4; ++s) {
        for (int c = 0; c < 4; ++c) {
            const TCutSides sides = CutSides(sheets[s].shortSide, sheets[s].longSide, c + 1);
            blocks[s * 4 + c] = {sides.plain - 2 * t, sides.gripper - k - 2 * t};
        }
    }
    return blocks;
}

// The options dialog's default sheets: 4/6, B, 菊, A.
inline std::array<Usable, 16> DefaultBlocks()
{
    return UsableBlocks({{{788, 1091}, {765, 1085}, {636, 939}, {625, 880}}});
}

} // namespace pel::bench
