/*
 * Checks two parts of a job: the fault text that InputFaults builds for empty, zero and unticked
 * inputs, and RunCalculate. RunCalculate reads a settings file in a temporary directory, fills a
 * TLayoutTable and hands one block to a RecordingSelection. The Calculate fixture starts each test
 * from an empty settings file. Worked writes the worked example's settings over it, then any extra
 * keys. Several cases pin the exact point where the calculation stops with an exception, and what
 * the table holds at that moment.
 */
#include <gtest/gtest.h>

#include "CalcTestSupport.h"
#include "base/Errors.h"
#include "calc/job/Job.h"
#include "settings/OptionSettings.h"

namespace pel {
namespace {

// Every series ticked, for cases that are not about series.
constexpr std::array<bool, 4> kAllSeries{true, true, true, true};

// faults is the exact expected text, with each message led by a carriage return and a bullet. It
// is empty when the job has no fault.
struct FaultCase {
    const char* name;
    TJobInput job;
    const char* faults;
};

// Messages come in one fixed order: size missing, quantity missing, a zero, no series. Only the
// text "0" counts as zero, so "00" and "000" pass. A blank " " is not empty. Three zero fields
// still give one zero message.
const FaultCase kFaultCases[] = {
    {"NothingEntered",
     {"", "", "", false, {}},
     "\r・仕上げサイズが未入力です\r・印刷枚数が未入力です\r・判が未選択です"},
    {"AllZero", {"0", "0", "0", false, kAllSeries}, "\r・仕上げサイズか印刷枚数に0[ゼロ]があります"},
    {"HeightMissingQuantityZero",
     {"210", "", "0", true, {false, false, true, false}},
     "\r・仕上げサイズが未入力です\r・仕上げサイズか印刷枚数に0[ゼロ]があります"},
    {"TwoZerosAreNotZero", {"00", "297", "000", false, kAllSeries}, ""},
    {"BlankIsNotEmpty", {" ", "297", "10", false, kAllSeries}, ""},
    {"OneSeriesIsEnough", {"210", "297", "3000", false, {false, false, false, true}}, ""},
    {"NoSeries", {"210", "297", "3000", false, {}}, "\r・判が未選択です"},
    {"OnlyWidthEmpty", {"", "297", "3000", false, kAllSeries}, "\r・仕上げサイズが未入力です"},
    {"OnlyHeightZero",
     {"210", "0", "3000", false, kAllSeries},
     "\r・仕上げサイズか印刷枚数に0[ゼロ]があります"},
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, ListsEachConditionOnceInOrder)
{
    EXPECT_EQ(InputFaults(GetParam().job), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(Cases, Faults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SetUp leaves an empty Pelminar.ini in a fresh directory. Tests that never call Worked therefore
// run with no sheet settings at all.
class Calculate : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.File("Pelminar.ini");
        test::WriteEmptyFile(path_);
    }
    // The extras are written second, so a key in more overrides the worked example's value for
    // that key.
    void Worked(const test::KeyValues& more = {})
    {
        test::WriteSettings(path_, test::WorkedExampleSettings());
        test::WriteSettings(path_, more);
    }
    test::TempDir dir_;
    std::string path_;
    TLayoutTable table_;
};

// A quantity with what the selection must receive for it: the block pressed, the sheet and cut
// names, and the number up and passes as text.
struct QuantityCase {
    const char* quantity;
    int block;
    const char* sheet;
    const char* cut;
    const char* numberUp;
    const char* passes;
};

class CalculateQuantity : public Calculate, public ::testing::WithParamInterface<QuantityCase> {};

// The piece is always 210 x 297. The two table cells checked at the end therefore do not depend on
// the quantity, while the chosen block does.
TEST_P(CalculateQuantity, RecommendsAndSelectsTheBlock)
{
    const QuantityCase& c = GetParam();
    Worked();
    TJobInput job{"210", "297", c.quantity, false, kAllSeries};
    test::RecordingSelection sel(table_, c.quantity);
    RunCalculate(table_, job, path_, sel);
    EXPECT_EQ(sel.calls, 1);
    EXPECT_EQ(sel.pressed, c.block);
    EXPECT_EQ(sel.result.sheetName, c.sheet);
    EXPECT_EQ(sel.result.cutName, c.cut);
    EXPECT_EQ(sel.result.numberUp, c.numberUp);
    EXPECT_EQ(sel.result.passes, c.passes);
    EXPECT_EQ(table_.Text(1, TCell::CountB), "10");
    EXPECT_EQ(table_.Text(16, TCell::Usable2), "197");
}

// Passes are the quantity over the number up, rounded up. For example, 3001 / 4 = 750.25 gives
// 751, 12003 / 4 gives 3001, and 30000 / 8 gives 3750.
INSTANTIATE_TEST_SUITE_P(WorkedExample, CalculateQuantity,
                         ::testing::Values(QuantityCase{"3000", 12, "菊", "八才", "1", "3000"},
                                           QuantityCase{"3001", 10, "菊", "半切", "4", "751"},
                                           QuantityCase{"12003", 10, "菊", "半切", "4", "3001"},
                                           QuantityCase{"20000", 13, "A", "全判", "8", "2500"},
                                           QuantityCase{"30000", 13, "A", "全判", "8", "3750"}));

// PrepareSettingsFile writes the first-start defaults. Running on them alone must neither throw
// nor leave the selection without a result.
TEST(FirstStart, TheStoredDefaultsCalculateAJobWithoutAnError)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    PrepareSettingsFile(path);
    TLayoutTable table;
    test::RecordingSelection sel(table, "3000");
    RunCalculate(table, {"210", "297", "3000", false, kAllSeries}, path, sel);
    // The default grippers (4 mm on A) make A's eighth the best cover, and
    // 3000 passes meet the default ceiling of 3000.
    EXPECT_EQ(sel.result.sheetName, "A");
    EXPECT_EQ(sel.result.cutName, "八才");
    EXPECT_EQ(sel.result.numberUp, "1");
    EXPECT_EQ(sel.result.passes, "3000");
    EXPECT_TRUE(table.IsEmpty(1)) << "page 2's default leaves the full sheet of series 1 out";
    EXPECT_EQ(table.BlockNumberUp(10), 4);
}

// At 25 up, 30000 needs 30000 / 25 = 1200 passes.
TEST_F(Calculate, SmallPieceIsTestedOnOneSeriesAndSelectedOnAnother)
{
    Worked();
    test::RecordingSelection sel(table_, "30000");
    RunCalculate(table_, {"100", "148", "30000", false, kAllSeries}, path_, sel);
    EXPECT_EQ(sel.pressed, 6);
    EXPECT_EQ(sel.result.sheetName, "B");
    EXPECT_EQ(sel.result.cutName, "半切");
    EXPECT_EQ(sel.result.numberUp, "25");
    EXPECT_EQ(sel.result.passes, "1200");
}

// Setting Check2/1 and Check2/5 to 0 takes blocks 1 and 5 out of the calculation. They stay at the
// empty marker, their neighbours in the same column are still filled, and the choice moves to
// block 13.
TEST_F(Calculate, TargetsOffLeaveTheirBlocksEmpty)
{
    Worked({{"Check2/1", "0"}, {"Check2/5", "0"}});
    test::RecordingSelection sel(table_, "20000");
    RunCalculate(table_, {"210", "297", "20000", false, kAllSeries}, path_, sel);
    EXPECT_TRUE(table_.IsEmpty(1));
    EXPECT_TRUE(table_.IsEmpty(5));
    EXPECT_EQ(table_.BlockNumberUp(9), 8);
    EXPECT_EQ(table_.BlockNumberUp(13), 8);
    EXPECT_EQ(sel.pressed, 13);
}

// Series 3 and 4 are unticked, so block 12 is never filled and cannot win even where its cover
// would.
TEST_F(Calculate, EmptySeriesAreNeverTheBestSeries)
{
    Worked();
    test::RecordingSelection sel(table_, "3000");
    RunCalculate(table_, {"210", "297", "3000", false, {true, true, false, false}}, path_, sel);
    EXPECT_TRUE(table_.IsEmpty(12));
    EXPECT_EQ(sel.pressed, 8); // B eighth covers 60 against 58
}

// A piece too large for every cut still calls the selection once, flagged noBlock. CountB is
// written as 0 rather than left at the marker, so the block is not empty.
TEST_F(Calculate, PieceTooLargeForEveryCutReportsNoBlock)
{
    Worked();
    test::RecordingSelection sel(table_, "10");
    RunCalculate(table_, {"2000", "2000", "10", false, kAllSeries}, path_, sel);
    EXPECT_TRUE(sel.noBlock);
    EXPECT_EQ(sel.calls, 1);
    EXPECT_EQ(table_.Text(1, TCell::CountB), "0");
}

// The first run fills the table, so a reset caused by the refused width is visible. Every block's
// Usable1 returns to "-".
TEST_F(Calculate, WidthThatIsNotAnIntegerLeavesTheTableReset)
{
    Worked();
    TJobInput first{"210", "297", "3000", false, kAllSeries};
    test::RecordingSelection sel(table_, "3000");
    RunCalculate(table_, first, path_, sel);
    ASSERT_FALSE(table_.IsEmpty(1));

    try {
        RunCalculate(table_, {"1a2", "297", "3000", false, kAllSeries}, path_, sel);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1a2' は整数ではありません");
    }
    for (int block = 1; block <= 16; ++block)
        EXPECT_EQ(table_.Text(block, TCell::Usable1), "-");

    // Digits beyond the 32-bit range stop it at the same point, named for
    // their size.
    RunCalculate(table_, first, path_, sel);
    try {
        RunCalculate(table_, {"12345678901", "297", "3000", false, kAllSeries}, path_, sel);
        FAIL() << "no error";
    } catch (const ETooLarge& e) {
        EXPECT_STREQ(e.what(), "'12345678901' は大きすぎます (最大 2147483647)");
    }
    for (int block = 1; block <= 16; ++block)
        EXPECT_EQ(table_.Text(block, TCell::Usable1), "-");
}

// With one cut, "00" gets past the input checks and fails inside the fitting. Usable1 and
// PieceHeight are already written, but FitW1 is still the marker, and no selection happens.
TEST_F(Calculate, TwoZerosInOneCutModeStopAtTheFirstFit)
{
    Worked();
    test::RecordingSelection sel(table_, "3000");
    EXPECT_THROW(RunCalculate(table_, {"00", "297", "3000", true, kAllSeries}, path_, sel), EDivByZero);
    EXPECT_EQ(sel.calls, 0);
    EXPECT_EQ(table_.Text(1, TCell::Usable1), "1085");
    EXPECT_EQ(table_.Text(16, TCell::PieceHeight), "297");
    EXPECT_EQ(table_.Text(1, TCell::FitW1), "-");
}

// With no Worked call the settings hold no sheet sizes. The values written before the throw,
// Usable2 -6 and CountA 0 on block 7, pin how far the calculation got.
TEST_F(Calculate, NoSheetSizesEndInDivisionByZeroBeforeSelecting)
{
    test::RecordingSelection sel(table_, "3000");
    EXPECT_THROW(RunCalculate(table_, {"210", "297", "3000", false, kAllSeries}, path_, sel), EDivByZero);
    EXPECT_EQ(sel.calls, 0);
    EXPECT_EQ(table_.Text(7, TCell::Usable2), "-6");
    EXPECT_EQ(table_.Text(7, TCell::CountA), "0");
}

TEST_F(Calculate, UntestableLargerCutEndsInDivisionByZero)
{
    // Series 1 alone: its eighth cut takes one piece but 3001 passes are too
    // many, and its quarter cut is no target.
    Worked({{"Check2/3", "0"}});
    test::RecordingSelection sel(table_, "3001");
    EXPECT_THROW(RunCalculate(table_, {"210", "297", "3001", false, {true, false, false, false}}, path_, sel),
                 EDivByZero);
    EXPECT_EQ(sel.calls, 0);
}

// Check2/1, 5, 9 and 13 off. Block 13 is still pressed, and reading its number up meets the "-"
// marker, so EConvertError escapes after the selection.
TEST_F(Calculate, UntestedEmptyFullBlockIsSelectedAndFails)
{
    // No full cut is a target: after the tests fail, series 4's empty full
    // block is pressed and its selection meets the empty marker.
    Worked({{"Check2/1", "0"}, {"Check2/5", "0"}, {"Check2/9", "0"}, {"Check2/13", "0"}});
    test::RecordingSelection sel(table_, "30000");
    EXPECT_THROW(RunCalculate(table_, {"210", "297", "30000", false, kAllSeries}, path_, sel), EConvertError);
    EXPECT_EQ(sel.pressed, 13);
    EXPECT_EQ(sel.result.cutName, "全判");
    EXPECT_EQ(sel.result.numberUp, "");
}

// Each pasted extreme either throws something derived from Error or completes. The case decides
// which.
TEST_F(Calculate, PastedExtremeNumbersEndInAnErrorOrAResult)
{
    Worked();
    struct Case {
        TJobInput job;
        bool fails;
    };
    const Case cases[] = {
        {{"-2147483648", "-2147483648", "-2147483648", false, kAllSeries}, false},
        {{"-1", "297", "3000", true, kAllSeries}, false},
        {{"-3", "297", "3000", false, kAllSeries}, true}, // W + g = 0
        {{"2147483647", "2147483647", "2147483647", false, kAllSeries}, false},
        {{"$7FFFFFFF", "1", "1", true, kAllSeries}, false},
    };
    // A new RecordingSelection per case keeps earlier calls from mixing with this case's result.
    for (const auto& c : cases) {
        test::RecordingSelection sel(table_, c.job.quantity);
        // Only Error-derived exceptions count as failure. Anything else escapes and fails the
        // whole test.
        bool failed = false;
        try {
            RunCalculate(table_, c.job, path_, sel);
        } catch (const Error&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails) << c.job.width << " x " << c.job.height << " q " << c.job.quantity;
    }
}

} // namespace
} // namespace pel
