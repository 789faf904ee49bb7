/*
 * Checks ComputeNumberUp, which writes the piece size into every block of a TLayoutTable and then
 * works out, from each block's two usable sides, how many pieces fit each way and the two
 * resulting counts. In two-cut mode a fit is (u + t) div (w + t); in one-cut mode it is u div w,
 * using C++ truncating division. CountA is FitW2 x FitH1, CountB is FitW1 x FitH2, and
 * BlockNumberUp is the larger of the two. The tests pin the order of writes by looking at which
 * cells are already filled when a zero divisor throws part way through, and they pin 32-bit
 * wraparound on extreme inputs.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "calc/grid/NumberUp.h"

namespace pel {
namespace {

// Usable1 and Usable2 of blocks 1 to 16, four blocks per row; WorkedUsableTable writes them into a
// fresh table.
const int32_t kUsable[16][2] = {
    {1085, 765}, {782, 522}, {539, 371}, {388, 249}, {1079, 742}, {759, 519}, {536, 359}, {376, 248},
    {933, 613},  {630, 446}, {463, 295}, {312, 211}, {874, 602},  {619, 417}, {434, 289}, {306, 197},
};

// FitW1, FitW2, FitH1, FitH2, CountA, CountB of 210 x 297 in two-cut mode.
const int32_t kTwoCuts[16][6] = {
    {5, 3, 3, 2, 9, 10}, {3, 2, 2, 1, 4, 3}, {2, 1, 1, 1, 1, 2}, {1, 1, 1, 0, 1, 0},
    {5, 3, 3, 2, 9, 10}, {3, 2, 2, 1, 4, 3}, {2, 1, 1, 1, 1, 2}, {1, 1, 1, 0, 1, 0},
    {4, 2, 3, 2, 6, 8},  {2, 2, 2, 1, 4, 2}, {2, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0},
    {4, 2, 2, 2, 4, 8},  {2, 1, 2, 1, 2, 2}, {2, 1, 1, 0, 1, 0}, {1, 0, 1, 0, 0, 0},
};

// Cells listed in the column order of kTwoCuts, so expected[k] is checked against kFitCells[k].
const TCell kFitCells[6] = {TCell::FitW1, TCell::FitW2,  TCell::FitH1,
                            TCell::FitH2, TCell::CountA, TCell::CountB};

TLayoutTable WorkedUsableTable()
{
    TLayoutTable table;
    for (int block = 1; block <= 16; ++block) {
        table.Write(block, TCell::Usable1, kUsable[block - 1][0]);
        table.Write(block, TCell::Usable2, kUsable[block - 1][1]);
    }
    return table;
}

TEST(NumberUp, WorkedExampleInBothTrimModes)
{
    for (bool oneCut : {false, true}) {
        TLayoutTable table = WorkedUsableTable();
        // Piece 210 x 297 with a trim gap of 3. For block 1 in two cuts: (1085 + 3) div 213 = 5,
        // (765 + 3) div 213 = 3, 1088 div 300 = 3 and 768 div 300 = 2, so CountA = 3 x 3 = 9 and
        // CountB = 5 x 2 = 10.
        ComputeNumberUp(table, 210, 297, oneCut, 3);
        for (int block = 1; block <= 16; ++block) {
            int32_t expected[6];
            std::copy(kTwoCuts[block - 1], kTwoCuts[block - 1] + 6, expected);
            if (oneCut && block == 10) { // 630 div 210 = 3 without the gap
                expected[0] = 3;
                expected[5] = 3;
            }
            EXPECT_EQ(table.ReadNumber(block, TCell::PieceWidth), 210);
            EXPECT_EQ(table.ReadNumber(block, TCell::PieceHeight), 297);
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(table.ReadNumber(block, kFitCells[k]), expected[k])
                    << (oneCut ? "one cut" : "two cuts") << ", block " << block << ", "
                    << CellName(kFitCells[k]);
            // The block's number-up is the larger count, for example 10 for block 1.
            EXPECT_EQ(table.BlockNumberUp(block), std::max(expected[4], expected[5]));
        }
    }
}

TEST(NumberUp, SwappedUsableSidesSwapTheCounts)
{
    TLayoutTable table;
    table.Write(1, TCell::Usable1, 765);
    table.Write(1, TCell::Usable2, 1085);
    for (int block = 2; block <= 16; ++block) {
        table.Write(block, TCell::Usable1, 0);
        table.Write(block, TCell::Usable2, 0);
    }
    // With the sides swapped, FitW1 and FitW2 trade places, as do FitH1 and FitH2, so CountA = 5 x
    // 2 = 10 and CountB = 3 x 3 = 9.
    ComputeNumberUp(table, 210, 297, false, 3);
    EXPECT_EQ(table.ReadNumber(1, TCell::FitW1), 3);
    EXPECT_EQ(table.ReadNumber(1, TCell::FitW2), 5);
    EXPECT_EQ(table.ReadNumber(1, TCell::FitH1), 2);
    EXPECT_EQ(table.ReadNumber(1, TCell::FitH2), 3);
    EXPECT_EQ(table.ReadNumber(1, TCell::CountA), 10);
    EXPECT_EQ(table.ReadNumber(1, TCell::CountB), 9);
}

// One fit for given u, piece length w, trim mode and t.
struct FitCase {
    const char* name;
    int32_t u, w;
    bool oneCut;
    int32_t t;
    int32_t fit;
};

const FitCase kFitCases[] = {
    {"NegativeUsableTruncatesTowardZero", -300, 100, false, 3, -2}, // -297 div 103
    {"EmptySettingsGiveZero", -6, 210, false, 3, 0},                // -3 div 213
    {"ZeroWidthInTwoCutsDividesByTheGap", 1085, 0, false, 3, 362},  // 1088 div 3
    {"PieceLargerThanTheCut", 500, 501, true, 3, 0},
    {"ExactFitWithGap", 423, 210, false, 3, 2}, // 2 x 210 + 3 = 423
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, FollowsTheFitFormula)
{
    const FitCase& c = GetParam();
    TLayoutTable table;
    for (int block = 1; block <= 16; ++block) {
        table.Write(block, TCell::Usable1, c.u);
        table.Write(block, TCell::Usable2, c.u);
    }
    // Width and height are the same here, so every width fit equals its height fit and CountA =
    // fit x fit = CountB.
    ComputeNumberUp(table, c.w, c.w, c.oneCut, c.t);
    for (int block = 1; block <= 16; ++block) {
        EXPECT_EQ(table.ReadNumber(block, TCell::FitW1), c.fit);
        EXPECT_EQ(table.ReadNumber(block, TCell::FitH2), c.fit);
        EXPECT_EQ(table.ReadNumber(block, TCell::CountA), table.ReadNumber(block, TCell::CountB));
    }
}

// Names each instance after the name field of its case.
INSTANTIATE_TEST_SUITE_P(Cases, Fit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberUp, ZeroWidthDivisorFailsBeforeAnyFit)
{
    TLayoutTable table = WorkedUsableTable();
    try {
        ComputeNumberUp(table, 0, 297, true, 3);
        FAIL() << "no error";
    } catch (const EDivByZero& e) {
        EXPECT_STREQ(e.what(), "ゼロによる除算");
    }
    // The piece sizes reach every block before the first division throws; a fit cell that was
    // never written reads as "-".
    for (int block = 1; block <= 16; ++block) {
        EXPECT_EQ(table.Text(block, TCell::PieceWidth), "0");
        EXPECT_EQ(table.Text(block, TCell::PieceHeight), "297");
        EXPECT_EQ(table.Text(block, TCell::FitW1), "-");
    }
}

TEST(NumberUp, ZeroHeightDivisorFailsAfterTheWidthFitsOfBlock1)
{
    TLayoutTable table = WorkedUsableTable();
    // Block 1's width fits are written before its height divisor throws, and no later block is
    // touched.
    EXPECT_THROW(ComputeNumberUp(table, 210, 0, true, 3), EDivByZero);
    EXPECT_EQ(table.Text(1, TCell::FitW1), "5"); // 1085 div 210
    EXPECT_EQ(table.Text(1, TCell::FitW2), "3"); // 765 div 210
    EXPECT_EQ(table.Text(1, TCell::FitH1), "-");
    EXPECT_EQ(table.Text(2, TCell::FitW1), "-");
}

TEST(NumberUp, TrimWidthZeroInTwoCutsStillDividesByZero)
{
    TLayoutTable table = WorkedUsableTable();
    // In two cuts the divisor is w + t, which here is 0 + 0.
    EXPECT_THROW(ComputeNumberUp(table, 0, 297, false, 0), EDivByZero);
}

TEST(NumberUp, ExtremeValuesEndInAnErrorOrWrapButNeverTrap)
{
    // INT32_MIN div -1 cannot be represented.
    TLayoutTable table;
    for (int block = 1; block <= 16; ++block) {
        table.Write(block, TCell::Usable1, INT32_MIN);
        table.Write(block, TCell::Usable2, 0);
    }
    try {
        // One cut divides INT32_MIN by the width -1, which throws EIntOverflow instead of
        // trapping.
        ComputeNumberUp(table, -1, 5, true, 3);
        FAIL() << "no error";
    } catch (const EIntOverflow& e) {
        EXPECT_STREQ(e.what(), "整数オーバーフロー");
    }

    // u + g and W + g past the 32-bit range wrap; the product of two large
    // fits wraps as well.
    TLayoutTable wide;
    for (int block = 1; block <= 16; ++block) {
        wide.Write(block, TCell::Usable1, INT32_MAX);
        wide.Write(block, TCell::Usable2, INT32_MAX);
    }
    // INT32_MAX + 1 wraps to INT32_MIN and is then divided by 1 + 1.
    ComputeNumberUp(wide, 1, 1, false, 1);
    EXPECT_EQ(wide.ReadNumber(1, TCell::FitW1), INT32_MIN / 2); // INT32_MIN div 2
    EXPECT_EQ(wide.ReadNumber(1, TCell::FitH2), INT32_MIN / 2);
    EXPECT_EQ(wide.ReadNumber(1, TCell::CountB), 0); // 2^60 keeps no low bits
}

} // namespace
} // namespace pel
