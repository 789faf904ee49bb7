/*
 * Tests the guillotine cut planner by replaying each plan with ExpectReplayGivesPieces. The replay
 * keeps open parts by id and splits them cut by cut. It then demands that the leftovers hold every
 * piece exactly once and that all other waste touches none. Hand-counted grids pin the split and
 * trim counts and the order of the first cuts, and layouts that no straight cut separates must
 * throw. The TurnTest fixture fills a layout table before each work-and-turn check, and the
 * mirrored layouts must replay too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "calc/best/BestDrawing.h"
#include "calc/grid/NumberUp.h"
#include "calc/press/CutPlan.h"
#include "calc/press/WorkAndTurn.h"

namespace pel::test {
namespace {

bool Same(const TMmRect& l, const TMmRect& r)
{
    return l.x == r.x && l.y == r.y && l.width == r.width && l.height == r.height;
}

long CountOf(const std::vector<TMmRect>& rects, const TMmRect& r)
{
    return std::count_if(rects.begin(), rects.end(), [&](const TMmRect& x) { return Same(x, r); });
}

// Strict inequalities: rectangles that only share an edge, as a waste strip beside a piece does,
// do not overlap.
bool Overlap(const TMmRect& l, const TMmRect& r)
{
    return l.x < r.x + r.width && r.x < l.x + l.width && l.y < r.y + r.height && r.y < l.y + l.height;
}

// Makes the plan's cuts on the sheet as a cutter would, part by part, and
// checks that they leave every piece exactly and nothing else but waste.
void ExpectReplayGivesPieces(int32_t width, int32_t height, const std::vector<TMmRect>& pieces,
                             const TCutPlan& plan)
{
    // Part 0 is the whole sheet. Each cut names the part it splits and the ids of its two halves,
    // and a negative id sets that half aside for good.
    std::map<int, TMmRect> open{{0, {0, 0, width, height}}};
    std::vector<TMmRect> left;
    for (const TKnifeCut& cut : plan.cuts) {
        // A cut part is erased from the table, so a second cut on the same id, or a cut on an id
        // never made, fails here.
        ASSERT_EQ(open.count(cut.part), 1u) << "cut on a part that is not on the table";
        const TMmRect r = open[cut.part];
        open.erase(cut.part);
        ASSERT_TRUE(Same(cut.partRect, r));
        TMmRect low = r, high = r;
        if (cut.vertical) {
            // The cut must fall strictly inside the part so both halves have positive size. A part
            // at x 10, 84 wide, cut at 50 has distance 40, a low half 10..50 and a high half
            // 50..94.
            ASSERT_GT(cut.at, r.x);
            ASSERT_LT(cut.at, r.x + r.width);
            EXPECT_EQ(cut.distance, cut.at - r.x);
            low.width = cut.at - r.x;
            high.x = cut.at;
            high.width = r.x + r.width - cut.at;
        } else {
            ASSERT_GT(cut.at, r.y);
            ASSERT_LT(cut.at, r.y + r.height);
            EXPECT_EQ(cut.distance, cut.at - r.y);
            low.height = cut.at - r.y;
            high.y = cut.at;
            high.height = r.y + r.height - cut.at;
        }
        // The low half takes the id cut.low and the high half cut.high. An id already on the table
        // would mean two parts share it.
        for (auto [id, rect] : {std::pair{cut.low, low}, std::pair{cut.high, high}}) {
            if (id < 0) {
                left.push_back(rect);
            } else {
                ASSERT_EQ(open.count(id), 0u);
                open[id] = rect;
            }
        }
    }
    for (auto& [id, rect] : open)
        left.push_back(rect);
    for (const TMmRect& p : pieces)
        EXPECT_EQ(CountOf(left, p), 1) << "piece at " << p.x << "," << p.y;
    // A leftover that is not a piece is waste, and it must not cover any piece even in part.
    for (const TMmRect& rest : left) {
        if (CountOf(pieces, rest) == 1)
            continue;
        for (const TMmRect& p : pieces)
            EXPECT_FALSE(Overlap(rest, p))
                << "waste at " << rest.x << "," << rest.y << " holds part of a piece";
    }
    EXPECT_EQ(plan.pieces.size(), pieces.size());
    EXPECT_EQ(int64_t(plan.cuts.size()), plan.splits + plan.trims);
    // A cut is a turn exactly when its direction differs from the cut before it, so the first cut
    // never is.
    for (std::size_t i = 0; i < plan.cuts.size(); ++i)
        EXPECT_EQ(plan.cuts[i].turn, i > 0 && plan.cuts[i].vertical != plan.cuts[i - 1].vertical);
}

// Builds pieces row by row from (x0, y0), stepping w + gap across and h + gap up. With w 25 and
// gap 3, the columns start at x0, x0 + 28 and x0 + 56.
std::vector<TMmRect> Grid(int32_t x0, int32_t y0, int columns, int rows, int32_t w, int32_t h, int32_t gap)
{
    std::vector<TMmRect> pieces;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            pieces.push_back({x0 + column * (w + gap), y0 + row * (h + gap), w, h});
    return pieces;
}

TEST(CutPlanTest, GridCutsCountedByHand)
{
    struct Case {
        const char* name;
        int32_t sheetW, sheetH, x0, y0;
        int columns, rows;
        int32_t gap;
        int64_t splits, trims;
    };
    // In every case splits are pieces minus one (6 - 1 = 5, 40 - 1 = 39). With gap 3 the 3 x 2
    // grid from (10, 12) ends at 91 across and 75 up, short of every edge of 300 x 200, so it
    // needs four margin trims. The 75 x 60 sheet is exactly 3 * 25 by 2 * 30, so it needs none.
    const Case cases[] = {
        // Four margins, then 5 splits; two cuts take the gap strip at each.
        {"two cuts 3x2 with margins", 300, 200, 10, 12, 3, 2, 3, 5, 4 + 5},
        {"one cut 3x2 with margins", 300, 200, 10, 12, 3, 2, 0, 5, 4},
        // Pieces up to the sheet's edges need no margin cut.
        {"one cut filling the sheet", 75, 60, 0, 0, 3, 2, 0, 5, 0},
        {"a single piece in the middle", 100, 100, 10, 10, 1, 1, 0, 0, 4},
        {"a row of 40 labels", 1200, 100, 5, 5, 40, 1, 2, 39, 4 + 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TMmRect> pieces = Grid(c.x0, c.y0, c.columns, c.rows, 25, 30, c.gap);
        const TCutPlan plan = PlanCuts(c.sheetW, c.sheetH, pieces);
        EXPECT_EQ(plan.splits, c.splits);
        EXPECT_EQ(plan.trims, c.trims);
        ExpectReplayGivesPieces(c.sheetW, c.sheetH, pieces, plan);
    }
}

TEST(CutPlanTest, FirstCutsOfAGridInOrder)
{
    // 2 x 1 pieces 40 x 30, gap 4, margins 10 left and 5 below on 100 x 50.
    const TCutPlan plan = PlanCuts(100, 50, Grid(10, 5, 2, 1, 40, 30, 4));
    ASSERT_EQ(plan.cuts.size(), 6u);
    // Margin trims come first, at x 10 and 10 + 40 + 4 + 40 = 94, then at y 5 and 5 + 30 = 35.
    // Then comes the split at 10 + 40 = 50, and a trim at 54 takes off the 4 mm gap strip.
    const int32_t at[] = {10, 94, 5, 35, 50, 54};
    const bool vertical[] = {true, true, false, false, true, true};
    const bool trim[] = {true, true, true, true, false, true};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.cuts[i].at, at[i]);
        EXPECT_EQ(plan.cuts[i].vertical, vertical[i]);
        EXPECT_EQ(plan.cuts[i].trim, trim[i]);
    }
    EXPECT_EQ(plan.cuts[4].distance, 40); // from the trimmed part's left edge
}

TEST(CutPlanTest, PiecesNoStraightCutSeparatesAreRefused)
{
    // A pinwheel: four pieces around a hole.
    const std::vector<TMmRect> pinwheel = {
        {0, 0, 20, 10}, {20, 0, 10, 20}, {10, 20, 20, 10}, {0, 10, 10, 20}};
    // Every straight line crosses a piece. Vertical lines meet the bar along y 0..10 or the one
    // along y 20..30, and horizontal lines meet the bar along x 20..30 or the one along x 0..10,
    // so no first cut exists.
    EXPECT_THROW(PlanCuts(30, 30, pinwheel), std::invalid_argument);
    EXPECT_THROW(PlanCuts(30, 30, {{0, 0, 20, 20}, {10, 10, 20, 20}}), std::invalid_argument);
    // This piece reaches x 40, past the 30 mm sheet; an empty piece list, by contrast, is no error
    // and gives no cuts.
    EXPECT_THROW(PlanCuts(30, 30, {{20, 0, 20, 20}}), std::invalid_argument);
    EXPECT_TRUE(PlanCuts(30, 30, {}).cuts.empty());
}

// Series 1 as the options dialog's defaults leave it (788 x 1091, gripper
// 12 + 5 on the long edge), trim marks 3.
class TurnTest : public ::testing::Test {
protected:
    // Must run before Grid. It writes series 1 and the usable sizes of blocks 1 to 4, computes the
    // number-up for w x h, then blanks blocks 5 onward.
    void Calculate(int32_t w, int32_t h, bool oneCut)
    {
        settings_.oneCut = oneCut;
        settings_.series[0] = {"4/6", 788, 1091, 12, 5, true};
        const int32_t usable[4][2] = {{1085, 765}, {782, 522}, {539, 371}, {388, 249}};
        for (int block = 1; block <= kBlockCount; ++block) {
            table_.Write(block, TCell::Usable1, block <= 4 ? usable[block - 1][0] : 0);
            table_.Write(block, TCell::Usable2, block <= 4 ? usable[block - 1][1] : 0);
        }
        ComputeNumberUp(table_, w, h, oneCut, 3);
        for (int block = 5; block <= kBlockCount; ++block)
            table_.BlankBlock(block);
    }
    TLayoutDrawing Grid(int block) { return BuildLayoutDrawing(table_, block, settings_); }
    TLayoutTable table_;
    TLayoutSettings settings_;
};

void ExpectMirrored(const TLayoutDrawing& grid, const TTurnLayout& turn)
{
    ASSERT_EQ(turn.fronts.size(), turn.backs.size());
    EXPECT_EQ(int64_t(turn.fronts.size() * 2), turn.count);
    for (std::size_t i = 0; i < turn.fronts.size(); ++i) {
        const TMmRect& f = turn.fronts[i].rect;
        const TMmRect& b = turn.backs[i].rect;
        // Mirrored about the sheet's centre line: the usable rectangle sits
        // between equal side strips.
        EXPECT_EQ(grid.usable.x * 2 + grid.usable.width, grid.cutWidth);
        // Each back is its front reflected within the usable width. With width 1000, a front at x
        // 100 and 91 wide gives a back at x 809, at the same y.
        EXPECT_EQ(b.x, grid.usable.width - f.x - f.width);
        EXPECT_EQ(b.y, f.y);
        // With the gap cancelled from both sides, this asks the front's right edge to lie at or
        // before half the usable width, rounded down.
        EXPECT_LE(f.x + f.width + grid.gap, grid.usable.width / 2 + grid.gap); // fronts on the left half
    }
    const TLayoutDrawing d = TurnDrawing(grid, turn);
    for (std::size_t i = 0; i < d.pieces.size(); ++i)
        for (std::size_t j = i + 1; j < d.pieces.size(); ++j)
            ASSERT_FALSE(Overlap(d.pieces[i].rect, d.pieces[j].rect)) << i << " " << j;
    const std::vector<TMmRect> pieces = SheetPieces(d);
    ExpectReplayGivesPieces(d.cutWidth, d.cutHeight, pieces, PlanCutsOf(d));
}

TEST_F(TurnTest, GridWithEvenColumnsTurnsAndOddIsRefused)
{
    // On 1085 x 765 with two cuts: 100 x 70 lies in 10 columns, 200 x 100 in 5.
    Calculate(100, 70, false);
    const TLayoutDrawing even = Grid(1);
    ASSERT_EQ(even.columns % 2, 0);
    const TTurnLayout turn = TurnOfGrid(even);
    EXPECT_TRUE(turn.allowed);
    EXPECT_EQ(turn.count, even.numberUp);
    ExpectMirrored(even, turn);

    Calculate(200, 100, false);
    const TLayoutDrawing odd = Grid(1);
    ASSERT_EQ(odd.columns % 2, 1);
    // Five columns cannot be split into mirrored halves. The reason reaches the drawing as its
    // note, and no pieces are drawn.
    const TTurnLayout refused = TurnOfGrid(odd);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.why, kTurnOddColumns);
    EXPECT_EQ(TurnDrawing(odd, refused).note, kTurnOddColumns);
    EXPECT_TRUE(TurnDrawing(odd, refused).pieces.empty());
}

TEST_F(TurnTest, BestOfTheHalfSheetMirrored)
{
    for (bool oneCut : {false, true}) {
        SCOPED_TRACE(oneCut);
        Calculate(91, 55, oneCut);
        const TLayoutDrawing grid = Grid(2);
        const TBestLayout half = BestLayoutOfHalf(table_, grid, settings_);
        // This is half the usable width after one gap between the halves: a width of 765 and a gap
        // of 3 would give (765 - 3) / 2 = 381.
        EXPECT_EQ(half.usableWidth, (grid.usable.width - grid.gap) / 2);
        EXPECT_EQ(half.usableHeight, grid.usable.height);
        const TTurnLayout turn = TurnOfBest(grid, half);
        ASSERT_TRUE(turn.allowed);
        EXPECT_EQ(turn.count, 2 * half.count);
        // Never more than the whole sheet's best layout.
        EXPECT_LE(turn.count, BestLayoutOfBlock(table_, grid, settings_).count);
        ExpectMirrored(grid, turn);
    }
    // A piece wider than half the sheet fits the whole but not the half.
    Calculate(600, 600, false);
    const TLayoutDrawing grid = Grid(1);
    ASSERT_GT(grid.numberUp, 0);
    const TTurnLayout none = TurnOfBest(grid, BestLayoutOfHalf(table_, grid, settings_));
    EXPECT_FALSE(none.allowed);
    EXPECT_EQ(none.why, kTurnNothingFits);
}

TEST_F(TurnTest, BestLayoutsOfEveryBlockReplay)
{
    for (bool oneCut : {false, true}) {
        for (auto [w, h] : {std::pair{210, 297}, {91, 55}, {148, 100}, {63, 88}}) {
            Calculate(w, h, oneCut);
            for (int block = 1; block <= 4; ++block) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " block " + std::to_string(block));
                const TLayoutDrawing grid = Grid(block);
                const TLayoutDrawing best = BestDrawing(grid, BestLayoutOfBlock(table_, grid, settings_));
                const TCutPlan plan = PlanCutsOf(best);
                ExpectReplayGivesPieces(best.cutWidth, best.cutHeight, SheetPieces(best), plan);
                // Each split of two cuts takes the gap strip with it.
                if (!oneCut && !best.pieces.empty()) {
                    // n pieces need n - 1 splits, so at least n - 1 trims besides any margins.
                    EXPECT_GE(plan.trims, int64_t(best.pieces.size()) - 1);
                }
            }
        }
    }
}

} // namespace
} // namespace pel::test
