// The best-layout search on any block and piece size: every layout it
// returns passes the same checker as the unit tests (inside, apart by the
// gap, cuttable edge to edge, counted right), never falls below the grid,
// and keeps to its bound; a layout the grid alone equals is the grid alone.
// On small blocks the count is held against the search at every
// millimetre: a proven count equals it, any count stays within it.
//
// Input: five little-endian 16-bit fields, a, b, w, h, g, then one byte
// choosing the search limits (full, bounded only, a small budget, the
// table of counts only), one choosing the scale, and on small blocks one
// setting the budget (every exact search then goes by the job's steps, so
// searches run out of them and leave their finished columns behind):
//   0  large: blocks to beyond the largest sheets, pieces to 499 mm; full
//      searches that take a second under the sanitizers, so they run only
//      when replayed (the seeds and regression inputs) and are passed over
//      while fuzzing;
//   1  wide: each field spread over the whole 32-bit range (sizes and gaps
//      near the limit, where products pass 32 and 63 bits);
//   2  small: blocks to 104 mm, pieces to 31 mm;
//   3  a small job: four blocks of one piece searched largest first with
//      one job's steps and tables, each held also against its search alone.
#include "FuzzSupport.h"
#include "LayoutCheck.h"

#include "calc/best/BestLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace pel;
using fuzz::Check;

bool replaying = false;

int Field(const uint8_t* data, size_t size, size_t index)
{
    const size_t at = index * 2;
    if (at + 1 >= size)
        return 0;
    return data[at] | data[at + 1] << 8;
}

// The search at every millimetre is cheap up to this side.
constexpr int32_t kBruteSide = 48;

// brute: also against the search at every millimetre, where that is cheap.
void CheckLayoutOf(const TBestLayout& best, int32_t a, int32_t b, int32_t w, int32_t h, int32_t g, bool brute)
{
    const TBestLayout grid = BestGrid(a, b, w, h, g);
    const std::string what = " (" + std::to_string(a) + " x " + std::to_string(b) + ", pieces " +
                             std::to_string(w) + " x " + std::to_string(h) + ", gap " + std::to_string(g) +
                             ")";
    Check(best.count >= grid.count, "fewer pieces than the grid" + what);
    Check(best.count <= best.bound, "count above the bound" + what);
    Check(!best.proven || best.bound == best.count, "proven but the bound is higher" + what);
    if (best.count == grid.count)
        Check(best.regions.size() <= 1, "more than one grid where the grid alone is as good" + what);
    // Listing millions of pieces says nothing more than a few thousand do;
    // checking 200,000 takes a second under the sanitizers, so only a
    // replay goes that far.
    if (best.count <= (replaying ? 200'000 : 20'000)) {
        const std::string fault = test::CheckLayout(best, LayoutPieces(best));
        Check(fault.empty(), fault + what);
    }
    if (brute && w > 0 && h > 0 && a <= kBruteSide && b <= kBruteSide) {
        const int most = test::BruteBest(a, b, w, h, g);
        Check(best.count <= most, "more pieces than guillotine cuts allow" + what);
        Check(!best.proven || best.count == most, "proven but not the most" + what);
        Check(best.bound >= most, "a bound below the best" + what);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    replaying = fuzz::OnlyInputFiles(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int mode = size > 10 ? data[10] % 4 : 0;
    const int scale = size > 11 ? data[11] % 4 : 0;
    if (scale == 0 && !replaying)
        return -1; // not kept in the corpus either
    auto field = [&](size_t index, int32_t modulo) { return Field(data, size, index) % modulo; };
    int32_t a, b, w, h, g;
    if (scale == 1) {
        // Each field times 32769, up to 2147483647.
        auto wide = [&](size_t index) {
            return static_cast<int32_t>(int64_t{Field(data, size, index)} * 32769 % 2147483648);
        };
        a = wide(0), b = wide(1), w = wide(2), h = wide(3), g = wide(4);
    } else if (scale == 0) {
        // Blocks from a little below zero to beyond the largest sheets,
        // pieces from none to larger than most blocks, gaps to 40 mm.
        a = field(0, 2200) - 10, b = field(1, 2200) - 10, w = field(2, 500), h = field(3, 500),
        g = field(4, 41);
    } else {
        a = field(0, 110) - 5, b = field(1, 110) - 5, w = field(2, 32), h = field(3, 32), g = field(4, 6);
    }

    TBestSearchLimits limits;
    limits.exactSteps = 40'000'000; // a fraction of a second under the sanitizers
    // On small blocks a budget byte sets the steps: 500 to 128,000.
    const bool small = scale >= 2;
    const int64_t budget = 500 * (1 + (size > 12 ? data[12] : 39));
    if (mode == 1) {
        limits.exactSteps = 0; // the bounded search alone
    } else if (mode == 2) {
        limits.exactSteps = small ? budget : 20'000;
        if (small)
            limits.rasterSteps = 1; // every exact search on the steps
    } else if (mode == 3) {
        limits.rasterSteps = 0; // always the table of counts
        if (small && size > 12)
            limits.exactSteps = budget;
    }

    if (scale != 3) {
        CheckLayoutOf(FindBestLayout(a, b, w, h, g, limits), a, b, w, h, g, true);
        return 0;
    }
    // Blocks of one piece as a job has them: the largest first, the others
    // read its table, grow it, or search on what steps are left (with a
    // small budget, on the columns a stopped search finished).
    std::array<std::array<int32_t, 2>, 4> blocks = {
        {{a, b}, {a, b * 2 / 3}, {a * 2 / 3, b / 2}, {b / 3, a / 2}}};
    std::stable_sort(blocks.begin(), blocks.end(), [](const auto& l, const auto& r) {
        return int64_t{l[0]} * l[1] > int64_t{r[0]} * r[1];
    });
    TBestJob job;
    job.left = limits.exactSteps;
    for (const auto& block : blocks) {
        const TBestLayout shared = FindBestLayout(block[0], block[1], w, h, g, limits, &job);
        // The search alone is the oracle here (the single blocks meet the
        // search at every millimetre).
        CheckLayoutOf(shared, block[0], block[1], w, h, g, false);
        const TBestLayout alone = FindBestLayout(block[0], block[1], w, h, g, limits);
        if (shared.proven && alone.proven)
            Check(shared.count == alone.count, "the job's table and the block alone disagree");
    }
    return 0;
}
