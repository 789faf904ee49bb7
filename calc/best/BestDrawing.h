// The best layout of a block on its layout picture: the same cut, strips
// and usable rectangle as the grid's drawing, with the best layout's pieces
// and figures. The window, the SVG file and the command-line JSON all take
// the best layout of a block from here.
#pragma once

#include <array>

#include "calc/best/BestLayout.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/LayoutTable.h"

namespace pel {

// The best layout in the drawing's usable rectangle (a across, b up), for
// the piece size and gap of the table's Calculate. An empty block has count
// 0 and no regions. Where the table dropped one orientation's count (the
// paper grain), no piece lies that way. With job, the search keeps to the
// steps left to the job.
TBestLayout BestLayoutOfBlock(const TLayoutTable& table, const TLayoutDrawing& grid,
                              const TLayoutSettings& settings, TBestJob* job = nullptr);

// The best layout of the left half of the drawing's usable rectangle (its
// width less the gap, halved), for a sheet that is turned (打ち返し).
TBestLayout BestLayoutOfHalf(const TLayoutTable& table, const TLayoutDrawing& grid,
                             const TLayoutSettings& settings, TBestJob* job = nullptr);
// The same from the grid's numbers alone.
TBestLayout BestLayoutOfHalf(const TLayoutTable& table, const TGridGeometry& grid,
                             const TLayoutSettings& settings, TBestJob* job = nullptr);

// The best layout of every block, each in the frame of its drawing; the
// sixteen searches share one budget of steps.
std::array<TBestLayout, kBlockCount> BestLayoutsOfTable(const TLayoutTable& table,
                                                        const TLayoutSettings& settings);

// The grid's drawing with the best layout's pieces (turned ones marked) and
// its figures: count against the grid, proven or the bound, blocks, the
// pieces' share of the cut.
TLayoutDrawing BestDrawing(const TLayoutDrawing& grid, const TBestLayout& best);

// A block's grid picture and, where the block's best layout is given, the
// best one's.
struct TBlockPictures {
    TLayoutDrawing grid;
    std::optional<TLayoutDrawing> best;
    std::string gridOrder, bestOrder; // their order lines, "" where there is none
    // The one a face shows for the switch 標準/最適: the best one where there is one.
    const TLayoutDrawing& Shown(bool preferBest) const { return preferBest && best ? *best : grid; }
};

} // namespace pel
