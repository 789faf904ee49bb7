#include <gtest/gtest.h>

#include "CalcTestSupport.h"
#include "base/Errors.h"
#include "calc/grid/NumberUp.h"
#include "calc/grid/Recommend.h"
#include "calc/grid/UsableArea.h"

namespace pel {
namespace {

// The layout table of a W x H job over the worked-example settings, all
// blocks targets, two cuts.
class WorkedTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.File("Pelminar.ini");
        test::WriteEmptyFile(path_);
        test::WriteSettings(path_, test::WorkedExampleSettings());
    }
    TLayoutTable Compute(int32_t w, int32_t h)
    {
        TLayoutTable table;
        TSettingsFile settings(path_);
        ComputeUsableArea(table, settings, 3);
        ComputeNumberUp(table, w, h, false, 3);
        return table;
    }
    test::TempDir dir_;
    std::string path_;
};

TEST_F(WorkedTable, NumberUpsAreasCoveragesAndBestSeries)
{
    // N, nominal area, coverage of series 1..4 (rows) and full..eighth.
    const int64_t expected[4][4][3] = {
        {{10, 859708, 72}, {4, 429460, 58}, {2, 214730, 58}, {1, 107168, 58}},
        {{10, 830025, 75}, {4, 414630, 60}, {2, 207044, 60}, {1, 103522, 60}},
        {{8, 597204, 83}, {4, 298284, 83}, {1, 149142, 41}, {1, 74412, 83}},
        {{8, 550000, 90}, {2, 275000, 45}, {1, 137280, 45}, {0, 68640, 0}},
    };
    const TRecommendSettings settings = ReadRecommendSettings(path_);
    EXPECT_EQ(settings.ceiling, 3000);
    const TRecommendFigures f = RecommendFigures(Compute(210, 297), 210, 297, settings);
    for (int series = 1; series <= 4; ++series) {
        for (int cut = 1; cut <= 4; ++cut) {
            const int block = BlockOf(series, cut);
            const auto& e = expected[series - 1][cut - 1];
            EXPECT_EQ(f.numberUp[block - 1], e[0]) << "block " << block;
            EXPECT_EQ(NominalCutArea(settings.shortSide[series - 1], settings.longSide[series - 1], cut),
                      e[1])
                << "block " << block;
            EXPECT_TRUE(f.coverage[block - 1] == e[2]) << "block " << block;
        }
    }
    EXPECT_EQ(f.bestSeries, (std::array<int, 4>{4, 3, 2, 3}));
}

TEST_F(WorkedTable, SmallPieceCoveragesPickAnotherSeriesForTheHalfCut)
{
    const TRecommendFigures f = RecommendFigures(Compute(100, 148), 100, 148, ReadRecommendSettings(path_));
    const int eighth[4] = {55, 57, 79, 64};
    const int half[4] = {86, 89, 79, 86};
    for (int series = 1; series <= 4; ++series) {
        EXPECT_TRUE(f.coverage[BlockOf(series, 4) - 1] == eighth[series - 1]) << series;
        EXPECT_TRUE(f.coverage[BlockOf(series, 2) - 1] == half[series - 1]) << series;
    }
    EXPECT_EQ(f.bestSeries[3], 3);
    EXPECT_EQ(f.bestSeries[1], 2);
    EXPECT_EQ(DecideRecommendation(f, 30000, 3000), 6);
}

TEST(RecommendSettings, MissingFileGivesTheRecommendationsOwnDefaults)
{
    test::TempDir dir;
    const TRecommendSettings s = ReadRecommendSettings(dir.File("Pelminar.ini"));
    EXPECT_EQ(s.ceiling, 3000);
    EXPECT_EQ(s.shortSide, (std::array<int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(s.longSide, (std::array<int32_t, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Pelminar.ini")));
}

// A table whose blocks hold number-up n (CountA = CountB = n) and a Usable1,
// or are empty for kEmpty.
constexpr int32_t kEmpty = -999;
TLayoutTable TableOf(const std::array<int32_t, 16>& n)
{
    TLayoutTable table;
    for (int block = 1; block <= 16; ++block) {
        if (n[block - 1] == kEmpty)
            continue;
        table.Write(block, TCell::Usable1, 1);
        table.Write(block, TCell::CountA, n[block - 1]);
        table.Write(block, TCell::CountB, n[block - 1]);
    }
    return table;
}

TRecommendSettings Sheets(int32_t side)
{
    TRecommendSettings s;
    s.shortSide.fill(side);
    s.longSide.fill(side);
    return s;
}

TEST(RecommendFiguresTies, EqualCoveragesGoToTheHigherSeries)
{
    // Full cut: series 1 and 2 equal, 3 and 4 nothing. Half: 1 and 4 equal.
    // Quarter: all zero, so series 4. Eighth: series 1 alone.
    const auto f =
        RecommendFigures(TableOf({5, 3, 0, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, kEmpty}), 10, 10, Sheets(100));
    EXPECT_EQ(f.bestSeries, (std::array<int, 4>{2, 4, 4, 1}));
    EXPECT_TRUE(f.coverage[15] == 0);
}

TEST(RecommendFiguresOverflow, CoverageIsExactBeyondSixtyFourBits)
{
    // W x H x N x 100 = (2^31 - 1)^3 x 100, about 2^99.7.
    std::array<int32_t, 16> n;
    n.fill(INT32_MAX);
    const auto f = RecommendFigures(TableOf(n), INT32_MAX, INT32_MAX, Sheets(INT32_MAX));
    EXPECT_TRUE(f.coverage[0] == TCoverage(INT32_MAX) * 100);

    // 65536 x 65536 is 0 in 32 bits; the nominal area must not be.
    n.fill(1);
    const auto g = RecommendFigures(TableOf(n), 65536, 65536, Sheets(65536));
    EXPECT_TRUE(g.coverage[0] == 100);
    EXPECT_TRUE(g.coverage[1] == 200);
}

TEST(RecommendFiguresZeroArea, RaisesBeforeAnySelectionUnlessUsable1IsEmpty)
{
    std::array<int32_t, 16> n;
    n.fill(0);
    // Sheet sides of 1: the full cut has an area of 1, the half cut 1 x 0.
    EXPECT_THROW(RecommendFigures(TableOf(n), 210, 297, Sheets(1)), EDivByZero);

    n.fill(kEmpty);
    n[0] = 3; // only a full block, whose area is 1
    const auto f = RecommendFigures(TableOf(n), 1, 1, Sheets(1));
    EXPECT_TRUE(f.coverage[0] == 300);
}

// Decisions on hand-made figures: number-ups per block and best series per
// cut; coverages play no part once the best series are known.
struct DecisionCase {
    const char* name;
    std::array<int32_t, 16> numberUp;
    std::array<int, 4> best;
    int32_t quantity, ceiling;
    int block; // 0: no block takes a piece
};

const DecisionCase kDecisions[] = {
    {"NothingFits", {}, {4, 4, 4, 4}, 100, 3000, 0},
    {"TopCutFullIsTakenUntested",
     {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 4, 4, 4},
     999999,
     10,
     1},
    {"EqualityPasses", {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}, 15, 3, 4},
    {"QuotientRoundsDown", {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}, 19, 3, 4},
    {"CeilingZeroPassesOnlyBelowN", {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}, 4, 0, 4},
    {"CeilingZeroFailsAtN", {7, 6, 6, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}, 6, 0, 1},
    // Series 1 is tested; the accepted quarter cut goes to series 3.
    {"AcceptedCutGoesToItsOwnBestSeries",
     {9, 8, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {2, 2, 3, 1},
     400,
     100,
     11},
    {"AllTestsFailGoToBestFull", {9, 8, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 2, 3, 1}, 900, 100, 5},
    {"HalfIsTheTopCut", {9, 8, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0}, {1, 3, 4, 4}, 90, 10, 10},
    {"NegativeNumberUpCountsAsTakingAPiece",
     {0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 1, 1},
     10,
     3000,
     4},
};

class Decision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, PicksTheBlock)
{
    const DecisionCase& c = GetParam();
    TRecommendFigures f;
    f.numberUp = c.numberUp;
    f.bestSeries = c.best;
    EXPECT_EQ(DecideRecommendation(f, c.quantity, c.ceiling), c.block);
}

INSTANTIATE_TEST_SUITE_P(Cases, Decision, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecisionErrors, ZeroNumberUpInATestedCutAndIntMinDivMinusOne)
{
    TRecommendFigures f;
    f.bestSeries = {1, 1, 1, 1};
    f.numberUp[BlockOf(1, 4) - 1] = 1; // eighth takes one, quarter nothing
    EXPECT_THROW(DecideRecommendation(f, 3001, 3000), EDivByZero);
    EXPECT_EQ(DecideRecommendation(f, 3000, 3000), 4);

    f.numberUp[BlockOf(1, 4) - 1] = -1;
    EXPECT_THROW(DecideRecommendation(f, INT32_MIN, 3000), EIntOverflow);
}

// While the job's grain is in force a count of 0 is a block the grain
// emptied: it fails its test, and no block without pieces is chosen.
const DecisionCase kGrainDecisions[] = {
    // Quarter of series 1 emptied: its test fails, the half cut passes.
    {"EmptiedCutFailsItsTest", {9, 8, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}, 3001, 3000, 2},
    {"PassingTopCutStays", {9, 8, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1}, 3000, 3000, 4},
    // Every tested cut fails and no series takes a piece in the full cut:
    // the largest cut with pieces stands in for it.
    {"NoFullCutFallsBackToHalf",
     {0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {4, 1, 1, 1},
     90000,
     10,
     2},
    {"NoLargerCutKeepsTheTopCut",
     {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {4, 4, 4, 1},
     90000,
     10,
     4},
    // The accepted cut's best series took no piece there: the best series
    // that does take pieces is chosen instead.
    {"BestSeriesWithoutPiecesGivesWay",
     {9, 8, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 2, 1},
     400,
     100,
     3},
    {"NothingFits", {}, {4, 4, 4, 4}, 100, 3000, 0},
};

class GrainDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(GrainDecision, PicksABlockWithPieces)
{
    const DecisionCase& c = GetParam();
    TRecommendFigures f;
    f.numberUp = c.numberUp;
    f.bestSeries = c.best;
    EXPECT_EQ(DecideRecommendation(f, c.quantity, c.ceiling, true), c.block);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrainDecision, ::testing::ValuesIn(kGrainDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pel
