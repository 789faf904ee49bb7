// 打ち返し (work and turn): one plate set prints the fronts on one half of
// the sheet and the backs on the other; the sheet is turned over about the
// centre line that runs from the gripper edge to the tail, so the gripper
// edge stays and the side guide changes side. The layout must be its own
// mirror image about that line. One rule for the quote and the imposed
// sheet. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/best/BestLayout.h"
#include "calc/drawing/LayoutDrawing.h"

namespace pel {

struct TTurnLayout {
    bool allowed = false;
    std::string why; // in Japanese, when not allowed
    // The positions on the sheet, in the drawing's frame (from the usable
    // rectangle's corner): the fronts on the left half, then their mirror
    // images on the right half in the same order (backs[i] mirrors
    // fronts[i]: x' = usable width - x - piece width).
    std::vector<TDrawnPiece> fronts;
    std::vector<TDrawnPiece> backs;
    int64_t count = 0; // fronts + backs: the pieces a sheet gives after both passes
};

// The grid of a block: allowed when its count along the gripper edge (its
// columns) is even; the left half's columns mirrored.
TTurnLayout TurnOfGrid(const TLayoutDrawing& grid);
// Why a grid of that count and columns cannot be turned; nullptr when it can.
const char* GridTurnRefusal(int64_t numberUp, int32_t columns);

// The best layout of the left half of the usable rectangle (its width less
// the gap, halved, rounded down), mirrored: twice its count. half is that
// layout, as BestLayoutOfHalf gives it.
TTurnLayout TurnOfBest(const TLayoutDrawing& grid, const TBestLayout& half);
// Why the best layout of the half sheet cannot be turned; nullptr when it can.
const char* BestTurnRefusal(const TBestLayout& half);
// The rectangles of TurnOfBest (fronts, then backs) from the usable
// rectangle's corner, for a usable rectangle usableWidth across; none where
// TurnOfBest draws none.
std::vector<TMmRect> BestTurnPieces(int32_t usableWidth, const TBestLayout& half);

// The drawing of a turn layout: the grid's frame and strips with the
// fronts and the backs as its pieces (backs after fronts).
TLayoutDrawing TurnDrawing(const TLayoutDrawing& grid, const TTurnLayout& turn);

// Why a layout cannot be turned, in the system's words.
inline constexpr char kTurnOddColumns[] = "くわえ辺に沿う丁数が奇数のため打ち返しできません";
inline constexpr char kTurnNothingFits[] = "用紙の半分に1丁も取れないため打ち返しできません";

} // namespace pel
