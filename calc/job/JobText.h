// The texts of a job as they arrive from anywhere: typed, pasted, dropped or
// composed in a field, given on the command line, read from a CSV row or sent
// by the page. One rule for all of them, so no face can take what another
// refuses. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Convert.h"
#include "calc/costing/Quote.h"
#include "calc/grid/Grain.h"

namespace pel {

struct TJobInput;

// The refusal of a character a job field does not take (the window shows it
// after a leading "\r", as its message box does).
extern const char* const kDigitsOnlyText; // 整数のみ入力できます

// ASCII digits 0-9 and the full-width digits ０-９ an input method gives
// (converted to ASCII); nothing else, not even blanks or signs, so "-5",
// " 210", "1e2" and "210mm" are refused whole. The ASCII digits, or nullopt.
std::optional<std::string> JobDigits(std::string_view utf8);

// Width, height and quantity of the job through JobDigits, converted in
// place. The fault naming the first field that is refused or too large, e.g.
// "印刷枚数: '-5' 整数のみ入力できます", or "". Empty texts pass (InputFaults
// names them).
std::string JobTextFault(TJobInput& job);

// The other job texts. Each returns "" and sets its value, or the reason in
// Japanese and leaves the value alone.
// Trim: one, two or none (none counts as two cuts), or the captions １度断, ２度断.
std::string ParseTrim(const std::string& mode, bool& oneCut);
// Ticked series: a comma-separated list of 1 to 4 ("1,3"); "" ticks none.
std::string ParseSeriesList(const std::string& list, std::array<bool, 4>& ticked);
// The piece's grain: none, height or width, or the captions 指定なし, 縦目, 横目.
std::string ParseGrainName(const std::string& text, TJobGrain& grain);
// Two-sided work: sheetwise, turn or auto (the cheaper of the two), or the
// captions 表裏別版, 打ち返し.
std::string ParseTwoSided(const std::string& text, TTwoSided& twoSided);

} // namespace pel
