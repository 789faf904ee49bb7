#include "calc/grid/Selection.h"

#include <cstdint>

#include "base/Convert.h"
#include "base/Errors.h"

namespace pel {

const char* CutName(int cut)
{
    static const char* const names[4] = {"全判", "半切", "四才", "八才"};
    return names[cut - 1];
}

const char* CutCaption(int block)
{
    return CutName(CutOf(block));
}

std::string SeriesCaption(const std::string& seriesName)
{
    return seriesName + "判";
}

std::string BlockCaption(const std::string& seriesName, int block)
{
    return SeriesCaption(seriesName) + " " + CutCaption(block);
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

std::string SheetNameOfCaption(const std::string& caption)
{
    std::size_t end = caption.size();
    for (int dropped = 0; dropped < 2 && end > 0; ++dropped) {
        // Back over one UTF-8 character: its continuation bytes, then its lead.
        do
            --end;
        while (end > 0 && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80);
    }
    return caption.substr(0, end);
}

void SelectBlockResult(const TLayoutTable& table, int block, const std::string& sheetName,
                       const std::string& quantityText, TJobResult& result)
{
    result.sheetName = sheetName;
    result.cutName = CutCaption(block);
    result.numberUp = NumberUpText(table, block);
    // The passes come from the number-up just written, as its text.
    result.passes = PassesText(quantityText, result.numberUp);
}

std::string SeriesCaption(const std::array<std::string, 4>& names, int series)
{
    return SeriesCaption(names[series - 1]);
}

std::string BlockCaption(const std::array<std::string, 4>& names, int block)
{
    return BlockCaption(names[SeriesOf(block) - 1], block);
}

} // namespace pel
