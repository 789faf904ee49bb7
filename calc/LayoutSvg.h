// The layout drawing as an SVG document in millimetres. The window's "save
// as SVG" and the command-line tool both write this text, so the two never
// disagree. Parts carry classes another program can pick out: cut, gripper,
// tail, trim, usable and one rect of class piece per piece.
#pragma once

#include <string>

#include "calc/LayoutDrawing.h"

namespace pel {

std::string LayoutSvg(const TLayoutDrawing& drawing);

} // namespace pel
