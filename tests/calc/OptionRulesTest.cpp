#include <gtest/gtest.h>

#include "calc/OptionRules.h"

namespace pel {
namespace {

TEST(OptionRules, KeysEachFieldTakes)
{
    using F = TOptionField;
    const struct {
        F field;
        std::string next, typed, refusal;
    } cases[] = {
        {F::Text, "菊!", "!", ""},
        {F::RequiredName, "", "", ""},
        {F::Number, "12", "2", ""},
        {F::Number, "1a", "a", kOptionDigitsOnlyText},
        {F::PassesCeiling, "-1", "-", kOptionDigitsOnlyText},
        {F::WholeOrder, "2147483647", "7", ""},
        {F::WholeOrder, "2147483648", "8", kOptionTooLargeText},
        {F::WholeOrder, "1.", ".", kOptionDigitsOnlyText},
        {F::TenthsOrder, ".", ".", ""},
        {F::TenthsOrder, "69.5", "5", ""},
        {F::TenthsOrder, "69.55", "5", kOptionOneDecimalText},
        {F::TenthsOrder, "1..", ".", kOptionOneDecimalText},
        {F::TenthsOrder, "214748364.8", "8", kOptionTooLargeText},
        {F::TenthsOrder, "6x", "x", kOptionOneDecimalText},
        {F::TenthsOrder, "1.25", "1.25", kOptionOneDecimalText}, // a paste checked whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionKeyRefusal(c.field, c.next, c.typed), c.refusal) << c.next;
}

TEST(OptionRules, LeaveDefaultsAndTheRequiredName)
{
    EXPECT_EQ(OptionLeaveText(TOptionField::Number, ""), "0");
    EXPECT_EQ(OptionLeaveText(TOptionField::PassesCeiling, ""), "2000");
    EXPECT_EQ(OptionLeaveText(TOptionField::Number, "7"), "7");
    EXPECT_EQ(OptionLeaveText(TOptionField::WholeOrder, ""), "") << "the order fields may stay empty";
    EXPECT_EQ(OptionLeaveFault(TOptionField::RequiredName, ""), kOptionRequiredText);
    EXPECT_EQ(OptionLeaveFault(TOptionField::RequiredName, "A"), "");
    EXPECT_EQ(OptionLeaveFault(TOptionField::Text, ""), "");
}

TEST(OptionRules, ApplyRefusesBeforeChangingAndThenFillsTheFields)
{
    TOptionValues v = DefaultOptions();
    v.sheets[0].name = "";
    v.trimWidth = "";
    TOrderTexts order;
    order.price[2] = "1.5"; // pasted past the key rule
    EXPECT_EQ(PrepareOptionApply(v, order).field, "price3");
    order.price[2] = "";
    const TOptionRefusal name = PrepareOptionApply(v, order);
    EXPECT_EQ(name.field, "name1");
    EXPECT_EQ(name.message, kOptionRequiredText);
    EXPECT_EQ(v.trimWidth, "") << "nothing changes when Apply refuses";

    v.sheets[0].name = "4/6";
    v.sheets[2].name = "";
    v.grippers[1].tail = "";
    v.passesCeiling = "";
    EXPECT_TRUE(PrepareOptionApply(v, order).message.empty());
    EXPECT_EQ(v.sheets[2].shortSide, "0");
    EXPECT_EQ(v.sheets[2].longSide, "0");
    EXPECT_EQ(v.grippers[1].tail, "0");
    EXPECT_EQ(v.trimWidth, "0");
    EXPECT_EQ(v.passesCeiling, "2000");
    EXPECT_EQ(NamedSeries(v), (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(TargetName(v, 6), "B 半切");
}

} // namespace
} // namespace pel
