#include "calc/Selection.h"

#include <cstdint>

#include "platform/Convert.h"
#include "platform/Errors.h"

namespace pel {

const char* CutCaption(int block)
{
    static const char* const captions[4] = {"全判", "半切", "四才", "八才"};
    return captions[CutOf(block) - 1];
}

std::string NumberUpText(const TLayoutTable& table, int block)
{
    // The chosen cell's text is the decimal form of its integer.
    return IntToStr(table.BlockNumberUp(block));
}

std::string PassesText(const std::string& quantityText, const std::string& numberUpText)
{
    const int64_t q = StrToInt(quantityText);
    const int64_t n = StrToInt(numberUpText);
    if (n == 0)
        throw EZeroDivide();
    // 64 bits hold INT32_MIN / -1; round the truncated quotient up when the
    // exact one lies above it.
    int64_t passes = q / n;
    const int64_t rest = q % n;
    if (rest != 0 && (rest > 0) == (n > 0))
        ++passes;
    return std::to_string(passes);
}

} // namespace pel
