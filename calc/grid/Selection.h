// Selecting a block: the one sequence that writes the job's four result
// fields, shared by the details window, the command-line tool, the tests and
// the fuzz target.
#pragma once

#include <array>

#include <string>

#include "calc/grid/LayoutTable.h"

namespace pel {

// "全判", "半切", "四才" or "八才" for cut 1..4: the one home of the cut names.
const char* CutName(int cut);
// The same for a block.
const char* CutCaption(int block);
// "菊判" from the series' name, and "菊判 半切" for a block of it.
std::string SeriesCaption(const std::string& seriesName);
std::string BlockCaption(const std::string& seriesName, int block);

// The block's number-up as the text of its cell: CountA when CountB < CountA,
// else CountB. Raises EConvertError("-") on an empty block.
std::string NumberUpText(const TLayoutTable& table, int block);

// Q / N rounded up, exactly (no floating point). N = 0 raises EZeroDivide;
// texts that are not integers raise EConvertError.
std::string PassesText(const std::string& quantityText, const std::string& numberUpText);

// The main window's four result fields.
struct TJobResult {
    std::string sheetName;
    std::string cutName;
    std::string numberUp;
    std::string passes;
};

// The sheet name a series caption gives: the caption less its last two
// characters, a space and "判" in either order ("菊 判" gives "菊", " 菊判 "
// gives " 菊").
std::string SheetNameOfCaption(const std::string& caption);

// Writes the result fields of block n in their order: sheet name, cut name,
// number-up, passes. An error leaves the fields it did not reach as they
// were: an empty block raises EConvertError("-") after the sheet and cut
// names, a number-up of 0 raises EZeroDivide after the number-up.
void SelectBlockResult(const TLayoutTable& table, int block, const std::string& sheetName,
                       const std::string& quantityText, TJobResult& result);

// "菊判" and "菊判 半切" from the series' names.
std::string SeriesCaption(const std::array<std::string, 4>& names, int series);
std::string BlockCaption(const std::array<std::string, 4>& names, int block);

} // namespace pel
