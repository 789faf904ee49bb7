/*
 * Checks the grain rule that decides which of a block's two piece orientations survives, the
 * storing and reading of sheet and job grain in the settings file, and how a job grain changes a
 * full calculation. A parameterised suite compares AllowedOrientation against a worked table of
 * every sheet, cut, gripper and job combination. The settings tests write inside a closed scope
 * and then open the path again to read it back. GrainJob tests fill one shared TLayoutTable
 * through RunCalculate from a temporary settings file. The sweep calls CalculateJob with random
 * in-memory settings and compares each grain run with the run that has no grain.
 */
#include <gtest/gtest.h>

#include <random>

#include "CalcTestSupport.h"
#include "calc/grid/Grain.h"
#include "calc/job/Job.h"
#include "calc/job/JobFigures.h"

namespace pel {
namespace {

constexpr std::array<bool, 4> kAllSeries{true, true, true, true};
// Short aliases keep each row of the case table on one screen.
constexpr TSheetGrain T = TSheetGrain::T;
constexpr TSheetGrain Y = TSheetGrain::Y;
constexpr TJobGrain kHeight = TJobGrain::Height;
constexpr TJobGrain kWidth = TJobGrain::Width;
constexpr TGrainFit A = TGrainFit::OnlyA;
constexpr TGrainFit B = TGrainFit::OnlyB;

// One row of the grain table: the sheet's grain, cut 1 to 4, whether the gripper takes the long
// edge, the job's grain and the orientation that must survive.
struct GrainCase {
    TSheetGrain sheet;
    int cut;
    bool longEdge;
    TJobGrain job;
    TGrainFit survives;
};

// Worked out on the sheet, not from the code: a T sheet's grain runs along
// L, so along P in the full cut (P = L) and the quarter (P = L/2), along G in
// the half (G = L/2) and the eighth (G = L/4). The long-edge gripper puts P
// into Usable1; CountA lays the height along Usable1.
const GrainCase kGrainCases[] = {
    {T, 1, true, kHeight, A},  {T, 1, true, kWidth, B},  {T, 2, true, kHeight, B},  {T, 2, true, kWidth, A},
    {T, 3, true, kHeight, A},  {T, 3, true, kWidth, B},  {T, 4, true, kHeight, B},  {T, 4, true, kWidth, A},
    {T, 1, false, kHeight, B}, {T, 1, false, kWidth, A}, {T, 2, false, kHeight, A}, {T, 2, false, kWidth, B},
    {T, 3, false, kHeight, B}, {T, 3, false, kWidth, A}, {T, 4, false, kHeight, A}, {T, 4, false, kWidth, B},
    {Y, 1, true, kHeight, B},  {Y, 1, true, kWidth, A},  {Y, 2, true, kHeight, A},  {Y, 2, true, kWidth, B},
    {Y, 3, true, kHeight, B},  {Y, 3, true, kWidth, A},  {Y, 4, true, kHeight, A},  {Y, 4, true, kWidth, B},
    {Y, 1, false, kHeight, A}, {Y, 1, false, kWidth, B}, {Y, 2, false, kHeight, B}, {Y, 2, false, kWidth, A},
    {Y, 3, false, kHeight, A}, {Y, 3, false, kWidth, B}, {Y, 4, false, kHeight, B}, {Y, 4, false, kWidth, A},
};

// An empty fixture is needed only so that TEST_P can draw GrainCase rows.
class GrainRule : public ::testing::TestWithParam<GrainCase> {};

TEST_P(GrainRule, NamesTheSurvivingOrientation)
{
    const GrainCase& c = GetParam();
    // Each input flips the answer, and two flips cancel. T, cut 1, long edge, height gives OnlyA.
    // Changing any one of sheet, cut parity, gripper or job grain gives OnlyB. Changing two of
    // them gives OnlyA again.
    EXPECT_EQ(AllowedOrientation(c.sheet, c.job, c.cut, c.longEdge), c.survives);
}

// gtest needs a distinct test name for each row, and every combination yields one, for example
// TCut3ShortWidth.
INSTANTIATE_TEST_SUITE_P(AllCombinations, GrainRule, ::testing::ValuesIn(kGrainCases), [](const auto& info) {
    const GrainCase& c = info.param;
    return std::string(c.sheet == T ? "T" : "Y") + "Cut" + std::to_string(c.cut) +
           (c.longEdge ? "Long" : "Short") + (c.job == kHeight ? "Height" : "Width");
});

// A missing grain on either side removes nothing. The two calls use opposite gripper flags, so
// both flags are covered.
TEST(GrainRule, NoGrainOnEitherSideKeepsBoth)
{
    for (int cut = 1; cut <= 4; ++cut) {
        EXPECT_EQ(AllowedOrientation(TSheetGrain::None, kHeight, cut, true), TGrainFit::Both);
        EXPECT_EQ(AllowedOrientation(T, TJobGrain::None, cut, false), TGrainFit::Both);
    }
}

TEST(GrainSettings, WrittenAndReadBack)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    {
        TSettingsFile settings(path);
        WriteSheetGrain(settings, 1, T);
        WriteSheetGrain(settings, 2, Y);
        WriteSheetGrain(settings, 3, TSheetGrain::None);
        WriteJobGrain(settings, kWidth);
    }
    TSettingsFile settings(path);
    // Series 4 was never written and reads back as no grain.
    EXPECT_EQ(ReadSheetGrains(settings),
              (std::array<TSheetGrain, 4>{T, Y, TSheetGrain::None, TSheetGrain::None}));
    EXPECT_EQ(ReadJobGrain(settings), kWidth);
    // The width grain is stored as the text "2". The next test shows that "1" reads as height.
    EXPECT_EQ(settings.ReadText("Kamime", "job", "?"), "2");
    // The no-grain sheet value is written as an empty value rather than left out, because the "?"
    // default is not returned.
    EXPECT_EQ(settings.ReadText("Kamime", "3", "?"), "");
}

// Only the exact text "T" or "Y" gives a sheet grain, so "t", "TY" and "1" read as none. Only "1"
// or "2" are expected as job grains. The sheet keys written once stay in place through the loop,
// which only rewrites the job key.
TEST(GrainSettings, HandEditedValuesReadAsNoGrain)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    test::WriteSettings(path, {{"Kamime/1", "t"}, {"Kamime/2", "TY"}, {"Kamime/3", "1"}, {"Kamime/4", "Y"}});
    for (const char* job : {"3", "-1", "x", "1.0"}) {
        test::WriteSettings(path, {{"Kamime/job", job}});
        TSettingsFile settings(path);
        EXPECT_EQ(ReadJobGrain(settings), TJobGrain::None) << job;
        EXPECT_EQ(ReadSheetGrains(settings),
                  (std::array<TSheetGrain, 4>{TSheetGrain::None, TSheetGrain::None, TSheetGrain::None, Y}));
    }
    test::WriteSettings(path, {{"Kamime/job", "1"}});
    TSettingsFile settings(path);
    EXPECT_EQ(ReadJobGrain(settings), kHeight);
}

// Storing no grain must not create the key in an empty file. Once a grain has been stored, though,
// no grain is written over it as "0".
TEST(GrainSettings, EndOfRunWritesNoGrainOnlyOverAStoredOne)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    test::WriteEmptyFile(path);
    // This opens the file afresh for each check. The default string shows when the key is absent.
    const auto stored = [&] {
        TSettingsFile settings(path);
        return settings.ReadText("Kamime", "job", "<missing>");
    };
    {
        TSettingsFile settings(path);
        StoreJobGrain(settings, TJobGrain::None);
    }
    // A zero-byte file proves that nothing at all was written.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    for (const auto& [grain, text] : {std::pair{kHeight, "1"}, std::pair{TJobGrain::None, "0"}}) {
        {
            TSettingsFile settings(path);
            StoreJobGrain(settings, grain);
        }
        EXPECT_EQ(stored(), text);
    }
}

// SetUp seeds the file with the worked example settings, and each test then adds its own keys. Run
// records the pressed block and the result through a RecordingSelection sized by the job's
// quantity. table_ is reused, so it holds only the latest run.
class GrainJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.File("Pelminar.ini");
        test::WriteEmptyFile(path_);
        test::WriteSettings(path_, test::WorkedExampleSettings());
    }
    test::RecordingSelection Run(TJobInput job)
    {
        test::RecordingSelection sel(table_, job.quantity);
        RunCalculate(table_, job, path_, sel);
        return sel;
    }
    test::TempDir dir_;
    std::string path_;
    TLayoutTable table_;
};

// Blocks run four to a series. Block 12 is therefore series 3's fourth cut, and block 15 is series
// 4's third.
TEST_F(GrainJob, HeightGrainOnTSheetsMovesTheRecommendation)
{
    test::WriteSettings(path_, {{"Kamime/1", "T"}, {"Kamime/2", "T"}, {"Kamime/3", "T"}, {"Kamime/4", "T"}});
    // Without grain the eighth cut of 菊 takes one piece, lying across the
    // grain; with it no eighth cut takes a piece and the quarter cut of A wins.
    EXPECT_EQ(Run({"210", "297", "3000", false, kAllSeries}).pressed, 12);
    const auto sel = Run({"210", "297", "3000", false, kAllSeries, kHeight});
    EXPECT_EQ(sel.pressed, 15);
    EXPECT_EQ(sel.result.numberUp, "1");
    // The full 4/6 sheet keeps the height along L: CountA 9, CountB gone.
    EXPECT_EQ(table_.Text(1, TCell::CountA), "9");
    EXPECT_EQ(table_.Text(1, TCell::CountB), "0");
    // The block that was pressed without grain loses its count, so the press moves to block 15.
    EXPECT_EQ(table_.Text(12, TCell::CountA), "0");
    EXPECT_EQ(table_.Text(12, TCell::FitW1), "1"); // the fits stay as counted
}

// Series 1 is Y, series 2 has unreadable text that counts as no grain, and series 3 and 4 are
// unticked.
TEST_F(GrainJob, SeriesWithoutGrainAndUntickedSeriesAreUntouched)
{
    test::WriteSettings(path_, {{"Kamime/1", "Y"}, {"Kamime/2", "bogus"}});
    Run({"210", "297", "3000", false, {true, true, false, false}, kWidth});
    // Y full, long-edge gripper: grain along Usable2, the width goes there.
    EXPECT_EQ(table_.Text(1, TCell::CountA), "9");
    EXPECT_EQ(table_.Text(1, TCell::CountB), "0");
    // Block 5 is series 2's full cut, and with no grain it keeps both counts.
    EXPECT_EQ(table_.Text(5, TCell::CountA), "9");
    EXPECT_EQ(table_.Text(5, TCell::CountB), "10");
    // Series 3 is unticked, so its first block stays empty.
    EXPECT_TRUE(table_.IsEmpty(9));
}

TEST_F(GrainJob, ShortEdgeGripperFollowsTheSwappedCells)
{
    // KuwaeHen/1 set to "0" moves series 1 to the short-edge gripper, which swaps Usable1 and
    // Usable2.
    test::WriteSettings(path_, {{"Kamime/1", "T"}, {"KuwaeHen/1", "0"}});
    Run({"210", "297", "3000", false, kAllSeries, kHeight});
    // Usable1 is now the short side: the height along L is CountB (3 x 3),
    // and the 10-up of CountA lies across the grain.
    EXPECT_EQ(table_.Text(1, TCell::CountA), "0");
    EXPECT_EQ(table_.Text(1, TCell::CountB), "9");
}

TEST_F(GrainJob, NoJobGrainIsTheCalculationOfToday)
{
    // Sheet grains alone must change nothing. For every quantity, the pressed block, the passes
    // and every cell of every block must match the run without sheet grain.
    for (const char* q : {"3000", "3001", "12003", "20000", "30000"}) {
        const TJobInput job{"210", "297", q, false, kAllSeries};
        test::WriteSettings(path_, {{"Kamime/1", ""}, {"Kamime/2", ""}, {"Kamime/3", ""}, {"Kamime/4", ""}});
        const auto before = Run(job);
        // A copy is needed because the next Run overwrites table_.
        const TLayoutTable plain = table_;
        test::WriteSettings(path_,
                            {{"Kamime/1", "T"}, {"Kamime/2", "Y"}, {"Kamime/3", "T"}, {"Kamime/4", "Y"}});
        const auto after = Run(job);
        EXPECT_EQ(after.pressed, before.pressed) << q;
        EXPECT_EQ(after.result.passes, before.result.passes) << q;
        for (int block = 1; block <= kBlockCount; ++block)
            for (int c = 0; c < kCellCount; ++c)
                EXPECT_EQ(table_.Text(block, TCell(c)), plain.Text(block, TCell(c))) << q << " " << block;
    }
}

TEST_F(GrainJob, MarksNameRefusedCellsUnknownGrainAndTheCheapestBlock)
{
    // Series 2 gets no grain key, and series 4 has no price keys.
    test::WriteSettings(path_, {{"Kamime/1", "T"}, {"Kamime/3", "Y"}, {"Kamime/4", "T"}});
    test::WriteSettings(path_, {{"Mitsumori/renryo1", "80"},
                                {"Mitsumori/renryo2", "80"},
                                {"Mitsumori/renryo3", "60"},
                                {"Mitsumori/tanka1", "200"},
                                {"Mitsumori/tanka2", "200"},
                                {"Mitsumori/tanka3", "200"}});
    const TJobInput job{"210", "297", "3000", false, {true, true, true, false}, kHeight};
    Run(job);
    // ReadJobFigures derives the marks from the filled table and the settings file after the run.
    const TJobFigures marks = ReadJobFigures(table_, job, path_);
    EXPECT_EQ(marks.fits[0], TGrainFit::OnlyA);
    EXPECT_EQ(marks.fits[4], TGrainFit::Both); // series 2 has no grain
    // Only series 2 is flagged: it is ticked, the job has a grain, and its sheet grain is missing.
    EXPECT_EQ(marks.grainUnknown, (std::array<bool, 4>{false, true, false, false}));
    // Series 4 is not ticked, so its missing price leaves the cheapest known.
    ASSERT_NE(marks.orders.cheapest, 0);
    // This finds the lowest price among the orders that exist. cheapest is 1-based, with 0 meaning
    // none, hence the minus one.
    int64_t lowest = INT64_MAX;
    for (const auto& order : marks.orders.orders)
        if (order)
            lowest = std::min(lowest, *order->yen);
    EXPECT_EQ(*marks.orders.orders[marks.orders.cheapest - 1]->yen, lowest);

    const TJobInput noGrain{"210", "297", "3000", false, {true, true, true, false}};
    Run(noGrain);
    const TJobFigures plain = ReadJobFigures(table_, noGrain, path_);
    // Without a job grain, no series is flagged and no block loses an orientation.
    EXPECT_EQ(plain.grainUnknown, (std::array<bool, 4>{}));
    for (TGrainFit fit : plain.fits)
        EXPECT_EQ(fit, TGrainFit::Both);
    // A quantity that is not a number gives no orders and no cheapest.
    const TJobFigures noQuantity =
        ReadJobFigures(table_, {"210", "297", "x", false, {true, true, true, false}}, path_);
    EXPECT_EQ(noQuantity.orders.cheapest, 0);
    EXPECT_FALSE(noQuantity.orders.orders[0]);
}

// A larger cut whose count the grain removed used to be divided by: 3000
// copies answered, 3001 ended in a division by zero.
TEST_F(GrainJob, WidthGrainOnTSheetsAnswersPastTheCeiling)
{
    test::WriteSettings(path_, {{"Kamime/1", "T"}, {"Kamime/2", "T"}, {"Kamime/3", "T"}, {"Kamime/4", "T"}});
    // Passes must be the quantity divided by the number-up, rounded up. With n = 2, 3001 gives
    // (3001 + 1) / 2 = 1501.
    for (const char* q : {"3000", "3001", "5000", "30000"}) {
        // The selection is built here rather than through Run, so that the call can sit inside
        // ASSERT_NO_THROW.
        test::RecordingSelection sel(table_, q);
        ASSERT_NO_THROW(RunCalculate(table_, {"210", "297", q, false, kAllSeries, kWidth}, path_, sel)) << q;
        ASSERT_GT(sel.pressed, 0) << q;
        const int32_t n = table_.BlockNumberUp(sel.pressed);
        ASSERT_GT(n, 0) << q;
        EXPECT_EQ(sel.result.numberUp, std::to_string(n)) << q;
        EXPECT_EQ(sel.result.passes, std::to_string((std::stoll(q) + n - 1) / n)) << q;
    }
}

// Random sheets, grippers, targets, sheet grains, ceilings and jobs, both
// trims: wherever the job answers without grain it answers with either grain,
// with a block that holds pieces, or says that nothing fits when no block does.
TEST(GrainSweep, EveryJobThatAnswersWithoutGrainAnswersWithIt)
{
    // The fixed seed repeats the same rounds, and each failure message names its round.
    std::mt19937 rng(20261217);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int answered = 0;
    int grainMovedTheAnswer = 0;
    for (int round = 0; round < 4000; ++round) {
        TJobSettings settings;
        settings.tonbo = pick(0, 8);
        // About one round in four draws a ceiling from 1 to 200. The rest draw from 500 to 10000.
        settings.recommend.ceiling = pick(0, 3) == 0 ? pick(1, 200) : pick(500, 10000);
        for (int i = 0; i < 4; ++i) {
            auto& sheet = settings.usable.series[i];
            sheet.shortSide = pick(300, 1000);
            // The long side is never shorter than the short side.
            sheet.longSide = sheet.shortSide + pick(0, 400);
            sheet.front = pick(0, 20);
            sheet.back = pick(0, 10);
            sheet.edge = pick(0, 1);
            settings.recommend.shortSide[i] = sheet.shortSide;
            settings.recommend.longSide[i] = sheet.longSide;
            // This draws one of the first three TSheetGrain values for each series.
            settings.sheetGrains[i] = TSheetGrain(pick(0, 2));
        }
        for (auto& target : settings.targets)
            target = pick(0, 5) != 0;
        TJobInput job;
        job.width = std::to_string(pick(0, 1) ? pick(20, 320) : pick(20, 700));
        job.height = std::to_string(pick(0, 1) ? pick(20, 450) : pick(20, 700));
        const int64_t quantity = pick(0, 2) == 0 ? pick(1, 3000) : pick(1000, 200000);
        job.quantity = std::to_string(quantity);
        job.oneCut = pick(0, 1);
        // Each series is ticked with a chance of three in four. Forcing one random series on
        // guarantees that at least one is ticked.
        for (auto& ticked : job.seriesTicked)
            ticked = pick(0, 3) != 0;
        job.seriesTicked[pick(0, 3)] = true;

        TLayoutTable table;
        test::RecordingSelection plain(table, job.quantity);
        // This is the baseline without grain. Rounds whose baseline throws are skipped and not
        // counted as answered.
        try {
            CalculateJob(table, job, settings, plain);
        } catch (const std::exception&) {
            continue; // the rule of no grain is not this test's subject
        }
        ++answered;
        // The same job and table are run again with each grain. plain keeps the baseline's pressed
        // block for comparison.
        for (const TJobGrain grain : {kHeight, kWidth}) {
            job.grain = grain;
            test::RecordingSelection sel(table, job.quantity);
            const std::string name = "round " + std::to_string(round) + " grain " +
                                     std::to_string(int(grain)) + " " + job.width + "x" + job.height + " q " +
                                     job.quantity;
            ASSERT_NO_THROW(CalculateJob(table, job, settings, sel)) << name;
            // Reporting no block is allowed only if every block is empty or holds no pieces.
            if (sel.noBlock) {
                for (int block = 1; block <= kBlockCount; ++block)
                    ASSERT_TRUE(table.IsEmpty(block) || table.BlockNumberUp(block) == 0) << name;
                continue;
            }
            ASSERT_GT(sel.pressed, 0) << name;
            const int64_t n = table.BlockNumberUp(sel.pressed);
            ASSERT_GT(n, 0) << name;
            EXPECT_EQ(sel.result.numberUp, std::to_string(n)) << name;
            EXPECT_EQ(sel.result.passes, std::to_string((quantity + n - 1) / n)) << name;
            // This counts the runs in which a grain chose a different block than the baseline.
            grainMovedTheAnswer += sel.pressed != plain.pressed;
        }
    }
    // The sweep must reach the case it is about, not only easy jobs.
    EXPECT_GT(answered, 3000);
    // The sweep has 4000 rounds with up to two grain runs in each answered round. More than 500 of
    // those runs must move the press.
    EXPECT_GT(grainMovedTheAnswer, 500);
}

} // namespace
} // namespace pel
