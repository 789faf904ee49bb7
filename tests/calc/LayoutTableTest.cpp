/*
 * Checks TLayoutTable, the grid of blocks 1 to 16 with one numeric cell per TCell, which the
 * calculation writes and the drawing reads. A cell shows the marker "-" until written, and Syokika
 * and BlankBlock restore that marker. A block is empty only while CountB holds the marker.
 * ReadNumber, BlockNumberUp and NumberUpText turn cell text into numbers and throw EConvertError
 * on the marker. A SetObserver callback sees each cell write, each cell BlankBlock clears, and one
 * block-0 call for a reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/Errors.h"
#include "calc/grid/LayoutTable.h"
#include "calc/grid/Selection.h"

namespace pel {
namespace {

// The order matters: the observer test expects BlankBlock to report cells in this order.
constexpr TCell kAllCells[kCellCount] = {TCell::Usable1, TCell::Usable2, TCell::PieceWidth,  TCell::FitW1,
                                         TCell::FitW2,   TCell::CountA,  TCell::PieceHeight, TCell::FitH1,
                                         TCell::FitH2,   TCell::CountB};

// Each cell gets a distinct value, block x 100 + index. For example, block 3's FitH1, index 7,
// holds 307.
void FillAll(TLayoutTable& table)
{
    for (int block = 1; block <= kBlockCount; ++block)
        for (int c = 0; c < kCellCount; ++c)
            table.Write(block, kAllCells[c], block * 100 + c);
}

void ExpectBlockEmpty(const TLayoutTable& table, int block)
{
    for (TCell cell : kAllCells)
        EXPECT_EQ(table.Text(block, cell), "-") << "block " << block << " " << CellName(cell);
    EXPECT_TRUE(table.IsEmpty(block));
}

TEST(LayoutTable, StartsEmptyWithCaptionsAndResetRestoresThat)
{
    TLayoutTable table;
    for (int block = 1; block <= kBlockCount; ++block)
        ExpectBlockEmpty(table, block);

    FillAll(table);
    EXPECT_FALSE(table.IsEmpty(3));
    // Running Syokika twice also checks a reset of a table that is already reset.
    for (int round = 0; round < 2; ++round) {
        table.Syokika();
        EXPECT_EQ(table.Title(), "Detalils");
        for (int block = 1; block <= kBlockCount; ++block) {
            ExpectBlockEmpty(table, block);
            EXPECT_EQ(table.UnitCaption(block), "丁");
            EXPECT_EQ(table.ArrowCaption(block, 0), "⇒");
            EXPECT_EQ(table.ArrowCaption(block, 1), "⇒");
        }
    }
}

// Zero and negative numbers are values, not the marker, so the blocks holding them are not empty.
// INT32_MIN keeps its full text.
TEST(LayoutTable, NegativeValuesKeepTheirTextAndAreNotEmpty)
{
    TLayoutTable table;
    table.Write(1, TCell::Usable1, -6);
    table.Write(1, TCell::CountB, INT32_MIN);
    table.Write(2, TCell::CountB, 0);
    EXPECT_EQ(table.Text(1, TCell::Usable1), "-6");
    EXPECT_EQ(table.ReadNumber(1, TCell::Usable1), -6);
    EXPECT_EQ(table.Text(1, TCell::CountB), "-2147483648");
    EXPECT_FALSE(table.IsEmpty(1));
    EXPECT_FALSE(table.IsEmpty(2));
}

TEST(LayoutTable, EmptinessIsDecidedByCountBAlone)
{
    TLayoutTable table;
    table.Write(5, TCell::CountA, 4);
    EXPECT_TRUE(table.IsEmpty(5));
    table.Write(5, TCell::CountB, 4);
    EXPECT_FALSE(table.IsEmpty(5));
}

// Block 7 was never written, so every reader that needs a number throws on the marker.
TEST(LayoutTable, ReadingTheMarkerAsANumberIsAConversionError)
{
    TLayoutTable table;
    try {
        table.ReadNumber(7, TCell::CountA);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'-' は整数ではありません");
    }
    EXPECT_THROW(table.BlockNumberUp(7), EConvertError);
    EXPECT_THROW(NumberUpText(table, 7), EConvertError);
}

TEST(LayoutTable, BlankBlockEmptiesExactlyThatBlock)
{
    TLayoutTable table;
    FillAll(table);
    table.BlankBlock(7);
    ExpectBlockEmpty(table, 7);
    EXPECT_EQ(table.UnitCaption(7), "丁");
    EXPECT_EQ(table.ArrowCaption(7, 1), "⇒");
    for (int block = 1; block <= kBlockCount; ++block) {
        if (block == 7)
            continue;
        for (int c = 0; c < kCellCount; ++c)
            EXPECT_EQ(table.ReadNumber(block, kAllCells[c]), block * 100 + c);
    }
}

// A tie or a larger CountB gives CountB. With -3 and -5, CountA is the larger, so the result is
// -3.
TEST(LayoutTable, NumberUpTakesCountBUnlessCountAIsLarger)
{
    struct Case {
        int32_t countA, countB, expected;
    };
    const Case cases[] = {{9, 10, 10}, {4, 3, 4}, {2, 2, 2}, {0, 0, 0}, {-3, -5, -3}};
    for (const auto& c : cases) {
        TLayoutTable table;
        table.Write(1, TCell::CountA, c.countA);
        table.Write(1, TCell::CountB, c.countB);
        EXPECT_EQ(table.BlockNumberUp(1), c.expected) << c.countA << "/" << c.countB;
        EXPECT_EQ(NumberUpText(table, 1), std::to_string(c.expected));
    }
}

TEST(LayoutTable, ObserverSeesEveryWriteAndTheReset)
{
    TLayoutTable table;
    std::vector<std::pair<int, TCell>> seen;
    table.SetObserver([&](int block, TCell cell) { seen.emplace_back(block, cell); });

    table.Write(3, TCell::FitH2, 1);
    table.BlankBlock(9);
    table.Syokika();

    // One call for the write, one per cell from BlankBlock, and a single call from Syokika, which
    // does not report cells one by one.
    ASSERT_EQ(seen.size(), 1u + kCellCount + 1u);
    EXPECT_EQ(seen[0], std::make_pair(3, TCell::FitH2));
    for (int c = 0; c < kCellCount; ++c)
        EXPECT_EQ(seen[1 + c], std::make_pair(9, kAllCells[c]));
    EXPECT_EQ(seen.back().first, 0);
}

// Both writing and reading refuse blocks 0 and 17 with std::out_of_range.
TEST(LayoutTable, BlockNumbersOutsideOneToSixteenAreRefused)
{
    TLayoutTable table;
    EXPECT_THROW(table.Write(0, TCell::Usable1, 1), std::out_of_range);
    EXPECT_THROW(table.Text(17, TCell::Usable1), std::out_of_range);
}

} // namespace
} // namespace pel
