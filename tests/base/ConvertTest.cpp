/*
 * Checks TryStrToInt against a table of texts, both without and with the 0x form, along with
 * StrToInt's error and IntToStr. In each row, nullopt means that the text is refused.
 */
#include "base/Convert.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pel {
namespace {

struct Case {
    const char* text;
    std::optional<int32_t> plain; // allowHex0x = false
    std::optional<int32_t> hex0x; // allowHex0x = true
};

TEST(Convert, TryStrToInt)
{
    // Leading blanks, tabs and a sign are accepted, trailing blanks are not. "$" hexadecimal wraps
    // into the negatives ("$FFFFFFFF" gives -1) and may carry extra leading zeros, but a value
    // beyond 32 bits is refused. Decimal must fit int32, and 0x works only with the flag.
    const std::vector<Case> cases = {
        {"007", 7, 7},
        {"  -12", -12, -12},
        {"\t5", 5, 5},
        {"+3", 3, 3},
        {"$1F", 31, 31},
        {"$1f", 31, 31},
        {"-$10", -16, -16},
        {"$8000000F", static_cast<int32_t>(0x8000000Fu), static_cast<int32_t>(0x8000000Fu)},
        {"$008000000F", static_cast<int32_t>(0x8000000Fu), static_cast<int32_t>(0x8000000Fu)},
        {"$FFFFFFFF", -1, -1},
        {"$100000000", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", std::nullopt, std::nullopt},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"-2147483649", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"$", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"- 1", std::nullopt, std::nullopt},
        {"$G", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, 16},
        {"0XfF", std::nullopt, 255},
        {"0x", std::nullopt, std::nullopt},
        {"0xFFFFFFFF", std::nullopt, -1},
    };
    for (const auto& c : cases) {
        // The streamed text names the failing case and which flag it was read with.
        EXPECT_EQ(TryStrToInt(c.text, false), c.plain) << '"' << c.text << '"';
        EXPECT_EQ(TryStrToInt(c.text, true), c.hex0x) << '"' << c.text << "\" with 0x";
    }
}

TEST(Convert, StrToIntRaisesWithTheText)
{
    EXPECT_EQ(StrToInt("788"), 788);
    try {
        StrToInt("12a");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' は整数ではありません");
    }
    // StrToInt does not take the 0x form.
    EXPECT_THROW(StrToInt("0x10"), EConvertError);
}

TEST(Convert, IntToStr)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-20), "-20");
    // The most negative value prints in full.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

} // namespace
} // namespace pel
