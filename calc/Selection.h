// The arithmetic of selecting a block, shared by the details window and the
// command-line tool.
#pragma once

#include <string>

#include "calc/LayoutTable.h"

namespace pel {

// "全判", "半切", "四才" or "八才" for blocks of cut 1..4.
const char* CutCaption(int block);

// The block's number-up as the text of its cell: CountA when CountB < CountA,
// else CountB. Raises EConvertError("-") on an empty block.
std::string NumberUpText(const TLayoutTable& table, int block);

// Q / N rounded up, exactly (no floating point). N = 0 raises EZeroDivide;
// texts that are not integers raise EConvertError.
std::string PassesText(const std::string& quantityText, const std::string& numberUpText);

} // namespace pel
