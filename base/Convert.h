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

} // namespace pel
