// How many finished pieces fit on each cut, in both orientations.
#pragma once

#include <cstdint>

#include "calc/grid/LayoutTable.h"

namespace pel {

// Writes PieceWidth, PieceHeight, the four fits and CountA/CountB of blocks
// 1..16, reading Usable1/Usable2 back from the table. The gap between pieces
// is 0 for one cut and t otherwise. A zero divisor raises EDivByZero before
// dividing, leaving the table as far as it got.
void ComputeNumberUp(TLayoutTable& table, int32_t w, int32_t h, bool oneCut, int32_t t);

} // namespace pel
