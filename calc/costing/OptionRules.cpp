/*
 * Field rules for the options dialog, shared by its desktop and browser forms, each returning a
 * message text or an empty string for acceptance. OptionKeyRefusal routes by field kind, and the
 * order kinds go through a parse of the whole would-be text. PrepareOptionApply checks every order
 * text before it writes anything, so a refusal leaves values as they were. The area helpers turn a
 * sheet's two side texts into a 64-bit product.
 */
#include "calc/costing/OptionRules.h"

#include "base/Convert.h"
#include "calc/grid/Selection.h"

namespace pel {

const char* const kOptionDigitsOnlyText = "数字のみ入力できます";
const char* const kOptionOneDecimalText = "数字と小数点以下1桁のみ入力できます";
const char* const kOptionTooLargeText = "入力できる値を超えています";
const char* const kOptionRequiredText = "この欄は入力必須項目です!";

namespace {

// An empty text passes, so a change that adds no characters is never refused.
bool AllDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int DecimalsOf(TOptionField field)
{
    return field == TOptionField::TenthsOrder ? 1 : 0;
}

// The order fields' refusal of a whole text, as the key rule words it.
std::string OrderRefusal(int decimals, const std::string& next, const std::string& typed)
{
    // Each typed character must be a digit, or a point when the field keeps a decimal; a lone "."
    // is let through so a number can begin with it.
    bool keys = true;
    for (char c : typed)
        keys = keys && ((c >= '0' && c <= '9') || (c == '.' && decimals > 0));
    if (keys && (next == "." || ParseOrderNumber(next, decimals)))
        return "";
    // With one decimal, if the parse refuses "99999.9", it has one point and one digit after it,
    // so the message is the too-large one; "12.34" runs three characters from the point, fails the
    // form and gets the one-decimal message.
    if (keys) {
        // Only the size of the value can be wrong when the form is right.
        const size_t point = next.find('.');
        const bool onePoint = point == std::string::npos || next.find('.', point + 1) == std::string::npos;
        const bool form = onePoint && (point == std::string::npos || next.size() - point <= 2);
        if (form && next.find_first_of("0123456789") != std::string::npos)
            return kOptionTooLargeText;
    }
    return decimals > 0 ? kOptionOneDecimalText : kOptionDigitsOnlyText;
}

} // namespace

std::string OptionKeyRefusal(TOptionField field, const std::string& next, const std::string& typed)
{
    switch (field) {
    case TOptionField::Text:
    case TOptionField::RequiredName:
        return "";
    case TOptionField::Number:
    case TOptionField::PassesCeiling:
        return AllDigits(typed) ? "" : kOptionDigitsOnlyText;
    case TOptionField::WholeOrder:
    case TOptionField::TenthsOrder:
        return OrderRefusal(DecimalsOf(field), next, typed);
    }
    // Reached only for a field value outside the listed kinds; such a field takes anything.
    return "";
}

std::string OptionLeaveText(TOptionField field, const std::string& text)
{
    if (!text.empty())
        return text;
    if (field == TOptionField::Number)
        return "0";
    if (field == TOptionField::PassesCeiling)
        return "2000";
    return text;
}

std::string OptionLeaveFault(TOptionField field, const std::string& text)
{
    return field == TOptionField::RequiredName && text.empty() ? kOptionRequiredText : "";
}

TOptionRefusal PrepareOptionApply(TOptionValues& values, const TOrderTexts& order, TApplyLeave leave)
{
    // An empty order text is not refused; only a non-empty one that does not parse.
    const auto refused = [](const std::string& text, int decimals) {
        return !text.empty() && !ParseOrderNumber(text, decimals);
    };
    // The four series are checked in turn, ream weight before price, so the first failing field in
    // that order is the one reported.
    for (int n = 1; n <= 4; ++n) {
        if (refused(order.reamWeight[n - 1], 1))
            return {"ream" + std::to_string(n), kOptionOneDecimalText};
        if (refused(order.price[n - 1], 0))
            return {"price" + std::to_string(n), kOptionDigitsOnlyText};
    }
    if (refused(order.spares, 0))
        return {"spares", kOptionDigitsOnlyText};
    if (refused(order.spareRate, 1))
        return {"spareRate", kOptionOneDecimalText};
    // The required-name check comes before any default is written, which keeps values untouched on
    // a refusal.
    if (leave == TApplyLeave::EveryField) {
        if (values.sheets[0].name.empty())
            return {"name1", kOptionRequiredText};
        for (auto& sheet : values.sheets) {
            sheet.shortSide = OptionLeaveText(TOptionField::Number, sheet.shortSide);
            sheet.longSide = OptionLeaveText(TOptionField::Number, sheet.longSide);
        }
        for (auto& gripper : values.grippers) {
            gripper.front = OptionLeaveText(TOptionField::Number, gripper.front);
            gripper.tail = OptionLeaveText(TOptionField::Number, gripper.tail);
        }
        values.trimWidth = OptionLeaveText(TOptionField::Number, values.trimWidth);
        values.passesCeiling = OptionLeaveText(TOptionField::PassesCeiling, values.passesCeiling);
    }
    // Series 2 to 4 without a name take no part.
    for (int n = 2; n <= 4; ++n)
        if (values.sheets[n - 1].name.empty())
            values.sheets[n - 1].shortSide = values.sheets[n - 1].longSide = "0";
    return {};
}

std::optional<std::string> SheetAreaText(const TOptionValues::Sheet& sheet)
{
    if (sheet.shortSide.empty() || sheet.longSide.empty())
        return std::nullopt;
    // The first side is widened before the multiply so the product is formed in 64 bits.
    const int64_t area = int64_t(StrToInt(sheet.shortSide)) * StrToInt(sheet.longSide);
    return std::to_string(area);
}

std::string OpeningAreaText(const TOptionValues::Sheet& sheet)
{
    // SheetAreaText is only called once both sides convert, so its result is dereferenced without
    // a check.
    if (!TryStrToInt(sheet.shortSide) || !TryStrToInt(sheet.longSide))
        return "";
    return *SheetAreaText(sheet);
}

std::array<bool, 4> NamedSeries(const TOptionValues& values)
{
    std::array<bool, 4> named{};
    // Series 1 is offered whatever its name holds.
    for (int n = 1; n <= 4; ++n)
        named[n - 1] = n == 1 || !values.sheets[n - 1].name.empty();
    return named;
}

std::string TargetName(const TOptionValues& values, int block)
{
    // The sheet index is SeriesOf(block) less one.
    return values.sheets[SeriesOf(block) - 1].name + " " + CutCaption(block);
}

} // namespace pel
