// The options dialog's field rules with their messages: which keys a field
// takes, what a field holds when the focus leaves it, and what Apply
// refuses or changes before it writes. The desktop dialog and the browser
// page ask here, so both say the same. The texts carry no leading "\r"
// (the desktop's message box adds it). Qt-free.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/costing/PaperOrder.h"
#include "settings/OptionSettings.h"

namespace pel {

extern const char* const kOptionDigitsOnlyText; // "数字のみ入力できます"
extern const char* const kOptionOneDecimalText; // "数字と小数点以下1桁のみ入力できます"
extern const char* const kOptionTooLargeText;   // "入力できる値を超えています"
extern const char* const kOptionRequiredText;   // "この欄は入力必須項目です!"

// The kinds of the dialog's fields, by their rules.
enum class TOptionField {
    Text,          // the names of series 2 to 4, the skin's paths: anything
    RequiredName,  // the name of series 1: anything, but not left empty
    Number,        // sizes, grippers, trim width: digits; empty becomes "0" on leaving
    PassesCeiling, // digits; empty becomes "2000" on leaving
    WholeOrder,    // the order page's price and spares: digits up to the largest value
    TenthsOrder,   // the order page's ream weight and spare rate: one decimal
};

// The refusal of text typed, pasted or dropped into a field: next is the
// field's text as it would stand with it, typed the characters it adds.
// "" when the field takes it.
std::string OptionKeyRefusal(TOptionField field, const std::string& next, const std::string& typed);

// The field's text once the focus leaves it (the leave defaults).
std::string OptionLeaveText(TOptionField field, const std::string& text);

// The message on leaving a field as it stands, or "" (the required name).
std::string OptionLeaveFault(TOptionField field, const std::string& text);

// Where Apply stops before writing anything: the field and its message.
struct TOptionRefusal {
    std::string field; // "name1", "ream1".."ream4", "price1".."price4", "spares", "spareRate"
    std::string message;
};

// Whether Apply first runs the leave rule of every field. The page has no
// focus to leave a field by, so its Apply leaves them all at once. The
// dialog ran each leave rule as the focus left its field, and Enter
// applies without leaving one: what the fields hold is stored as it is,
// an empty number or an empty first name too.
enum class TApplyLeave { EveryField, None };

// Apply's rules over the dialog's values, in its order: an order field
// whose text is no valid number (pasted past the key rule) refuses; with
// every field left, the first series' name is required and every number
// field gets its leave default as if the focus had left it for the Apply
// button; series 2 to 4 without a name get the sizes 0. Returns the refusal
// ("" fields when none) and changes values only when there is none.
TOptionRefusal PrepareOptionApply(TOptionValues& values, const TOrderTexts& order,
                                  TApplyLeave leave = TApplyLeave::EveryField);

// The sheets page's area column: short side times long side as decimal
// text, in 64 bits (large sides would wrap). A row with an empty side keeps
// the area it shows (nullopt); a side that is no integer raises the
// conversion error.
std::optional<std::string> SheetAreaText(const TOptionValues::Sheet& sheet);

// The area as the dialog opens: "" where a stored side is no integer (an
// empty one too), so the dialog still opens and the row can be mended.
std::string OpeningAreaText(const TOptionValues::Sheet& sheet);

// Which series the main window offers after Apply: the first always, the
// others only with a name.
std::array<bool, 4> NamedSeries(const TOptionValues& values);

// The target check box of a block: "4/6 全判" from the series' name.
std::string TargetName(const TOptionValues& values, int block);

} // namespace pel
