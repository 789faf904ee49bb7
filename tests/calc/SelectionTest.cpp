/*
 * Checks the grid selection helpers: the passes text as a rounded-up quotient, the cut caption of
 * each block, the sheet name cut from a caption, and SelectBlockResult, which fills four result
 * fields in order and leaves the later ones untouched when one step throws.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "calc/grid/Selection.h"

namespace pel {
namespace {

TEST(Selection, PassesAreTheExactQuotientRoundedUp)
{
    struct Case {
        const char* quantity;
        const char* numberUp;
        const char* passes;
    };
    // Each row is quantity / numberUp rounded up. For example, 3001 / 4 = 750.25 gives 751, and
    // 2147483647 / 2 = 1073741823.5 gives 1073741824. The last row, -2147483648 / -1, gives
    // 2147483648, one past the 32-bit range, so the result text is not bounded to int32.
    const Case cases[] = {
        {"3000", "4", "750"},
        {"3001", "4", "751"},
        {"12003", "4", "3001"},
        {"1", "10", "1"},
        {"30000", "25", "1200"},
        {"2147483647", "1", "2147483647"},
        {"2147483647", "2", "1073741824"},
        // Negative values come only from odd settings or pasted text; the
        // exact quotient still rounds toward plus infinity.
        {"-7", "2", "-3"},
        {"7", "-2", "-3"},
        {"-7", "-2", "4"},
        {"-2147483648", "-1", "2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesText(c.quantity, c.numberUp), c.passes) << c.quantity << " / " << c.numberUp;
}

TEST(Selection, ZeroNumberUpAndNonNumbersRaiseTheirErrors)
{
    try {
        PassesText("3000", "0");
        FAIL() << "no error";
    } catch (const EZeroDivide& e) {
        EXPECT_STREQ(e.what(), "0 による浮動小数点数除算");
    }
    try {
        PassesText("3000", "-");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'-' は整数ではありません");
    }
    // A quantity one past the 32-bit maximum is refused as a conversion error, so quantity text is
    // read as a 32-bit integer.
    EXPECT_THROW(PassesText("2147483648", "4"), EConvertError);
}

TEST(Selection, CutCaptionsFollowTheColumns)
{
    const char* expected[4] = {"全判", "半切", "四才", "八才"};
    // Captions repeat every four blocks: block 6 expects expected[1], the same caption as block 2.
    for (int block = 1; block <= 16; ++block)
        EXPECT_STREQ(CutCaption(block), expected[(block - 1) % 4]) << block;
}

TEST(Selection, SheetNameIsTheCaptionLessItsLastTwoCharacters)
{
    // Two characters are dropped, not two bytes: " B判 " loses "判" and the trailing blank. A
    // one-character caption or an empty caption gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"B 判", "B"},       {" B判 ", " B"}, {"菊 判", "菊"}, {" 菊判 ", " 菊"},
        {" 4/6判 ", " 4/6"}, {"判", ""},      {"", ""},
    };
    for (const auto& [caption, name] : cases)
        EXPECT_EQ(SheetNameOfCaption(caption), name) << caption;
}

// The four fields in their order; an error leaves the fields it did not
// reach as they were.
TEST(Selection, WritesTheFourFieldsInOrderAndStopsAtTheFirstError)
{
    // Block 1 holds counts 9 and 10 and yields number-up "10", so quantity 3001 gives 300.1,
    // rounded up to 301. Block 2 holds zeros, so the passes step divides by 0.
    TLayoutTable table;
    table.Write(1, TCell::CountA, 9);
    table.Write(1, TCell::CountB, 10);
    table.Write(2, TCell::CountA, 0);
    table.Write(2, TCell::CountB, 0);
    // Block 16 stays empty.
    struct Case {
        int block;
        const char* quantity;
        TJobResult expected;
        const char* error; // nullptr: none
    };
    // Sentinel values show which fields a failing call reached before it threw.
    const TJobResult old{"old", "old", "old", "old"};
    const Case cases[] = {
        {1, "3001", {"B", "全判", "10", "301"}, nullptr},
        {16, "3001", {"B", "八才", "old", "old"}, "'-' は整数ではありません"},
        {2, "3001", {"B", "半切", "0", "old"}, "0 による浮動小数点数除算"},
        {1, "", {"B", "全判", "10", "old"}, "'' は整数ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        TJobResult result = old;
        std::string error;
        try {
            SelectBlockResult(table, c.block, "B", c.quantity, result);
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error ? c.error : "");
        EXPECT_EQ(result.sheetName, c.expected.sheetName);
        EXPECT_EQ(result.cutName, c.expected.cutName);
        EXPECT_EQ(result.numberUp, c.expected.numberUp);
        EXPECT_EQ(result.passes, c.expected.passes);
    }
}

} // namespace
} // namespace pel
