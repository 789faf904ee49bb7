#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "calc/best/BestLayout.h"
#include "calc/grid/LayoutTable.h"
#include "calc/grid/NumberUp.h"

namespace pel::test {
namespace {

void ExpectSound(const TBestLayout& best, const std::string& what)
{
    EXPECT_EQ(CheckLayout(best, LayoutPieces(best)), "") << what;
    const TBestLayout grid =
        BestGrid(best.usableWidth, best.usableHeight, best.pieceWidth, best.pieceHeight, best.gap);
    EXPECT_GE(best.count, grid.count) << what;
    if (best.count == grid.count) {
        EXPECT_LE(best.regions.size(), 1u) << what << ": the grid alone is as good";
    }
}

struct KnownCase {
    const char* name;
    int a, b, w, h, g;
    int64_t count;
    int64_t grid;
    bool proven;
};

constexpr int kMax = 2147483647;

const KnownCase kKnown[] = {
    {"square pieces tile exactly", 100, 60, 20, 20, 0, 15, 15, true},
    {"one turned strip: 210 x 297 on the 4/6 full sheet", 1085, 765, 210, 297, 3, 11, 10, true},
    {"three levels of cuts", 17, 13, 2, 3, 0, 36, 32, true},
    {"one cut", 64, 45, 10, 14, 0, 19, 18, true},
    {"two cuts", 64, 45, 10, 14, 2, 14, 12, true},
    {"piece larger than the cut", 100, 100, 150, 50, 3, 0, 0, true},
    {"piece just fits turned", 100, 40, 40, 100, 3, 1, 1, true},
    {"zero-size block", 0, 0, 10, 10, 3, 0, 0, true},
    {"usable area of an empty settings file", -6, -6, 210, 297, 3, 0, 0, true},
    {"zero-width piece has no layout", 100, 100, 0, 10, 3, 0, 0, false},
    // Searches whose worst case looks large but that stop early in most
    // cells.
    {"13 x 17 on the B full sheet", 1079, 742, 13, 17, 3, 2510, 2484, true},
    {"13 x 17 on the 4/6 full sheet", 1085, 765, 13, 17, 3, 2610, 2592, true},
    {"20 x 30 on the 4/6 full sheet", 1085, 765, 20, 30, 3, 1097, 1081, true},
    // Sizes and gaps near the 32-bit limit: the bound and the pieces'
    // places pass it on the way.
    {"a gap of 1.5 billion beside the largest pieces", kMax, kMax, kMax, kMax, 1'500'000'000, 1, 1, true},
    {"1 mm pieces on the largest block", kMax, kMax, 1, 1, 0, int64_t{kMax} * kMax, int64_t{kMax} * kMax,
     true},
    {"small pieces 1.5 billion apart", kMax, kMax, 1, 2, 1'500'000'000, 4, 4, true},
};

TEST(BestLayout, KnownCases)
{
    for (const KnownCase& k : kKnown) {
        const TBestLayout best = FindBestLayout(k.a, k.b, k.w, k.h, k.g);
        EXPECT_EQ(best.count, k.count) << k.name;
        EXPECT_EQ(BestGrid(k.a, k.b, k.w, k.h, k.g).count, k.grid) << k.name;
        EXPECT_EQ(best.proven, k.proven) << k.name;
        if (k.proven) {
            EXPECT_EQ(best.bound, best.count) << k.name;
        }
        if (k.w > 0 && k.a < 200) {
            EXPECT_EQ(best.count, BruteBest(k.a, k.b, k.w, k.h, k.g)) << k.name;
        }
        if (best.count < 100'000)
            ExpectSound(best, k.name);
    }
}

TEST(BestLayout, ThreeLevelsBeatEveryTwoBlockLayout)
{
    const TBestLayout best = FindBestLayout(17, 13, 2, 3, 0);
    EXPECT_GT(best.count, BestTwoBlock(17, 13, 2, 3, 0).count);
    EXPECT_EQ(best.regions.size(), 3u);
}

TEST(BestLayout, OneTurnedStripIsTwoRegions)
{
    const TBestLayout best = FindBestLayout(1085, 765, 210, 297, 3);
    ASSERT_EQ(best.regions.size(), 2u);
    EXPECT_NE(best.regions[0].turned, best.regions[1].turned);
}

// Small rectangles against the search at every millimetre, with the exact
// search and with the bounded one alone.
TEST(BestLayout, MatchesBruteForceOnSmallRectangles)
{
    std::mt19937 random(13);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    TBestSearchLimits boundedOnly;
    boundedOnly.exactSteps = 0;
    for (int run = 0; run < 300; ++run) {
        const int a = in(1, 45), b = in(1, 45), w = in(1, 14), h = in(1, 14), g = in(0, 3);
        const std::string what = std::to_string(a) + "x" + std::to_string(b) + " pieces " +
                                 std::to_string(w) + "x" + std::to_string(h) + " gap " + std::to_string(g);
        const int brute = BruteBest(a, b, w, h, g);

        const TBestLayout exact = FindBestLayout(a, b, w, h, g);
        EXPECT_TRUE(exact.proven) << what;
        EXPECT_EQ(exact.count, brute) << what;
        ExpectSound(exact, what);
        const TBestLayout two = BestTwoBlock(a, b, w, h, g);
        ExpectSound(two, what + " two blocks");
        if (two.count == exact.count) {
            EXPECT_LE(exact.regions.size(), two.regions.size()) << what << ": fewer blocks first";
        }

        const TBestLayout bounded = FindBestLayout(a, b, w, h, g, boundedOnly);
        ExpectSound(bounded, what + " bounded");
        EXPECT_LE(bounded.count, brute) << what;
        EXPECT_GE(bounded.bound, brute) << what;
        if (bounded.proven) {
            EXPECT_EQ(bounded.count, brute) << what;
        }
        EXPECT_GE(bounded.count, two.count) << what;
    }
}

// The table of counts against the search at every millimetre: each
// rectangle alone, then all of them as the blocks of one job (largest
// first), which read the one table the largest built.
TEST(BestLayout, TableMatchesBruteForce)
{
    TBestSearchLimits tableOnly;
    tableOnly.rasterSteps = 0;
    struct Piece {
        int w, h, g;
    };
    // Rectangles where the quick searches stop one short of the bound, so
    // the table has to prove the count.
    const Piece pieces[] = {{2, 3, 0}, {3, 5, 1}, {4, 7, 2}, {6, 11, 3}, {7, 11, 3}};
    const int sides[][2] = {{89, 89}, {86, 86}, {77, 77}, {74, 74}, {71, 71}, {61, 43}, {33, 17}, {17, 33}};
    for (const Piece& p : pieces) {
        TBestJob job;
        for (const auto& side : sides) {
            const int a = side[0], b = side[1];
            const std::string what = std::to_string(a) + "x" + std::to_string(b) + " pieces " +
                                     std::to_string(p.w) + "x" + std::to_string(p.h) + " gap " +
                                     std::to_string(p.g);
            const int brute = BruteBest(a, b, p.w, p.h, p.g);
            const TBestLayout alone = FindBestLayout(a, b, p.w, p.h, p.g, tableOnly);
            const TBestLayout shared = FindBestLayout(a, b, p.w, p.h, p.g, tableOnly, &job);
            for (const TBestLayout& best : {alone, shared}) {
                EXPECT_TRUE(best.proven) << what;
                EXPECT_EQ(best.count, brute) << what;
                ExpectSound(best, what);
            }
            EXPECT_EQ(shared.regions.size(), alone.regions.size()) << what << ": fewest grids either way";
        }
    }
}

// The raster search a job keeps: later blocks read it or grow it by their
// own raster sizes, and every block still gets the count of the search at
// every millimetre, for fewer steps than searching each block alone.
TEST(BestLayout, SharedRasterTableMatchesBruteForce)
{
    TBestSearchLimits shared;
    shared.rasterSteps = 1; // no block is small enough to be searched alone
    struct Piece {
        int w, h, g;
    };
    const Piece pieces[] = {{6, 11, 2}, {7, 11, 3}, {9, 11, 1}, {8, 9, 0}};
    const int sides[][2] = {{89, 89}, {88, 83}, {86, 86}, {77, 77}, {74, 61}, {61, 74}, {61, 43}, {33, 17}};
    for (const Piece& p : pieces) {
        TBestJob job;
        int64_t stepsAlone = 0;
        for (const auto& side : sides) {
            const int a = side[0], b = side[1];
            const std::string what = std::to_string(a) + "x" + std::to_string(b) + " pieces " +
                                     std::to_string(p.w) + "x" + std::to_string(p.h) + " gap " +
                                     std::to_string(p.g);
            TBestJob own;
            const TBestLayout alone = FindBestLayout(a, b, p.w, p.h, p.g, shared, &own);
            stepsAlone += TBestJob{}.left - own.left;
            const TBestLayout best = FindBestLayout(a, b, p.w, p.h, p.g, shared, &job);
            EXPECT_TRUE(best.proven) << what;
            EXPECT_EQ(best.count, BruteBest(a, b, p.w, p.h, p.g)) << what;
            EXPECT_EQ(best.count, alone.count) << what;
            ExpectSound(best, what);
        }
        EXPECT_LT(TBestJob{}.left - job.left, stepsAlone) << p.w << "x" << p.h << ": the table is shared";
    }
}

// A job whose steps are spent proves no more than its small searches and
// never falls below the grid; with steps the same blocks are proven.
TEST(BestLayout, JobKeepsToItsSteps)
{
    const int blocks[][2] = {{1085, 765}, {782, 522}, {539, 371}, {388, 249}};
    TBestJob spent;
    spent.left = 0;
    TBestJob fresh;
    for (const auto& block : blocks) {
        const TBestLayout starved = FindBestLayout(block[0], block[1], 20, 21, 3, {}, &spent);
        const TBestLayout full = FindBestLayout(block[0], block[1], 20, 21, 3, {}, &fresh);
        const std::string what = std::to_string(block[0]) + "x" + std::to_string(block[1]);
        EXPECT_GE(starved.count, BestGrid(block[0], block[1], 20, 21, 3).count) << what;
        EXPECT_LE(starved.count, full.count) << what;
        EXPECT_TRUE(full.proven) << what;
        ExpectSound(starved, what);
    }
    EXPECT_FALSE(FindBestLayout(1085, 765, 20, 21, 3, {}, &spent).proven) << "the largest needs the table";
    EXPECT_LT(fresh.left, TBestJob{}.left);
}

// A search that runs out of steps keeps the columns it finished: the
// narrower blocks after it read exact counts there with no steps left,
// where the quick searches alone prove nothing.
TEST(BestLayout, StoppedSearchLeavesItsColumnsToTheNarrowerBlocks)
{
    TBestSearchLimits shared;
    shared.rasterSteps = 1; // every block on the job's steps
    TBestSearchLimits boundedOnly;
    boundedOnly.exactSteps = 0;
    TBestJob fresh;
    ASSERT_TRUE(FindBestLayout(120, 110, 6, 7, 3, shared, &fresh).proven);
    const int64_t needed = TBestJob{}.left - fresh.left;

    TBestJob job;
    job.left = needed - needed / 16; // started, since its worst case is near, but short
    EXPECT_FALSE(FindBestLayout(120, 110, 6, 7, 3, shared, &job).proven);
    EXPECT_EQ(job.left, 0) << "the search ran and spent the steps";
    int readFromColumns = 0;
    const int sides[][2] = {{100, 70}, {81, 64}, {60, 51}, {40, 33}};
    for (const auto& side : sides) {
        const int a = side[0], b = side[1];
        const std::string what = std::to_string(a) + "x" + std::to_string(b);
        const TBestLayout best = FindBestLayout(a, b, 6, 7, 3, shared, &job);
        EXPECT_EQ(best.count, BruteBest(a, b, 6, 7, 3)) << what;
        ExpectSound(best, what);
        readFromColumns += best.proven && !FindBestLayout(a, b, 6, 7, 3, boundedOnly).proven;
    }
    EXPECT_GE(readFromColumns, 2);
}

// Jobs of 20-29 mm pieces on sheets up to 2000 mm whose large blocks cannot
// all be searched within the job's steps: every block proven when searched
// alone is proven in the job too, searched largest first.
TEST(BestLayout, ABlockProvenAloneIsProvenInItsJob)
{
    // The sixteen usable rectangles of 2000 x 2000, 1500 x 2000, 1000 x 1500
    // and 700 x 1000 mm (full to eighth, trim marks 3, gripper 12 + 5),
    // largest first.
    const int blocks[16][2] = {{1994, 1977}, {1994, 1477}, {1994, 977}, {1494, 977}, {1494, 977}, {994, 977},
                               {994, 727},   {994, 727},   {994, 677},  {994, 477},  {744, 477},  {744, 477},
                               {694, 477},   {494, 352},   {494, 327},  {344, 227}};
    struct Job {
        int w, h, g;
    };
    // Before, a large block's search ran out of steps and left the smaller
    // ones none: 5, 8 and 7 of their blocks were proven alone but not here.
    const Job jobs[] = {{22, 26, 0}, {26, 20, 0}, {24, 20, 3}};
    for (const Job& j : jobs) {
        TBestJob job;
        int provenInJob = 0;
        for (const auto& block : blocks) {
            const std::string what = std::to_string(j.w) + "x" + std::to_string(j.h) + " gap " +
                                     std::to_string(j.g) + " on " + std::to_string(block[0]) + "x" +
                                     std::to_string(block[1]);
            const TBestLayout inJob = FindBestLayout(block[0], block[1], j.w, j.h, j.g, {}, &job);
            provenInJob += inJob.proven;
            if (inJob.proven)
                continue;
            EXPECT_FALSE(FindBestLayout(block[0], block[1], j.w, j.h, j.g).proven) << what;
        }
        EXPECT_GE(provenInJob, 13) << j.w << "x" << j.h;
    }
}

// The sixteen default blocks: the grid the best layout starts from is the
// number-up of the table, and the figures of the one-cut and two-cut
// versions hold.
TEST(BestLayout, NeverBelowTheNumberUpOfTheDefaultBlocks)
{
    const int usable[16][2] = {{1085, 765}, {782, 522}, {539, 371}, {388, 249}, {1079, 742}, {759, 519},
                               {536, 359},  {376, 248}, {933, 613}, {630, 446}, {463, 295},  {312, 211},
                               {874, 602},  {619, 417}, {434, 289}, {306, 197}};
    const int sizes[][2] = {{210, 297}, {148, 210}, {182, 257}, {100, 148}, {55, 91}};
    for (bool oneCut : {false, true})
        for (const auto& size : sizes) {
            TLayoutTable table;
            for (int block = 1; block <= kBlockCount; ++block) {
                table.Write(block, TCell::Usable1, usable[block - 1][0]);
                table.Write(block, TCell::Usable2, usable[block - 1][1]);
            }
            ComputeNumberUp(table, size[0], size[1], oneCut, 3);
            for (int block = 1; block <= kBlockCount; ++block) {
                const TBestLayout best = FindBestLayout(usable[block - 1][0], usable[block - 1][1], size[0],
                                                        size[1], oneCut ? 0 : 3);
                const std::string what =
                    "block " + std::to_string(block) + " size " + std::to_string(size[0]);
                EXPECT_TRUE(best.proven) << what;
                EXPECT_EQ(BestGrid(best.usableWidth, best.usableHeight, size[0], size[1], best.gap).count,
                          table.BlockNumberUp(block))
                    << what;
                ExpectSound(best, what);
            }
        }
}

// Tiny pieces on a big sheet with too few steps for the exact search: the
// bounded one answers, sound and at least the grid.
TEST(BestLayout, BigSheetTinyPiecesIsBoundedAndSound)
{
    TBestSearchLimits few;
    few.exactSteps = 1'000'000;
    const TBestLayout best = FindBestLayout(1994, 1994, 3, 5, 3, few);
    EXPECT_FALSE(best.proven);
    EXPECT_GT(best.count, BestTwoBlock(1994, 1994, 3, 5, 3).count);
    EXPECT_LE(best.count, best.bound);
    EXPECT_LT(best.bound, (1994 + 3) * (1994 + 3) / (6 * 8) + 1);
    ExpectSound(best, "big sheet");
}

TEST(BestLayout, PiecesFollowTheirRegions)
{
    TBestLayout layout;
    layout.pieceWidth = 10;
    layout.pieceHeight = 20;
    layout.gap = 3;
    layout.regions = {{5, 7, 2, 1, false}, {0, 40, 1, 2, true}};
    const std::vector<TMmRect> pieces = LayoutPieces(layout);
    const std::vector<std::vector<int>> expected = {
        {5, 7, 10, 20}, {18, 7, 10, 20}, {0, 40, 20, 10}, {0, 53, 20, 10}};
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ((std::vector<int>{pieces[i].x, pieces[i].y, pieces[i].width, pieces[i].height}),
                  expected[i]);
}

// The checker itself: each fault it exists for is caught.
TEST(LayoutCheck, CatchesEachFault)
{
    TBestLayout good;
    good.usableWidth = 50;
    good.usableHeight = 30;
    good.pieceWidth = 10;
    good.pieceHeight = 20;
    good.gap = 2;
    good.count = 4;
    good.bound = 4;
    good.regions = {{0, 0, 3, 1, false}, {36, 0, 1, 1, false}};
    ASSERT_EQ(CheckLayout(good, LayoutPieces(good)), "");

    struct Fault {
        const char* name;
        void (*spoil)(TBestLayout&, std::vector<TMmRect>&);
    };
    const Fault faults[] = {
        {"count", [](TBestLayout& l, std::vector<TMmRect>&) { l.count = 5; }},
        {"outside", [](TBestLayout& l, std::vector<TMmRect>& p) { l.regions[1].x = p[3].x = 41; }},
        {"overlap", [](TBestLayout& l, std::vector<TMmRect>& p) { l.regions[1].x = p[3].x = 30; }},
        {"gap", [](TBestLayout& l, std::vector<TMmRect>& p) { l.regions[1].x = p[3].x = 35; }},
        {"pieces not the regions'", [](TBestLayout&, std::vector<TMmRect>& p) { p[3].y = 1; }},
        {"above the bound", [](TBestLayout& l, std::vector<TMmRect>&) { l.bound = 3; }},
    };
    for (const Fault& f : faults) {
        TBestLayout layout = good;
        std::vector<TMmRect> pieces = LayoutPieces(layout);
        f.spoil(layout, pieces);
        EXPECT_NE(CheckLayout(layout, pieces), "") << f.name;
    }

    // A pinwheel of four pieces round a hole: no overlap, gaps kept, but no
    // straight cut separates anything.
    TBestLayout pinwheel;
    pinwheel.usableWidth = pinwheel.usableHeight = 30;
    pinwheel.pieceWidth = 20;
    pinwheel.pieceHeight = 10;
    pinwheel.count = pinwheel.bound = 4;
    pinwheel.regions = {{0, 0, 1, 1, false}, {20, 0, 1, 1, true}, {10, 20, 1, 1, false}, {0, 10, 1, 1, true}};
    EXPECT_NE(CheckLayout(pinwheel, LayoutPieces(pinwheel)), "");
}

} // namespace
} // namespace pel::test
