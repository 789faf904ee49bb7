// The best guillotine layout of a block. How the search is built, in one
// place:
//
// Boxes. Each piece with the gap above and to its right is a box P x Q in
// the frame (a + g) x (b + g) (BestLayoutParts.h): pieces apart by the gap
// are boxes that do not overlap.
//
// The bound. Push every box of a layout down and then left as far as it
// goes: the far edges of the boxes then lie on normal sizes, sums i P + j Q,
// so the layout fits in NormalMax(X) x NormalMax(Y), the largest normal
// sizes within the frame, and holds at most that area over P Q boxes
// (AreaBound). A layout that reaches the bound is the best.
//
// The cuts searched are complete. Pushed so, a guillotine layout's first cut
// can move back to the far edge of the boxes before it, a normal size s,
// and the part beyond it holds what NormalMax(X - s), the largest normal
// size within its side, holds. So the best count of a rectangle is its
// better grid or the best, over the cuts at normal sizes up to half a side
// (a cut beyond half repeats one below it), of its two parts' counts. The
// dense table (BestLayoutDense.cpp) tries exactly those cuts over every
// normal size up to the frame. The raster search (BestLayoutRaster.cpp)
// keeps only the raster sizes of a side X, NormalMax(X - z) for normal z:
// moving a cut on until the part beyond it is exactly NormalMax(X - s)
// leaves before it X - NormalMax(X - s), which holds what its own largest
// normal size, again a raster size, holds; so cuts between raster sizes
// lose nothing. A raster size of a raster size is one of the side
// (NormalMax(NormalMax(X - y) - z) = NormalMax(X - y - z)), so the table is
// closed under its own cuts and every cell of it exact, also in a table
// over the sizes of several frames of one piece.
//
// Proven. A count is proven when it is the most any guillotine layout
// reaches: when it equals the bound, or when the exact search filled every
// cell it reads (a search stopped by its steps still answers the narrower
// frames whose columns it finished). Nothing else counts, the number of
// grids least of all: among the layouts of the best count the one of fewest
// grids is preferred, but looking for it never decides a proof, and once
// the count is proven it is looked for only where that costs the job no
// steps.
//
// The order. The grid, then the quick searches (the best two-block layout,
// three-stage strips both ways; BestLayoutSimple.cpp), then, unless they
// reached the bound with at most two grids, the exact search that the
// chooser (BestLayoutJob.cpp) picks within the steps of the block's job;
// why a block's proof does not hang on its neighbours' searches is argued
// there.
#include "calc/best/BestLayout.h"

#include "calc/best/BestLayoutParts.h"

#include <utility>

namespace pel {

using namespace best;

namespace {

bool ValidPiece(int32_t w, int32_t h, int32_t g)
{
    return w > 0 && h > 0 && g >= 0;
}

Frame MakeFrame(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g)
{
    return {int64_t{a} + g, int64_t{b} + g, int64_t{w} + g, int64_t{h} + g};
}

TBestLayout Result(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g, Candidate c)
{
    TBestLayout layout;
    layout.usableWidth = a;
    layout.usableHeight = b;
    layout.pieceWidth = w;
    layout.pieceHeight = h;
    layout.gap = g;
    layout.count = c.count;
    layout.regions = std::move(c.regions);
    return layout;
}

} // namespace

TBestLayout BestGrid(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g)
{
    if (!ValidPiece(w, h, g))
        return Result(a, b, w, h, g, {});
    const Frame f = MakeFrame(a, b, w, h, g);
    TBestLayout layout = Result(a, b, w, h, g, Grid(f, 0, 0, f.X, f.Y));
    layout.bound = AreaBound(f);
    return layout;
}

TBestLayout BestTwoBlock(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g)
{
    if (!ValidPiece(w, h, g))
        return Result(a, b, w, h, g, {});
    const Frame f = MakeFrame(a, b, w, h, g);
    TBestLayout layout = Result(a, b, w, h, g, TwoBlock(f));
    layout.bound = AreaBound(f);
    return layout;
}

TBestLayout OneWayGrid(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g, bool turned)
{
    if (!ValidPiece(w, h, g))
        return Result(a, b, w, h, g, {});
    const Frame f = MakeFrame(a, b, w, h, g);
    Candidate c;
    if (turned)
        AddGrid(c, 0, 0, Fit(f.X, f.Q), Fit(f.Y, f.P), true);
    else
        AddGrid(c, 0, 0, Fit(f.X, f.P), Fit(f.Y, f.Q), false);
    TBestLayout layout = Result(a, b, w, h, g, std::move(c));
    layout.proven = true;
    layout.bound = layout.count;
    return layout;
}

TBestLayout FindBestLayout(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g,
                           const TBestSearchLimits& limits, TBestJob* job)
{
    if (!ValidPiece(w, h, g))
        return Result(a, b, w, h, g, {});
    const Frame f = MakeFrame(a, b, w, h, g);

    const int64_t bound = AreaBound(f);
    Candidate best = Grid(f, 0, 0, f.X, f.Y);
    bool proven = best.count >= bound;

    const bool searchable = f.X <= kMaxSearchSide && f.Y <= kMaxSearchSide;
    if (!proven && searchable) {
        // The quick searches first: where they reach the bound the count is
        // proven without a table.
        for (Candidate c : {TwoBlock(f), StripsUp(f, limits.stripSteps),
                            TransposeBack(StripsUp(Transposed(f), limits.stripSteps))})
            if (c.Key() > best.Key())
                best = std::move(c);
        proven = best.count >= bound;
        // At the bound with at most two grids nothing is left to find; with
        // more grids the exact search may still find fewer, where that costs
        // the job nothing.
        if (!proven || best.regions.size() > 2) {
            Candidate exact;
            if (ExactLayout(f, limits, job, proven, exact)) {
                best = std::move(exact);
                proven = true;
            }
        }
    }

    TBestLayout layout = Result(a, b, w, h, g, std::move(best));
    layout.proven = proven;
    layout.bound = proven ? layout.count : bound;
    return layout;
}

std::vector<TMmRect> LayoutPieces(const TBestLayout& layout)
{
    std::vector<TMmRect> pieces;
    for (const TBestRegion& r : layout.regions) {
        const int32_t width = r.turned ? layout.pieceHeight : layout.pieceWidth;
        const int32_t height = r.turned ? layout.pieceWidth : layout.pieceHeight;
        // A piece and a gap may pass the 32-bit range together; a piece's
        // own corner lies inside the usable rectangle.
        const int64_t stepAcross = int64_t{width} + layout.gap;
        const int64_t stepUp = int64_t{height} + layout.gap;
        for (int32_t row = 0; row < r.rows; ++row)
            for (int32_t column = 0; column < r.columns; ++column)
                pieces.push_back({static_cast<int32_t>(r.x + column * stepAcross),
                                  static_cast<int32_t>(r.y + row * stepUp), width, height});
    }
    return pieces;
}

} // namespace pel
