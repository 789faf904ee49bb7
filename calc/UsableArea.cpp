#include "calc/UsableArea.h"

#include <string>

#include "calc/Arith.h"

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
        s.edge = settings.ReadNumber("KuwaeHen", key, 1);
    }
    return result;
}

void ComputeUsableArea(TLayoutTable& table, TSettingsFile& settings, int32_t t)
{
    ComputeUsableArea(table, ReadUsableAreaSettings(settings), t);
}

void ComputeUsableArea(TLayoutTable& table, const TUsableAreaSettings& settings, int32_t t)
{
    const int32_t strips = Mul32(2, t); // one trim-mark strip at each end
    for (int series = 1; series <= 4; ++series) {
        const auto& sheet = settings.series[series - 1];
        const int32_t s = sheet.shortSide;
        const int32_t l = sheet.longSide;
        const int32_t k = Add32(sheet.front, sheet.back);
        // Only exactly 1 means the long edge; any other value is the short one.
        const bool longEdge = sheet.edge == 1;

        // Plain side P and gripper side G of full, half, quarter, eighth.
        // L div 4 comes straight from L, not from halving L div 2 again.
        const int32_t plain[4] = {l, s, l / 2, s / 2};
        const int32_t gripper[4] = {s, l / 2, s / 2, l / 4};
        for (int cut = 1; cut <= 4; ++cut) {
            const int32_t a = Sub32(plain[cut - 1], strips);
            const int32_t b = Sub32(Sub32(gripper[cut - 1], k), strips);
            const int block = BlockOf(series, cut);
            table.Write(block, TCell::Usable1, longEdge ? a : b);
            table.Write(block, TCell::Usable2, longEdge ? b : a);
        }
    }
}

} // namespace pel
