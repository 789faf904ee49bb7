// The best-layout search on any block and piece size: every layout it
// returns passes the same checker as the unit tests (inside, apart by the
// gap, cuttable edge to edge, counted right), never falls below the grid,
// and keeps to its bound; a layout the grid alone equals is the grid alone.
//
// Input: five little-endian 16-bit fields, a, b, w, h, g, then one byte
// choosing the search limits and one choosing the scale: everyday sizes,
// or the fields spread over the whole 32-bit range (sizes and gaps near
// the limit, where products pass 32 and 63 bits).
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
    const int mode = size > 10 ? data[10] % 4 : 0;
    const bool wide = size > 11 && data[11] % 2 == 1;
    // Everyday: blocks from a little below zero to beyond the largest
    // sheets, pieces from none to larger than most blocks, gaps to 40 mm.
    // Wide: each field times 32769, up to 2147483647.
    auto field = [&](size_t index, int32_t everyday) {
        const int32_t f = Field(data, size, index);
        return wide ? static_cast<int32_t>(int64_t{f} * 32769 % 2147483648) : f % everyday;
    };
    const int32_t a = wide ? field(0, 0) : field(0, 2200) - 10;
    const int32_t b = wide ? field(1, 0) : field(1, 2200) - 10;
    const int32_t w = field(2, 500);
    const int32_t h = field(3, 500);
    const int32_t g = field(4, 41);

    TBestSearchLimits limits;
    limits.exactSteps = 40'000'000; // a fraction of a second under the sanitizers
    if (mode == 1) {
        limits.exactSteps = 0; // the bounded search alone
    } else if (mode == 2) {
        limits.exactSteps = 20'000;
    } else if (mode == 3) {
        limits.rasterSteps = 0; // always the table of counts
    }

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
