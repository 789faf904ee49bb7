#include <gtest/gtest.h>

#include "calc/Selection.h"
#include "platform/Errors.h"

namespace pel {
namespace {

TEST(Selection, PassesAreTheExactQuotientRoundedUp)
{
    struct Case {
        const char* quantity;
        const char* numberUp;
        const char* passes;
    };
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
    EXPECT_THROW(PassesText("2147483648", "4"), EConvertError);
}

TEST(Selection, CutCaptionsFollowTheColumns)
{
    const char* expected[4] = {"全判", "半切", "四才", "八才"};
    for (int block = 1; block <= 16; ++block)
        EXPECT_STREQ(CutCaption(block), expected[(block - 1) % 4]) << block;
}

} // namespace
} // namespace pel
