// A rectangle in whole millimetres, x across and y up: a drawing's pieces,
// strips and usable area, a cut's part, a best layout's pieces. Layouts are
// whole millimetres throughout (the sheet, the piece, the gap, the trim), so
// one integer type serves every engine that lays them out; a header of its
// own so the best-layout search need not take in the drawing model.
#pragma once

#include <cstdint>

namespace pel {

struct TMmRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace pel
