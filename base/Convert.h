// The one integer conversion used by the fields, the calculation and the
// settings readers. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pel {

// Decimal after optional leading blanks and a sign, or hexadecimal after
// "$" (and "0x"/"0X" when allowHex0x). Decimal must fit the signed 32-bit
// range; hexadecimal reads as a 32-bit pattern (at most eight significant
// digits), so "$FFFFFFFF" is -1. Anything else gives nullopt.
std::optional<int32_t> TryStrToInt(const std::string& text, bool allowHex0x = false);

// Same as TryStrToInt without "0x"; raises EConvertError quoting the text.
int32_t StrToInt(const std::string& text);

// Decimal text of a 32-bit integer, "-" for negatives, no padding.
std::string IntToStr(int32_t value);

// The largest size or quantity a job takes: the 32-bit limit the
// calculation counts in.
constexpr long long kLargestJobNumber = 2147483647;

// The fault of a digits text above kLargestJobNumber, naming the largest
// value; "" when it fits (leading zeros do not count).
std::string JobNumberTooLarge(const std::string& digits);

// A job's size or quantity as the calculation reads it: a digits text above
// kLargestJobNumber raises ETooLarge with JobNumberTooLarge's words, anything else
// converts as StrToInt does (and raises as it does).
int32_t JobNumber(const std::string& text);

} // namespace pel
