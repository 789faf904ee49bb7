// What the files of the best-layout search share (the overview is in
// BestLayout.cpp). Private to calc/BestLayout*.cpp: nothing else includes it.
#pragma once

#include "calc/best/BestLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pel::best {

// Each piece is handled as a box (w + g) x (h + g) in a rectangle
// (a + g) x (b + g): the gap then belongs to the box above and to the right
// of each piece, and a box reaching the far edge leaves exactly no gap
// there. A box's bottom-left corner is its piece's.
struct Frame {
    int64_t X = 0;
    int64_t Y = 0;
    int64_t P = 0; // box across when not turned
    int64_t Q = 0; // box up when not turned
};

// Sides beyond this (tens of metres) get the grid only: the searches keep
// arrays over every millimetre, and counts stay far from overflowing.
constexpr int64_t kMaxSearchSide = 1 << 15;
// A loop over one side in steps of a piece is cheap up to this.
constexpr int64_t kMaxLoop = 1'000'000;

// Layouts compare by count, then by fewer grids: the key count * 2^20 -
// grids orders them so and adds up when two parts are put side by side.
constexpr int64_t kGridScale = int64_t{1} << 20;

inline int64_t Key(int64_t count, int64_t grids)
{
    return count * kGridScale - grids;
}

inline int64_t Fit(int64_t side, int64_t box)
{
    return side >= box ? side / box : 0;
}

// The better single grid of a rectangle x by y.
inline int64_t GridCount(int64_t x, int64_t y, int64_t p, int64_t q)
{
    return std::max(Fit(x, p) * Fit(y, q), Fit(x, q) * Fit(y, p));
}

// A layout in a frame before it is turned back into the caller's terms.
struct Candidate {
    int64_t count = 0;
    std::vector<TBestRegion> regions;

    int64_t Key() const { return best::Key(count, static_cast<int64_t>(regions.size())); }
};

// ---- Bounds and simple layouts (BestLayoutSimple.cpp) ----

// The largest sum i * P + j * Q not above side (0 if none).
int64_t NormalMax(int64_t side, int64_t P, int64_t Q);
// No guillotine layout of the frame holds more than this.
int64_t AreaBound(const Frame& f);

void AddGrid(Candidate& c, int64_t x, int64_t y, int64_t columns, int64_t rows, bool turned);
// The better single grid of the rectangle at x, y.
Candidate Grid(const Frame& f, int64_t x, int64_t y, int64_t width, int64_t height);
// The cell of a table that holds its count as one grid, at x0, y0.
void AddCellGrid(Candidate& c, int64_t x0, int64_t y0, int64_t x, int64_t y, int64_t p, int64_t q);

// The frame with across and up swapped, and a layout in it turned back.
Frame Transposed(const Frame& f);
Candidate TransposeBack(Candidate c);

// The best layout of at most two grids split by one cut.
Candidate TwoBlock(const Frame& f);
// Three-stage strips stacked up; no regions when the search would take
// more than steps.
Candidate StripsUp(const Frame& f, int64_t steps);

// ---- The exact search over raster sizes (BestLayoutRaster.cpp) ----

// Every size i * P + j * Q up to the side that a part of it can have, and
// for each length up to the side the index of the largest such size not
// above it.
struct NormalSizes {
    std::vector<int64_t> sizes;
    std::vector<int32_t> below;
};

// A table of counts over the sub-rectangles whose sides are raster sizes
// of a frame (or of several frames of one piece), by counts alone; the
// layout of the fewest grids is found afterwards along the cuts that keep
// the count.
class RasterSearch {
public:
    explicit RasterSearch(const Frame& f);
    // A table over the sizes of an earlier one and those of frame f (the
    // same piece), which reuses the earlier table's cells once it has run.
    RasterSearch(std::shared_ptr<const RasterSearch> earlier, const Frame& f);

    // Whether the table answers frame f exactly: the largest normal size
    // not above each of its sides is one of the table's.
    bool Holds(const Frame& f) const;
    bool SamePiece(const Frame& f) const { return f.P == p_ && f.Q == q_; }
    // Whether Run may start within the steps and the memory it may take.
    bool Startable(int64_t steps) const;
    // The steps if no cell stopped early: each cell takes one and tries the
    // cuts up to half its width and half its height, except the cells an
    // earlier table knows. Run never takes more.
    int64_t WorstSteps() const;
    // False when the table would take more than steps cuts or more memory
    // than it may; spent says how many it took. A search stopped by its
    // steps keeps the columns it finished: the frames no wider than they
    // are held all the same (a cell reads only narrower cells and the
    // cells below it).
    bool Run(int64_t steps, int64_t& spent);
    // The layout of a frame the table holds, fewest grids first.
    Candidate Layout(const Frame& f);

private:
    struct Split;
    template <class Visit> void ForEachCut(std::size_t i, std::size_t j, Visit visit);
    int32_t Value(std::size_t i, std::size_t j) const { return best_[i * ny_ + j]; }
    int32_t Grids(std::size_t i, std::size_t j);
    void Collect(std::size_t i, std::size_t j, int64_t x0, int64_t y0, Candidate& c);

    int64_t p_, q_, x_, y_;
    NormalSizes across_;
    NormalSizes up_;
    std::size_t nx_;
    std::size_t ny_;
    // The same counts twice, each laid out so that one kind of cut reads
    // them in a row.
    std::unique_ptr<int32_t[]> best_;
    std::unique_ptr<int32_t[]> bestAcross_;
    std::vector<int32_t> gridsMemo_;
    int64_t gridsSteps_ = 0;
    // Where the cells of the earlier table lie in this one, and that
    // table until this one has run.
    std::vector<int32_t> knownI_;
    std::vector<int32_t> knownJ_;
    std::shared_ptr<const RasterSearch> earlier_;
    // The columns (widths across_.sizes[0 .. filled_ - 1]) filled to the end.
    std::size_t filled_ = 0;
};

// ---- The dense table of normal sizes (BestLayoutDense.cpp) ----

// The most pieces in every sub-rectangle whose sides are normal sizes (sums
// i * P + j * Q) up to a frame, by counts alone. Each row of cells is kept
// at every millimetre as well (a length holds what its largest normal size
// below holds), so a cell tries its cuts millimetre by millimetre in
// straight runs that become vector instructions.
struct DenseTable {
    int64_t p = 0, q = 0, x = 0, y = 0;
    std::vector<int64_t> sizes; // the normal sizes up to the longer side
    std::vector<int32_t> below; // for each length, the index of the largest normal size not above it
    std::size_t nx = 0, ny = 0; // normal sizes up to x and up to y
    // rows[j * (x + 1) + z]: the cell of the largest normal width not above
    // z and height sizes[j]; columns[i * (y + 1) + z] likewise up the
    // column of width sizes[i].
    std::unique_ptr<int32_t[]> rows;
    std::unique_ptr<int32_t[]> columns;
    // The columns (widths sizes[0 .. filled - 1]) filled to the end.
    std::size_t filled = 0;

    int32_t Value(std::size_t i, std::size_t j) const { return rows[j * (x + 1) + sizes[i]]; }
    // Whether the table answers frame f exactly.
    bool Holds(const Frame& f) const
    {
        return rows && f.P == p && f.Q == q && f.X <= x && f.Y <= y &&
               static_cast<std::size_t>(below[f.X]) < filled;
    }
};

// The cuts of a table for the frame if no cell stopped early.
int64_t DenseWorstSteps(const Frame& f);
// Counts for frames up to f.X x f.Y; false when that would take more than
// steps cuts, or more memory than it may. A table stopped by its steps
// keeps the columns it finished, as the raster search does.
bool BuildDense(DenseTable& t, const Frame& f, int64_t steps, int64_t& spent);
// The layout of a frame the table holds, fewest grids first. memo: the
// fewest grids of each cell found so far, kept for the next frame read
// from the same table.
Candidate DenseLayout(const DenseTable& t, std::vector<int32_t>& memo, const Frame& f);

// ---- The job's shared table and the chooser (BestLayoutJob.cpp) ----

// The exact layout of a frame, by whichever exact search costs least
// within the steps its job allows it; false when none fits. Where the
// count is proven already (provenCount), only the searches that cost the
// job no steps run: they may find a layout of fewer grids.
bool ExactLayout(const Frame& f, const TBestSearchLimits& limits, TBestJob* job, bool provenCount,
                 Candidate& out);

} // namespace pel::best
