#include <gtest/gtest.h>

#include <algorithm>

#include "LayoutCheck.h"
#include "calc/best/BestDrawing.h"
#include "calc/grid/NumberUp.h"

namespace pel::test {
namespace {

// Series 1 as the options dialog's defaults leave it (4/6, 788 x 1091,
// gripper 12 + 5 on the long edge), trim marks 3: block 1 is 1085 x 765.
class BestDrawingTest : public ::testing::Test {
protected:
    // With the gripper on the short edge the usable area swaps its cells.
    void Calculate(int32_t w, int32_t h, bool oneCut, bool longEdge = true)
    {
        settings_.oneCut = oneCut;
        settings_.series[0] = {"4/6", 788, 1091, 12, 5, longEdge};
        const int32_t usable[4][2] = {{1085, 765}, {782, 522}, {539, 371}, {388, 249}};
        for (int block = 1; block <= kBlockCount; ++block) {
            const int32_t across = block <= 4 ? usable[block - 1][0] : 0;
            const int32_t up = block <= 4 ? usable[block - 1][1] : 0;
            table_.Write(block, TCell::Usable1, longEdge ? across : up);
            table_.Write(block, TCell::Usable2, longEdge ? up : across);
        }
        ComputeNumberUp(table_, w, h, oneCut, 3);
        for (int block = 5; block <= kBlockCount; ++block)
            table_.BlankBlock(block);
    }
    TLayoutDrawing Best(int block)
    {
        const TLayoutDrawing grid = BuildLayoutDrawing(table_, block, settings_);
        return BestDrawing(grid, BestLayoutOfBlock(table_, grid, settings_));
    }
    TLayoutTable table_;
    TLayoutSettings settings_;
};

TEST_F(BestDrawingTest, OneTurnedStripOnTheFullSheet)
{
    Calculate(210, 297, false);
    const TLayoutDrawing d = Best(1);
    ASSERT_EQ(d.pieces.size(), 11u);
    EXPECT_EQ(d.numberUp, 11);
    // The grid lays the width across; the six turned pieces get the second colour.
    EXPECT_EQ(std::count_if(d.pieces.begin(), d.pieces.end(), [](const TDrawnPiece& p) { return p.turned; }),
              6);
    for (const TDrawnPiece& p : d.pieces)
        EXPECT_EQ(p.turned, p.rect.width == 297);
    EXPECT_EQ(d.pieceArea, PercentText(11 * 210 * 297, 1091 * 788));
    const std::vector<std::string> expected = {
        "断裁 1091 × 788 mm", "有効 1085 × 765 mm", "最適 11丁 (標準 10丁)",
        "最大と証明済み",     "ブロック 2",         "取り率 " + d.pieceArea + "%"};
    EXPECT_EQ(d.figures, expected);
    EXPECT_EQ(d.note, "");

    // The drawn pieces are exactly the layout's.
    const TBestLayout best = BestLayoutOfBlock(table_, BuildLayoutDrawing(table_, 1, settings_), settings_);
    std::vector<TMmRect> drawn;
    for (const TDrawnPiece& p : d.pieces)
        drawn.push_back(p.rect);
    EXPECT_EQ(CheckLayout(best, drawn), "");
}

// The grain rule leaves one orientation: no piece may be turned against
// it, so the best layout is that orientation's grid.
TEST_F(BestDrawingTest, GrainKeepsEveryPieceOneWay)
{
    struct Case {
        TCell dropped;
        bool longEdge;
        int64_t count;
        bool turned;
    };
    const Case cases[] = {
        {TCell::CountA, true, 10, false}, // CountB lays the width along Usable1, across
        {TCell::CountB, true, 9, true},
        {TCell::CountA, false, 9, true}, // Usable1 runs up: CountB lays the width up
        {TCell::CountB, false, 10, false},
    };
    for (const Case& c : cases) {
        Calculate(210, 297, false, c.longEdge);
        table_.Write(1, c.dropped, 0);
        const TBestLayout best =
            BestLayoutOfBlock(table_, BuildLayoutDrawing(table_, 1, settings_), settings_);
        EXPECT_EQ(best.count, c.count) << c.longEdge;
        EXPECT_TRUE(best.proven);
        ASSERT_EQ(best.regions.size(), 1u);
        EXPECT_EQ(best.regions[0].turned, c.turned) << c.longEdge;
        EXPECT_EQ(CheckLayout(best, LayoutPieces(best)), "");
    }
}

TEST_F(BestDrawingTest, EmptyBlockKeepsItsNote)
{
    Calculate(210, 297, false);
    const TLayoutDrawing grid = BuildLayoutDrawing(table_, 5, settings_);
    const TBestLayout best = BestLayoutOfBlock(table_, grid, settings_);
    EXPECT_EQ(best.count, 0);
    EXPECT_TRUE(best.regions.empty());
    const TLayoutDrawing d = BestDrawing(grid, best);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_EQ(d.note, grid.note);
    EXPECT_FALSE(d.note.empty());
}

TEST_F(BestDrawingTest, TooManyPiecesToDrawStillCounted)
{
    Calculate(2, 3, true);
    const TLayoutDrawing d = Best(1);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_EQ(d.note, "丁数が多すぎて図に描けません");
    EXPECT_GT(d.numberUp, kMostDrawnPieces);
    EXPECT_EQ(d.figures[2].rfind("最適 " + std::to_string(d.numberUp) + "丁", 0), 0u);
}

} // namespace
} // namespace pel::test
