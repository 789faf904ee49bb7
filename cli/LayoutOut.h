// The layout picture on the command line: the block to draw and the SVG
// file.
#pragma once

#include <string>

#include "calc/drawing/LayoutDrawing.h"

namespace pel::cli {

// 1..16 from the text of --block, 0 when it is not such a number.
int ParseBlockNumber(const std::string& text);

// Writes the bytes as the file through the one safe replace (ReplaceFile):
// a failure leaves the old file or none, never a cut one; a link is written
// through and the file keeps its mode. Raises std::runtime_error with a
// message naming the file.
void WriteFileReplacing(const std::string& path, const std::string& bytes);

} // namespace pel::cli
