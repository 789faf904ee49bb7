/*
 * Normalises and parses the job texts a face hands over. JobDigits turns ASCII and full-width
 * digits into ASCII and refuses any other byte. JobTextFault runs it and JobNumberTooLarge over
 * width, height and quantity in turn, rewriting each field in place once it passes. Each Parse
 * function accepts an English word or the window's caption and leaves its target untouched on
 * failure.
 */
#include "calc/job/JobText.h"

#include "base/Convert.h"
#include "base/Errors.h"
#include "calc/job/Job.h"

namespace pel {

const char* const kDigitsOnlyText = "整数のみ入力できます";

std::optional<std::string> JobDigits(std::string_view utf8)
{
    std::string digits;
    digits.reserve(utf8.size());
    // Example: "２10" arrives as EF BC 92, '1', '0' and gives "210"; an EF without two more bytes
    // after it, or with any other second byte, is refused.
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= '0' && c <= '9') {
            digits += char(c);
            ++i;
            continue;
        }
        // U+FF10..U+FF19 is EF BC 90..99 in UTF-8.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
            const unsigned char last = static_cast<unsigned char>(utf8[i + 2]);
            if (last >= 0x90 && last <= 0x99) {
                digits += char('0' + (last - 0x90));
                i += 3;
                continue;
            }
        }
        // Any other byte, including a blank or a full-width sign, refuses the whole text.
        return std::nullopt;
    }
    return digits;
}

std::string JobTextFault(TJobInput& job)
{
    const std::pair<const char*, std::string*> fields[] = {
        {"幅", &job.width}, {"高さ", &job.height}, {"印刷枚数", &job.quantity}};
    // Width, height and quantity are checked in that order, so the first bad field names the fault
    // and the fields after it are left as typed.
    for (const auto& [name, text] : fields) {
        const std::optional<std::string> digits = JobDigits(*text);
        if (!digits)
            return std::string(name) + ": '" + *text + "' " + kDigitsOnlyText;
        if (std::string why = JobNumberTooLarge(*digits); !why.empty())
            return std::string(name) + ": " + why;
        *text = *digits;
    }
    return "";
}

std::string ParseTrim(const std::string& mode, bool& oneCut)
{
    if (mode == "one" || mode == "１度断")
        oneCut = true;
    else if (mode == "two" || mode == "none" || mode == "２度断")
        oneCut = false;
    else
        return "'" + mode + "' は one, two, none のいずれでもありません";
    return "";
}

std::string ParseSeriesList(const std::string& list, std::array<bool, 4>& ticked)
{
    std::array<bool, 4> result{};
    // Example: "1,3" ticks series 1 and 3; "1,,3" and a trailing "1," both meet an empty item and
    // are refused; "" skips the loop and ticks none.
    for (size_t start = 0; !list.empty();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        if (item.empty())
            return "'" + list + "' に空の項目があります";
        if (item.size() != 1 || item[0] < '1' || item[0] > '4')
            return "'" + item + "' は 1 から 4 の判番号ではありません";
        result[item[0] - '1'] = true;
        if (end == list.size())
            break;
        start = end + 1;
    }
    // ticked is written only after every item has passed; a repeated item such as "2,2" is
    // accepted.
    ticked = result;
    return "";
}

std::string ParseGrainName(const std::string& text, TJobGrain& grain)
{
    if (text == "none" || text == "指定なし")
        grain = TJobGrain::None;
    else if (text == "height" || text == "縦目")
        grain = TJobGrain::Height;
    else if (text == "width" || text == "横目")
        grain = TJobGrain::Width;
    else
        return "'" + text + "' は none, height, width のいずれでもありません";
    return "";
}

std::string ParseTwoSided(const std::string& text, TTwoSided& twoSided)
{
    if (text == "sheetwise" || text == kTwoSidedSheetwise)
        twoSided = TTwoSided::Sheetwise;
    else if (text == "turn" || text == kTwoSidedTurn)
        twoSided = TTwoSided::Turn;
    else if (text == "auto")
        twoSided = TTwoSided::Cheaper;
    else
        return "'" + text + "' は sheetwise, turn, auto のいずれでもありません";
    return "";
}

} // namespace pel
