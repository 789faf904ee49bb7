// The layout window's 面付けPDF: the customer's artwork imposed on the
// layout the window shows, through the imposition model and impose/'s PDF
// writer. Qt-free so a test drives it without the window.
#pragma once

#include <string>

#include "calc/Imposition.h"

namespace pel {

// Imposes the artwork PDF on the drawing (the grid or the best layout as
// shown) and writes the sheet to out: one-sided for a one-page artwork,
// 表裏別版 with the back 天天 for two pages. Returns what the user should
// read (the warnings and what found no room, one a line; "" for none).
// Raises EImposeRefused for an artwork that is refused, Error for a file
// that cannot be written; nothing is written then.
std::string ImposeDrawing(const TLayoutDrawing& drawing, const std::string& artwork, const std::string& out,
                          const TImposeSettings& settings, const std::string& date);

} // namespace pel
