// The best guillotine layout of one block: the most pieces W x H, in either
// orientation, that straight edge-to-edge cuts can separate, in the usable
// rectangle a x b with a gap g between neighbouring pieces and none at the
// outer edges. Plain integer millimetres; the grid of the number-up is the
// simplest such layout, so the best one never holds fewer pieces.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calc/drawing/MmRect.h"

namespace pel {

// One homogeneous grid of the layout, at x, y (mm from the usable
// rectangle's bottom-left corner). Turned: the piece's width runs up.
struct TBestRegion {
    int32_t x = 0;
    int32_t y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    bool turned = false;
};

struct TBestLayout {
    // The problem as given.
    int32_t usableWidth = 0;
    int32_t usableHeight = 0;
    int32_t pieceWidth = 0;
    int32_t pieceHeight = 0;
    int32_t gap = 0;

    int64_t count = 0;
    // The count is the largest any guillotine layout reaches.
    bool proven = false;
    // No guillotine layout holds more than this.
    int64_t bound = 0;
    // The leaves of the cutting tree; together they hold count pieces.
    std::vector<TBestRegion> regions;
};

struct TBestSearchLimits {
    // Cuts the exact search may try, counted as it tries them; beyond it
    // the layout comes from the bounded strip search and is not proven.
    int64_t exactSteps = 300'000'000;
    // An exact search over the raster sizes of the block alone that cannot
    // take more cuts than this (a few ms) runs whatever the steps left, as
    // long as exactSteps is above 0. At 0 or less the exact search always
    // goes through a table of counts.
    int64_t rasterSteps = 4'000'000;
    // Steps the bounded strip search may take in each direction.
    int64_t stripSteps = 6'000'000;
};

class TBestJobTable;

// What the searches of one job (the blocks of one piece size and gap)
// share: the steps of the exact search left to the job, and the tables of
// counts built for its larger blocks, which the smaller ones read (or
// grow, where that costs less than a search of their own).
struct TBestJob {
    int64_t left = 300'000'000;
    std::shared_ptr<TBestJobTable> table;
};

// Pieces of size 0 or less, or a negative gap, have no layout: count 0,
// not proven. With job, the exact search keeps to the steps left to the
// job and shares its table; the blocks searched largest first build the
// table once.
TBestLayout FindBestLayout(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g,
                           const TBestSearchLimits& limits = {}, TBestJob* job = nullptr);

// The better of the two single grids (every piece the same way), as the
// number-up counts them.
TBestLayout BestGrid(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g);

// The best layout of at most two grids split by one cut (a main grid and
// one turned block beside or above it).
TBestLayout BestTwoBlock(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g);

// The layout when the piece may lie one way only (the paper grain): the
// grid of that orientation, which no guillotine layout of it beats, so it
// is proven.
TBestLayout OneWayGrid(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g, bool turned);

// Every piece of the layout, region by region, row by row.
std::vector<TMmRect> LayoutPieces(const TBestLayout& layout);

} // namespace pel
