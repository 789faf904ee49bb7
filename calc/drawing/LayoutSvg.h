// The layout drawing as an SVG document in millimetres. The window's "save
// as SVG" and the command-line tool both write this text, so the two never
// disagree. Parts carry classes another program can pick out: cut, gripper,
// tail, trim, usable and one rect of class piece per piece. Around the cut
// (kept at true scale in its own frame, one unit a millimetre) stand the
// texts the window's picture shows: the caption and the sizes (group
// "sizes") and the lines of figures, the paper order last (group "figures").
#pragma once

#include <string>

#include "calc/drawing/LayoutDrawing.h"

namespace pel {

// withFigures false leaves the figure lines out (and their room), for a face
// that lists them as text of its own beside the picture.
std::string LayoutSvg(const TLayoutDrawing& drawing, bool withFigures = true);

} // namespace pel
