/*
 * Reads each series' sheet sides and gripper margins, then writes the two usable dimensions of
 * every cut into blocks 1..16. CutSides halves the sheet into the cut's plain and gripper sides.
 * The gripper side loses the front and back margins, and both sides lose a trim-mark strip at each
 * end. The gripper edge decides which result lands in Usable1 and which in Usable2.
 */
#include "calc/grid/UsableArea.h"

#include <string>

#include "calc/grid/Arith.h"

namespace pel {

TUsableAreaSettings ReadUsableAreaSettings(TSettingsFile& settings)
{
    TUsableAreaSettings result;
    for (int series = 1; series <= 4; ++series) {
        const std::string key = std::to_string(series);
        auto& s = result.series[series - 1];
        s.shortSide = settings.ReadNumber("Ssize", key, 0);
        s.longSide = settings.ReadNumber("Lsize", key, 0);
        s.front = settings.ReadNumber("KuwaeF", key, 0);
        s.back = settings.ReadNumber("KuwaeB", key, 0);
        // With KuwaeHen missing, the default 1 puts the gripper on the long edge.
        s.edge = settings.ReadNumber("KuwaeHen", key, 1);
    }
    return result;
}

TCutSides CutSides(int32_t shortSide, int32_t longSide, int cut)
{
    // Each smaller cut halves the previous cut's longer side, so the plain and gripper roles swap
    // at every step. Any cut outside 1..3 is treated as the eighth.
    switch (cut) {
    case 1:
        return {longSide, shortSide};
    case 2:
        return {shortSide, longSide / 2};
    case 3:
        return {longSide / 2, shortSide / 2};
    default:
        return {shortSide / 2, longSide / 4};
    }
}

void ComputeUsableArea(TLayoutTable& table, TSettingsFile& settings, int32_t t)
{
    ComputeUsableArea(table, ReadUsableAreaSettings(settings), t);
}

void ComputeUsableArea(TLayoutTable& table, const TUsableAreaSettings& settings, int32_t t)
{
    // The trim-mark width is doubled because a strip is taken off at both ends of each side.
    const int32_t strips = Mul32(2, t); // one trim-mark strip at each end
    for (int series = 1; series <= 4; ++series) {
        const auto& sheet = settings.series[series - 1];
        const int32_t k = Add32(sheet.front, sheet.back);
        const bool longEdge = GripperOnLongEdge(sheet.edge);
        for (int cut = 1; cut <= 4; ++cut) {
            const TCutSides sides = CutSides(sheet.shortSide, sheet.longSide, cut);
            const int32_t a = Sub32(sides.plain, strips);
            // For example, a gripper side of 636 with front 10, back 5 and t = 3 gives 636 - 15 -
            // 6 = 615.
            const int32_t b = Sub32(Sub32(sides.gripper, k), strips);
            const int block = BlockOf(series, cut);
            // On a long-edge gripper, Usable1 takes the plain side and Usable2 the gripper side;
            // otherwise the two are swapped. The number-up's orientations follow this choice.
            table.Write(block, TCell::Usable1, longEdge ? a : b);
            table.Write(block, TCell::Usable2, longEdge ? b : a);
        }
    }
}

} // namespace pel
