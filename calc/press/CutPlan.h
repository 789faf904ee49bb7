// The knife cuts that separate a printed sheet into its pieces, in the
// order a cutter makes them: the quote counts them and the imposed sheet's
// cutting order lists them, so both speak of the same cuts. Pieces are
// rectangles in the cut sheet's frame (mm, x across, y up from the gripper
// edge); they must be separable by straight edge-to-edge cuts, as every
// grid and best layout is. Qt-free.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/drawing/LayoutDrawing.h"

namespace pel {

struct TKnifeCut {
    int part = 0;          // the part of the stack cut: 0 is the whole printed sheet
    TMmRect partRect;      // that part, in the cut sheet's frame
    bool vertical = false; // the knife runs up the sheet: a cut at x; else across it, at y
    int32_t at = 0;        // the cut line in the cut sheet's frame
    // The distance from the part's left edge (vertical) or its gripper-side
    // (bottom) edge, as the cutter sets the back gauge.
    int32_t distance = 0;
    bool turn = false; // the stack is turned a quarter before this cut (the knife changed direction)
    bool trim = false; // waste cut off (a margin, a leftover, a gap strip), not a split between pieces
    // The parts on either side that go on being cut (-1: waste, nothing more
    // to cut, or a finished piece): low is left of or below the line.
    int low = -1;
    int high = -1;
};

struct TCutPlan {
    std::vector<TKnifeCut> cuts;
    int64_t splits = 0; // cuts between pieces
    int64_t trims = 0;  // cuts that take off waste
    // Every piece as the plan leaves it, for a check that it reproduces them.
    std::vector<TMmRect> pieces;
};

// The cuts of a sheet width x height holding pieces (no two overlapping).
// Each part's waste is trimmed first, then it is split at the lowest line
// that crosses no piece, across-the-sheet lines (cuts at x) before the
// others, and the low side is finished before the high side. A layout with
// a gap between pieces takes two cuts at each split (the second a trim of
// the gap strip); without one, a single cut. Pieces no straight cut can
// separate raise std::invalid_argument.
TCutPlan PlanCuts(int32_t width, int32_t height, const std::vector<TMmRect>& pieces);

// How many cuts PlanCuts makes, without listing them.
int64_t CutCount(int32_t width, int32_t height, std::vector<TMmRect> pieces);

// The pieces of a drawing in the cut sheet's frame (the drawing keeps them
// from the usable rectangle's corner).
std::vector<TMmRect> SheetPieces(const TLayoutDrawing& d);

// The plan of a drawing: its pieces on its cut sheet.
TCutPlan PlanCutsOf(const TLayoutDrawing& d);

// How many cuts PlanCutsOf makes of a grid's drawing (turned: of its
// 打ち返し drawing, the left half's columns mirrored onto the right), counted
// without drawing or planning: each margin the pieces do not reach is
// trimmed, then columns x rows - 1 splits, each with a second cut where its
// gap is above 0. 0 where the drawing holds no pieces or an odd count of
// columns is turned.
int64_t GridCutCount(const TGridGeometry& g, bool turned);

} // namespace pel
