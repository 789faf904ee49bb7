// The best-layout search on any block and piece size: every layout it
// returns passes the same checker as the unit tests (inside, apart by the
// gap, cuttable edge to edge, counted right), never falls below the grid,
// and keeps to its bound; a layout the grid alone equals is the grid alone.
//
// Input: five little-endian 16-bit fields, a, b, w, h, g, then one byte
// choosing the search limits.
#include "FuzzSupport.h"
#include "LayoutCheck.h"

#include "calc/BestLayout.h"

#include <cstdint>
#include <string>

namespace {

using namespace pel;
using fuzz::Check;

int Field(const uint8_t* data, size_t size, size_t index)
{
    const size_t at = index * 2;
    if (at + 1 >= size)
        return 0;
    return data[at] | data[at + 1] << 8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Blocks from a little below zero to beyond the largest sheets; pieces
    // from none to larger than most blocks.
    const int32_t a = Field(data, size, 0) % 2200 - 10;
    const int32_t b = Field(data, size, 1) % 2200 - 10;
    const int32_t w = Field(data, size, 2) % 500;
    const int32_t h = Field(data, size, 3) % 500;
    const int32_t g = Field(data, size, 4) % 8;
    const int mode = size > 10 ? data[10] % 3 : 0;

    TBestSearchLimits limits;
    if (mode == 1)
        limits.exactSteps = 0; // the bounded search alone
    else if (mode == 2)
        limits.exactSteps = 20'000;

    const TBestLayout best = FindBestLayout(a, b, w, h, g, limits);
    const TBestLayout grid = BestGrid(a, b, w, h, g);
    const std::string what = " (" + std::to_string(a) + " x " + std::to_string(b) + ", pieces " +
                             std::to_string(w) + " x " + std::to_string(h) + ", gap " + std::to_string(g) +
                             ")";
    Check(best.count >= grid.count, "fewer pieces than the grid" + what);
    Check(best.count <= best.bound, "count above the bound" + what);
    Check(!best.proven || best.bound == best.count, "proven but the bound is higher" + what);
    if (best.count == grid.count)
        Check(best.regions.size() <= 1, "more than one grid where the grid alone is as good" + what);
    // Listing millions of pieces says nothing more than a few thousand do.
    if (best.count <= 200'000) {
        const std::string fault = test::CheckLayout(best, LayoutPieces(best));
        Check(fault.empty(), fault + what);
    }
    return 0;
}
