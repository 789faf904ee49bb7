/*
 * Checks the option dialog's field rules: which keystrokes each field kind refuses, what a field
 * becomes when the focus leaves it, how PrepareOptionApply checks the order texts and fills the
 * option values, and how a sheet's area text is formed. OptionKeyRefusal receives the field's
 * whole text after the key plus the typed text, and returns an empty string to accept or the
 * refusal message to refuse. PrepareOptionApply returns the name and message of the first refused
 * field, and on refusal it leaves the values untouched.
 */
#include <gtest/gtest.h>

#include "calc/costing/OptionRules.h"

#include "base/Errors.h"

namespace pel {
namespace {

TEST(OptionRules, KeysEachFieldTakes)
{
    using F = TOptionField;
    // Each row gives the field kind, the text after the key, what was typed and the expected
    // refusal. WholeOrder is capped at 2147483647; TenthsOrder is capped at 214748364.7 and allows
    // one point with one decimal digit.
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
    // Leaving an empty Number gives "0" and leaving an empty PassesCeiling gives "2000"; a field
    // that already has text keeps it.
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
    // The order texts are checked before the names, and field names count from 1, so price[2] is
    // refused as price3.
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
    // On success an unnamed series gets zero sides, empty gripper and trim fields become "0", and
    // an empty ceiling gets its default.
    EXPECT_TRUE(PrepareOptionApply(v, order).message.empty());
    EXPECT_EQ(v.sheets[2].shortSide, "0");
    EXPECT_EQ(v.sheets[2].longSide, "0");
    EXPECT_EQ(v.grippers[1].tail, "0");
    EXPECT_EQ(v.trimWidth, "0");
    EXPECT_EQ(v.passesCeiling, "2000");
    EXPECT_EQ(NamedSeries(v), (std::array<bool, 4>{true, true, false, true}));
    // Block 6 takes its name from the second series' name followed by the half-cut label.
    EXPECT_EQ(TargetName(v, 6), "B 半切");
}

// The dialog's Apply: its fields had their leave rules when the focus left
// them, so what they hold is kept; only the order check and the unnamed
// series remain.
TEST(OptionRules, ApplyWithoutLeavingKeepsEmptyFieldsAndTheEmptyFirstName)
{
    TOptionValues v = DefaultOptions();
    v.sheets[0].name = "";
    v.sheets[1].shortSide = "";
    v.sheets[3].name = "";
    v.grippers[2].front = "";
    v.trimWidth = "";
    v.passesCeiling = "";
    TOrderTexts order;
    order.reamWeight[1] = "69.55";
    // TApplyLeave::None skips the leave rules, so only the order texts are checked and the unnamed
    // series are zeroed.
    const TOptionRefusal refused = PrepareOptionApply(v, order, TApplyLeave::None);
    EXPECT_EQ(refused.field, "ream2");
    EXPECT_EQ(refused.message, kOptionOneDecimalText);
    EXPECT_EQ(v.sheets[3].shortSide, "625") << "nothing changes when Apply refuses";

    order.reamWeight[1] = "69.5";
    EXPECT_TRUE(PrepareOptionApply(v, order, TApplyLeave::None).message.empty());
    EXPECT_EQ(v.sheets[0].name, "");
    EXPECT_EQ(v.sheets[0].shortSide, "788");
    EXPECT_EQ(v.sheets[1].shortSide, "");
    EXPECT_EQ(v.sheets[3].shortSide, "0");
    EXPECT_EQ(v.sheets[3].longSide, "0");
    EXPECT_EQ(v.grippers[2].front, "");
    EXPECT_EQ(v.trimWidth, "");
    EXPECT_EQ(v.passesCeiling, "");
    // The first series counts as named here even though its name is empty; the fourth, now
    // unnamed, does not.
    EXPECT_EQ(NamedSeries(v), (std::array<bool, 4>{true, true, true, false}));
}

TEST(OptionRules, AreaColumn)
{
    const struct {
        const char* shortSide;
        const char* longSide;
        std::optional<std::string> afterLeave; // nullopt: the row keeps its area
        std::string opening;
        bool raises;
    } cases[] = {
        {"788", "1091", "859708", "859708", false},
        {"0500", "700", "350000", "350000", false},
        {"$10", "10", "160", "160", false},
        {"2147483647", "2147483647", "4611686014132420609", "4611686014132420609", false}, // no wrap
        {"-5", "10", "-50", "-50", false},
        {"", "880", std::nullopt, "", false},
        {"625", "", std::nullopt, "", false},
        {"12a", "880", std::nullopt, "", true},
        {"765", "2147483648", std::nullopt, "", true},
    };
    // afterLeave is what SheetAreaText returns, std::nullopt when a side is empty. The product is
    // 64-bit, so 2147483647 squared stays exact, and "$10" x "10" gives 160, so "$10" reads as 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shortSide) + " x " + c.longSide);
        const TOptionValues::Sheet sheet{"B", c.shortSide, c.longSide};
        EXPECT_EQ(OpeningAreaText(sheet), c.opening);
        // Unreadable or out-of-range sides throw EConvertError on leave, while OpeningAreaText
        // gives "" for them.
        if (c.raises)
            EXPECT_THROW(SheetAreaText(sheet), EConvertError);
        else
            EXPECT_EQ(SheetAreaText(sheet), c.afterLeave);
    }
}

} // namespace
} // namespace pel
