#include "calc/BestLayout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <tuple>

namespace pel {

namespace {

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

int64_t Key(int64_t count, int64_t grids)
{
    return count * kGridScale - grids;
}

int64_t Fit(int64_t side, int64_t box)
{
    return side >= box ? side / box : 0;
}

// The largest sum i * P + j * Q not above side (0 if none). Terms i >= Q
// change nothing (Q boxes of P swap for P of Q), so i stays below Q.
int64_t NormalMax(int64_t side, int64_t P, int64_t Q)
{
    if (side <= 0)
        return 0;
    const int64_t last = std::min(side / P, Q - 1);
    if (last > kMaxLoop)
        return side;
    int64_t best = 0;
    for (int64_t i = 0; i <= last && best < side; ++i)
        best = std::max(best, i * P + (side - i * P) / Q * Q);
    return best;
}

// Layout in a frame before it is turned back into the caller's terms.
struct Candidate {
    int64_t count = 0;
    std::vector<TBestRegion> regions;

    int64_t Key() const { return pel::Key(count, static_cast<int64_t>(regions.size())); }
};

void AddGrid(Candidate& c, int64_t x, int64_t y, int64_t columns, int64_t rows, bool turned)
{
    if (columns <= 0 || rows <= 0)
        return;
    c.count += columns * rows;
    c.regions.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(columns),
                         static_cast<int32_t>(rows), turned});
}

Candidate Grid(const Frame& f, int64_t x, int64_t y, int64_t width, int64_t height)
{
    const int64_t plain = Fit(width, f.P) * Fit(height, f.Q);
    const int64_t turned = Fit(width, f.Q) * Fit(height, f.P);
    Candidate c;
    if (turned > plain)
        AddGrid(c, x, y, Fit(width, f.Q), Fit(height, f.P), true);
    else
        AddGrid(c, x, y, Fit(width, f.P), Fit(height, f.Q), false);
    return c;
}

void Append(Candidate& to, const Candidate& from)
{
    to.count += from.count;
    to.regions.insert(to.regions.end(), from.regions.begin(), from.regions.end());
}

// The frame with across and up swapped: a plain box there is a turned one
// here.
Frame Transposed(const Frame& f)
{
    return {f.Y, f.X, f.P, f.Q};
}

Candidate TransposeBack(Candidate c)
{
    for (TBestRegion& r : c.regions)
        r = {r.y, r.x, r.rows, r.columns, !r.turned};
    return c;
}

// Vertical cuts at every multiple of a box side, a grid on each side.
Candidate TwoBlockAcross(const Frame& f)
{
    Candidate best = Grid(f, 0, 0, f.X, f.Y);
    for (int64_t box : {f.P, f.Q}) {
        if (f.X / box > kMaxLoop)
            continue;
        for (int64_t cut = box; cut < f.X; cut += box) {
            Candidate c = Grid(f, 0, 0, cut, f.Y);
            Append(c, Grid(f, cut, 0, f.X - cut, f.Y));
            if (c.Key() > best.Key())
                best = std::move(c);
        }
    }
    return best;
}

Candidate TwoBlock(const Frame& f)
{
    if (f.X > kMaxSearchSide || f.Y > kMaxSearchSide)
        return Grid(f, 0, 0, f.X, f.Y);
    Candidate across = TwoBlockAcross(f);
    Candidate up = TransposeBack(TwoBlockAcross(Transposed(f)));
    return up.Key() > across.Key() ? up : across;
}

// Three stages: strips across the whole width stacked up; each strip holds
// columns of plain boxes and columns of turned ones, each column a stack.
// Returns no regions when the search would take more than the steps.
Candidate StripsUp(const Frame& f, int64_t steps)
{
    const int64_t triesPerStrip = std::min(std::max(f.P, f.Q), f.X / std::min(f.P, f.Q) + 1);
    if ((f.Y / f.P + f.Y / f.Q) * (triesPerStrip + f.Y + 1) > steps)
        return {};
    std::vector<int64_t> heights;
    for (int64_t box : {f.P, f.Q})
        for (int64_t h = box; h <= f.Y; h += box)
            heights.push_back(h);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    const int64_t n = static_cast<int64_t>(heights.size());
    if (n == 0)
        return {};

    // The best strip of each height: plain columns first, turned after.
    struct Strip {
        int64_t key = 0;
        int64_t plainColumns = 0;
        int64_t turnedColumns = 0;
    };
    std::vector<Strip> strips(n);
    for (int64_t s = 0; s < n; ++s) {
        const int64_t plainRows = heights[s] / f.Q;
        const int64_t turnedRows = heights[s] / f.P;
        // Q plain columns take the width of P turned ones; so fewer than
        // that of the less yielding kind are enough to try.
        const bool plainYieldsMore = plainRows * f.Q >= turnedRows * f.P;
        const int64_t fewBox = plainYieldsMore ? f.Q : f.P;
        const int64_t manyBox = plainYieldsMore ? f.P : f.Q;
        const int64_t tries = std::min(f.X / fewBox, manyBox - 1);
        Strip best;
        for (int64_t few = 0; few <= tries; ++few) {
            const int64_t many = (f.X - few * fewBox) / manyBox;
            Strip c;
            c.plainColumns = plainRows > 0 ? (plainYieldsMore ? many : few) : 0;
            c.turnedColumns = turnedRows > 0 ? (plainYieldsMore ? few : many) : 0;
            c.key = Key(c.plainColumns * plainRows + c.turnedColumns * turnedRows,
                        (c.plainColumns > 0) + (c.turnedColumns > 0));
            if (c.key > best.key)
                best = c;
        }
        strips[s] = best;
    }

    // Unbounded knapsack of strips over the height.
    std::vector<int64_t> value(f.Y + 1, 0);
    std::vector<int64_t> last(f.Y + 1, -1); // strip on top, -1: one mm left empty
    for (int64_t y = 1; y <= f.Y; ++y) {
        value[y] = value[y - 1];
        for (int64_t s = 0; s < n && heights[s] <= y; ++s) {
            const int64_t v = value[y - heights[s]] + strips[s].key;
            if (v > value[y]) {
                value[y] = v;
                last[y] = s;
            }
        }
    }
    std::vector<int64_t> used;
    for (int64_t y = f.Y; y > 0;) {
        if (last[y] < 0) {
            --y;
            continue;
        }
        used.push_back(last[y]);
        y -= heights[last[y]];
    }

    // Equal strips one above the other: a stack that fills its strip
    // exactly carries on into the next as one grid.
    std::sort(used.begin(), used.end());
    Candidate c;
    int64_t y = 0;
    for (std::size_t i = 0; i < used.size();) {
        std::size_t j = i;
        while (j < used.size() && used[j] == used[i])
            ++j;
        const int64_t h = heights[used[i]];
        const int64_t m = static_cast<int64_t>(j - i);
        const Strip& s = strips[used[i]];
        const int64_t plainRows = h / f.Q;
        const int64_t turnedRows = h / f.P;
        const int64_t split = s.plainColumns * f.P;
        if (plainRows * f.Q == h)
            AddGrid(c, 0, y, s.plainColumns, plainRows * m, false);
        else
            for (int64_t k = 0; k < m; ++k)
                AddGrid(c, 0, y + k * h, s.plainColumns, plainRows, false);
        if (turnedRows * f.P == h)
            AddGrid(c, split, y, s.turnedColumns, turnedRows * m, true);
        else
            for (int64_t k = 0; k < m; ++k)
                AddGrid(c, split, y + k * h, s.turnedColumns, turnedRows, true);
        y += h * m;
        i = j;
    }
    return c;
}

// Every size i * P + j * Q up to the side, and for each length up to the
// side the index of the largest such size not above it.
struct NormalSizes {
    std::vector<int64_t> sizes;
    std::vector<int32_t> below;
};

NormalSizes Normal(int64_t side, int64_t P, int64_t Q)
{
    NormalSizes n;
    std::vector<char> reach(side + 1, 0);
    reach[0] = 1;
    std::vector<int64_t> largest(side + 1, 0);
    for (int64_t z = 1; z <= side; ++z) {
        reach[z] = (z >= P && reach[z - P]) || (z >= Q && reach[z - Q]);
        largest[z] = reach[z] ? z : largest[z - 1];
    }
    // Only the raster sizes, what is left of the side after a normal
    // length, can be the width of a part.
    std::vector<char> raster(side + 1, 0);
    for (int64_t z = 0; z <= side; ++z)
        if (reach[z])
            raster[largest[side - z]] = 1;
    n.below.resize(side + 1);
    for (int64_t z = 0; z <= side; ++z) {
        if (raster[z])
            n.sizes.push_back(z);
        n.below[z] = static_cast<int32_t>(n.sizes.size()) - 1;
    }
    return n;
}

// The sizes of both. Raster sizes of two sides of the same piece serve
// together: the raster sizes of a raster size are raster sizes of its side,
// so every cell of a table over the union is exact.
NormalSizes Union(const NormalSizes& a, const NormalSizes& b)
{
    NormalSizes n;
    std::set_union(a.sizes.begin(), a.sizes.end(), b.sizes.begin(), b.sizes.end(),
                   std::back_inserter(n.sizes));
    n.below.resize(std::max(a.below.size(), b.below.size()));
    std::size_t k = 0;
    for (std::size_t z = 0; z < n.below.size(); ++z) {
        while (k + 1 < n.sizes.size() && n.sizes[k + 1] <= static_cast<int64_t>(z))
            ++k;
        n.below[z] = static_cast<int32_t>(k);
    }
    return n;
}

// For each size of to, its index in from, or -1.
std::vector<int32_t> IndexIn(const NormalSizes& to, const NormalSizes& from)
{
    std::vector<int32_t> index(to.sizes.size(), -1);
    for (std::size_t k = 0; k < to.sizes.size(); ++k) {
        const int64_t z = to.sizes[k];
        if (z < static_cast<int64_t>(from.below.size()) && from.sizes[from.below[z]] == z)
            index[k] = from.below[z];
    }
    return index;
}

// The raster search's table as its filling sees it: best[i * ny + j] and
// across[j * nx + i] hold the same counts, each laid out so that one kind
// of cut reads them in a row.
struct RasterFill {
    const int64_t* xs; // raster widths
    const int64_t* ys; // raster heights
    const int32_t* belowY;
    std::size_t nx, ny;
    int64_t p, q;
    int32_t* best;
    int32_t* across;
    // Cells already known from an earlier table: known[knownI[i] * knownNy
    // + knownJ[j]] where both indices are 0 or more.
    const int32_t* known = nullptr;
    const int32_t* knownI = nullptr;
    const int32_t* knownJ = nullptr;
    std::size_t knownNy = 0;
};

constexpr std::size_t kRasterTile = 16;
constexpr std::size_t kPairRun = 32;

// The most of line[k] + line[rest[k]] for k from 1 to cuts, in runs of a
// fixed length (vectorised, the second part gathered), stopping at enough.
inline int32_t BestPair(const int32_t* line, const int32_t* rest, std::size_t cuts, int32_t best,
                        int64_t enough, int64_t& spent)
{
    std::size_t k = 1;
    for (; k + kPairRun <= cuts + 1 && best < enough; k += kPairRun) {
        for (std::size_t c = 0; c < kPairRun; ++c)
            best = std::max(best, line[k + c] + line[rest[k + c]]);
        spent += kPairRun;
    }
    for (; k <= cuts && best < enough; ++k) {
        best = std::max(best, line[k] + line[rest[k]]);
        ++spent;
    }
    return best;
}

// Fills the columns i0 up to i1, row by row; restAcross and cutsAcross
// give each column's cuts across, restUp is room for a row's cuts up.
// False once spent passes steps.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
bool FillRasterColumns(const RasterFill& t, std::size_t i0, std::size_t i1, const int32_t* restAcross,
                       const std::size_t* cutsAcross, int32_t* restUp, int64_t steps, int64_t& spentSoFar)
{
    int64_t spent = spentSoFar;
    for (std::size_t j = 0; j < t.ny && spent <= steps; ++j) {
        const int64_t y = t.ys[j];
        std::size_t k = 1;
        for (; k < t.ny && t.ys[k] * 2 <= y; ++k)
            restUp[k] = t.belowY[y - t.ys[k]];
        const std::size_t cutsUp = k - 1;
        const bool knownRow = t.known && t.knownJ[j] >= 0;
        for (std::size_t i = i0; i < i1; ++i) {
            if (knownRow && t.knownI[i] >= 0) {
                const int32_t v = t.known[t.knownI[i] * t.knownNy + t.knownJ[j]];
                t.best[i * t.ny + j] = v;
                t.across[j * t.nx + i] = v;
                continue;
            }
            const int64_t x = t.xs[i];
            auto best = static_cast<int32_t>(std::max(Fit(x, t.p) * Fit(y, t.q), Fit(x, t.q) * Fit(y, t.p)));
            // No layout beats the area: once a cut reaches it, stop.
            const int64_t area = x * y / (t.p * t.q);
            ++spent;
            if (best < area)
                best = BestPair(t.across + j * t.nx, restAcross + (i - i0) * t.nx, cutsAcross[i - i0], best,
                                area, spent);
            if (best < area)
                best = BestPair(t.best + i * t.ny, restUp, cutsUp, best, area, spent);
            t.best[i * t.ny + j] = best;
            t.across[j * t.nx + i] = best;
        }
    }
    spentSoFar = spent;
    return spent <= steps;
}

// The exact search: a dynamic programme over the sub-rectangles whose
// sides are raster sizes, by counts alone. Each cell is its better grid or
// its best cut at a raster size; cuts beyond half a side repeat a cut at
// the other half. The fewest grids among the layouts of the best count are
// found afterwards, only along the cuts that keep the count. The steps are
// the cuts tried, counted as they are tried, so a search that stops early
// in most cells runs however large its worst case would be.
class ExactSearch {
public:
    ExactSearch(const Frame& f)
        : p_(f.P), q_(f.Q), x_(f.X), y_(f.Y), across_(Normal(x_, p_, q_)), up_(Normal(y_, p_, q_)),
          nx_(across_.sizes.size()), ny_(up_.sizes.size())
    {
    }

    // A table over the sizes of an earlier one and those of frame f (the
    // same piece), which reuses the earlier table's cells once it has run.
    ExactSearch(std::shared_ptr<const ExactSearch> earlier, const Frame& f)
        : p_(f.P), q_(f.Q), x_(std::max(f.X, earlier->x_)), y_(std::max(f.Y, earlier->y_)),
          across_(Union(earlier->across_, Normal(f.X, p_, q_))),
          up_(Union(earlier->up_, Normal(f.Y, p_, q_))), nx_(across_.sizes.size()), ny_(up_.sizes.size()),
          knownI_(IndexIn(across_, earlier->across_)), knownJ_(IndexIn(up_, earlier->up_)),
          earlier_(std::move(earlier))
    {
    }

    // Whether the table answers frame f exactly: the largest normal size
    // not above each of its sides is one of the table's.
    bool Holds(const Frame& f) const
    {
        auto has = [&](const NormalSizes& n, int64_t side) {
            if (side >= static_cast<int64_t>(n.below.size()))
                return false;
            return n.sizes[n.below[side]] == NormalMax(side, p_, q_);
        };
        return f.P == p_ && f.Q == q_ && has(across_, f.X) && has(up_, f.Y);
    }

    bool SamePiece(const Frame& f) const { return f.P == p_ && f.Q == q_; }

    // Whether Run may start within the steps and kMaxTableCells.
    bool Startable(int64_t steps) const
    {
        const int64_t cells = static_cast<int64_t>(nx_) * static_cast<int64_t>(ny_);
        return cells <= kMaxTableCells && cells <= steps;
    }

    // The steps if no cell stopped early: each cell tries the cuts up to
    // half its width and half its height, except the cells an earlier table
    // knows.
    int64_t WorstSteps() const
    {
        auto halves = [](const NormalSizes& n) {
            std::vector<int64_t> h;
            for (int64_t s : n.sizes)
                h.push_back(n.below[s / 2]);
            return h;
        };
        const std::vector<int64_t> hx = halves(across_);
        const std::vector<int64_t> hy = halves(up_);
        auto knownCount = [](const std::vector<int32_t>& known) {
            return static_cast<int64_t>(
                std::count_if(known.begin(), known.end(), [](int32_t k) { return k >= 0; }));
        };
        const int64_t knownX = knownCount(knownI_);
        const int64_t knownY = knownCount(knownJ_);
        int64_t sum = 0;
        for (std::size_t i = 0; i < nx_; ++i)
            sum += hx[i] * (static_cast<int64_t>(ny_) - (!knownI_.empty() && knownI_[i] >= 0 ? knownY : 0));
        for (std::size_t j = 0; j < ny_; ++j)
            sum += hy[j] * (static_cast<int64_t>(nx_) - (!knownJ_.empty() && knownJ_[j] >= 0 ? knownX : 0));
        return sum;
    }

    // False when the table would take more than steps cuts or more memory
    // than kMaxTableCells; spent says how many it took.
    bool Run(int64_t steps, int64_t& spent)
    {
        spent = 0;
        // Every cell takes a step at least.
        const int64_t cells = static_cast<int64_t>(nx_) * static_cast<int64_t>(ny_);
        if (cells > kMaxTableCells || cells > steps)
            return false;
        // Every cell is written before it is read.
        best_.reset(new int32_t[nx_ * ny_]);
        bestAcross_.reset(new int32_t[nx_ * ny_]);
        RasterFill fill{across_.sizes.data(), up_.sizes.data(), up_.below.data(), nx_, ny_, p_, q_,
                        best_.get(),          bestAcross_.get()};
        if (earlier_) {
            fill.known = earlier_->best_.get();
            fill.knownI = knownI_.data();
            fill.knownJ = knownJ_.data();
            fill.knownNy = earlier_->ny_;
        }
        // Columns are filled kRasterTile at a time, row by row, so that a
        // row's cells are read from the cache by all of them.
        std::vector<int32_t> restAcross(kRasterTile * nx_, 0);
        std::vector<std::size_t> cutsAcross(kRasterTile, 0);
        std::vector<int32_t> restUp(ny_, 0);
        for (std::size_t i0 = 0; i0 < nx_; i0 += kRasterTile) {
            const std::size_t i1 = std::min(nx_, i0 + kRasterTile);
            for (std::size_t i = i0; i < i1; ++i) {
                const int64_t x = across_.sizes[i];
                std::size_t k = 1;
                for (; k < nx_ && across_.sizes[k] * 2 <= x; ++k)
                    restAcross[(i - i0) * nx_ + k] = across_.below[x - across_.sizes[k]];
                cutsAcross[i - i0] = k - 1;
            }
            if (!FillRasterColumns(fill, i0, i1, restAcross.data(), cutsAcross.data(), restUp.data(), steps,
                                   spent))
                return false;
        }
        earlier_.reset();
        return true;
    }

    // The layout of a frame the table holds, fewest grids first.
    Candidate Layout(const Frame& f)
    {
        if (gridsMemo_.empty())
            gridsMemo_.assign(nx_ * ny_, kUnknown);
        gridsSteps_ = 0;
        Candidate c;
        Collect(static_cast<std::size_t>(across_.below[f.X]), static_cast<std::size_t>(up_.below[f.Y]), 0, 0,
                c);
        return c;
    }

private:
    // Eight bytes a cell.
    static constexpr int64_t kMaxTableCells = int64_t{4} << 20;
    // Finding the fewest grids stops looking into new cells beyond this
    // many cuts; the layout then holds the best count, its grids not
    // always the fewest.
    static constexpr int64_t kMaxGridsSteps = 300'000;
    static constexpr int32_t kUnknown = -1;
    static constexpr int32_t kMany = 1 << 20;

    int32_t Value(std::size_t i, std::size_t j) const { return best_[i * ny_ + j]; }

    int64_t GridCount(int64_t x, int64_t y) const
    {
        return std::max(Fit(x, p_) * Fit(y, q_), Fit(x, q_) * Fit(y, p_));
    }

    // The fewest grids of a layout of cell i, j that holds its count;
    // kMany when that search ran out of steps first.
    int32_t Grids(std::size_t i, std::size_t j)
    {
        int32_t& memo = gridsMemo_[i * ny_ + j];
        if (memo != kUnknown)
            return memo;
        const int32_t v = Value(i, j);
        const int64_t x = across_.sizes[i];
        const int64_t y = up_.sizes[j];
        if (v == 0)
            return memo = 0;
        if (GridCount(x, y) == v)
            return memo = 1;
        if (gridsSteps_ > kMaxGridsSteps)
            return kMany;
        int32_t best = kMany;
        ForEachCut(i, j, [&](const Split& s) {
            if (best <= 2)
                return false; // no layout of two grids can be beaten
            ++gridsSteps_;
            if (Value(s.ai, s.aj) + Value(s.bi, s.bj) == v)
                best = std::min(best, Grids(s.ai, s.aj) + Grids(s.bi, s.bj));
            return true;
        });
        if (best >= kMany)
            return kMany; // not known: looked into again if asked
        return memo = best;
    }

    void Collect(std::size_t i, std::size_t j, int64_t x0, int64_t y0, Candidate& c)
    {
        const int32_t v = Value(i, j);
        const int64_t x = across_.sizes[i];
        const int64_t y = up_.sizes[j];
        if (v == 0)
            return;
        if (GridCount(x, y) == v) {
            if (Fit(x, q_) * Fit(y, p_) > Fit(x, p_) * Fit(y, q_))
                AddGrid(c, x0, y0, Fit(x, q_), Fit(y, p_), true);
            else
                AddGrid(c, x0, y0, Fit(x, p_), Fit(y, q_), false);
            return;
        }
        // The cut of fewest grids among those that keep the count; the
        // first one where none is known.
        int32_t fewest = kMany + 1;
        Split chosen{true, 0, j, 0, j}; // as before, should no cut keep the count
        ForEachCut(i, j, [&](const Split& s) {
            if (Value(s.ai, s.aj) + Value(s.bi, s.bj) != v)
                return true;
            const int32_t n = std::min(Grids(s.ai, s.aj) + Grids(s.bi, s.bj), kMany);
            if (n < fewest) {
                fewest = n;
                chosen = s;
            }
            return true;
        });
        Collect(chosen.ai, chosen.aj, x0, y0, c);
        if (chosen.across)
            Collect(chosen.bi, chosen.bj, x0 + across_.sizes[chosen.ai], y0, c);
        else
            Collect(chosen.bi, chosen.bj, x0, y0 + up_.sizes[chosen.aj], c);
    }

    // A guillotine cut of cell i, j into the cells a and b (a first, at the
    // cell's origin): across (a vertical cut) or up.
    struct Split {
        bool across = true;
        std::size_t ai = 0, aj = 0, bi = 0, bj = 0;
    };

    // Calls visit for every cut of cell i, j into two normal sizes, the
    // smaller part first, across cuts before up cuts, until visit returns
    // false.
    template <class Visit> void ForEachCut(std::size_t i, std::size_t j, Visit visit)
    {
        const int64_t x = across_.sizes[i];
        const int64_t y = up_.sizes[j];
        for (std::size_t k = 1; k < nx_ && across_.sizes[k] * 2 <= x; ++k) {
            const auto rest = static_cast<std::size_t>(across_.below[x - across_.sizes[k]]);
            if (!visit(Split{true, k, j, rest, j}))
                return;
        }
        for (std::size_t k = 1; k < ny_ && up_.sizes[k] * 2 <= y; ++k) {
            const auto rest = static_cast<std::size_t>(up_.below[y - up_.sizes[k]]);
            if (!visit(Split{false, i, k, i, rest}))
                return;
        }
    }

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
    std::shared_ptr<const ExactSearch> earlier_;
};

// The table a job shares: the most pieces in every sub-rectangle whose
// sides are sums i * P + j * Q (the normal sizes) up to the largest frame,
// by counts alone, so every block of the job reads its answer from it.
// Each row of cells is kept at every millimetre as well (a length holds
// what its largest normal size below holds), so a cell tries its cuts
// millimetre by millimetre in straight runs that become vector
// instructions. The steps are those cuts, counted as they are tried.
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

    int32_t Value(std::size_t i, std::size_t j) const { return rows[j * (x + 1) + sizes[i]]; }
    int64_t GridCount(int64_t w, int64_t h) const
    {
        return std::max(Fit(w, p) * Fit(h, q), Fit(w, q) * Fit(h, p));
    }
};

constexpr int64_t kRun = 128;

// The most of line[k] + line[side - k] for k in [from, last], in runs of
// a fixed length (vectorised at -O2 too), stopping at enough.
inline int32_t BestCut(const int32_t* line, int64_t from, int64_t last, int64_t side, int32_t best,
                       int64_t enough, int64_t& spent)
{
    int64_t k = from;
    for (; k + kRun - 1 <= last && best < enough; k += kRun) {
        for (int64_t c = 0; c < kRun; ++c)
            best = std::max(best, line[k + c] + line[side - k - c]);
        spent += kRun;
    }
    for (; k <= last && best < enough; ++k) {
        best = std::max(best, line[k] + line[side - k]);
        ++spent;
    }
    return best;
}

// Fills the columns i0 up to i1 of the table, row by row so that each
// row is read from the cache by all of them; false once spent passes steps.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
bool FillColumns(DenseTable& t, std::size_t i0, std::size_t i1, int64_t steps, int64_t& spentSoFar)
{
    const int64_t smallest = std::min(t.p, t.q);
    int64_t spent = spentSoFar;
    for (std::size_t j = 0; j < t.ny; ++j) {
        const int64_t y = t.sizes[j];
        const int64_t yEnd = j + 1 < t.ny ? t.sizes[j + 1] : t.y + 1;
        int32_t* row = t.rows.get() + j * (t.x + 1);
        for (std::size_t i = i0; i < i1; ++i) {
            const int64_t x = t.sizes[i];
            const int64_t xEnd = i + 1 < t.nx ? t.sizes[i + 1] : t.x + 1;
            int32_t* column = t.columns.get() + i * (t.y + 1);
            auto best = static_cast<int32_t>(t.GridCount(x, y));
            // No layout beats the area: once a cut reaches it, stop.
            const int64_t area = x * y / (t.p * t.q);
            ++spent;
            if (best < area)
                best = BestCut(row, smallest, x / 2, x, best, area, spent);
            if (best < area)
                best = BestCut(column, smallest, y / 2, y, best, area, spent);
            std::fill(row + x, row + xEnd, best);
            std::fill(column + y, column + yEnd, best);
        }
        if (spent > steps)
            break;
    }
    spentSoFar = spent;
    return spent <= steps;
}

// Counts for frames up to f.X x f.Y; false when that would take more than
// steps cuts, or memory beyond kMaxDenseCells.
bool BuildDense(DenseTable& t, const Frame& f, int64_t steps, int64_t& spent)
{
    // Four bytes each: two lines of 2000 mm for each of 2000 sizes.
    constexpr int64_t kMaxDenseCells = int64_t{8} << 20;
    constexpr std::size_t kTile = 64;
    t.p = f.P;
    t.q = f.Q;
    t.x = f.X;
    t.y = f.Y;
    const int64_t side = std::max(t.x, t.y);
    std::vector<char> reach(side + 1, 0);
    reach[0] = 1;
    t.sizes.clear();
    t.below.assign(side + 1, 0);
    for (int64_t z = 0; z <= side; ++z) {
        if (z > 0)
            reach[z] = (z >= t.p && reach[z - t.p]) || (z >= t.q && reach[z - t.q]);
        if (reach[z])
            t.sizes.push_back(z);
        t.below[z] = static_cast<int32_t>(t.sizes.size()) - 1;
    }
    t.nx = static_cast<std::size_t>(t.below[t.x]) + 1;
    t.ny = static_cast<std::size_t>(t.below[t.y]) + 1;
    const int64_t rowCells = static_cast<int64_t>(t.ny) * (t.x + 1);
    const int64_t columnCells = static_cast<int64_t>(t.nx) * (t.y + 1);
    // Every cell takes a step at least.
    if (rowCells + columnCells > kMaxDenseCells || static_cast<int64_t>(t.nx * t.ny) > steps)
        return false;
    t.rows.reset(new int32_t[rowCells]);
    t.columns.reset(new int32_t[columnCells]);
    for (std::size_t i0 = 0; i0 < t.nx; i0 += kTile)
        if (!FillColumns(t, i0, std::min(t.nx, i0 + kTile), steps, spent))
            return false;
    return true;
}

// The layout of one frame from the table, fewest grids first: the fewest
// grids among the layouts of the best count are found along the cuts that
// keep the count, at normal sizes.
class DenseLayout {
public:
    // memo: the fewest grids of each cell found so far (kUnknown where not),
    // kept for the next frame read from the same table.
    DenseLayout(const DenseTable& t, std::vector<int32_t>& memo) : t_(t), memo_(memo)
    {
        if (memo_.size() != t.nx * t.ny)
            memo_.assign(t.nx * t.ny, kUnknown);
    }

    Candidate Of(const Frame& f)
    {
        Candidate c;
        Collect(static_cast<std::size_t>(t_.below[f.X]), static_cast<std::size_t>(t_.below[f.Y]), 0, 0, c);
        return c;
    }

private:
    // Looking for the fewest grids stops trying new cells beyond this many
    // cuts; the layout then holds the best count, its grids not always the
    // fewest.
    static constexpr int64_t kMaxSteps = 300'000;
    static constexpr int32_t kUnknown = -1;
    static constexpr int32_t kMany = 1 << 20;

    // The cuts of cell i, j that keep its count: calls use(cut, rest, across).
    template <class Use> void CountKeepingCuts(std::size_t i, std::size_t j, Use use)
    {
        const int32_t v = t_.Value(i, j);
        const int64_t x = t_.sizes[i];
        const int64_t y = t_.sizes[j];
        for (std::size_t k = 1; t_.sizes[k] * 2 <= x; ++k) {
            ++steps_;
            const auto rest = static_cast<std::size_t>(t_.below[x - t_.sizes[k]]);
            if (t_.Value(k, j) + t_.Value(rest, j) == v && !use(k, rest, true))
                return;
        }
        for (std::size_t k = 1; t_.sizes[k] * 2 <= y; ++k) {
            ++steps_;
            const auto rest = static_cast<std::size_t>(t_.below[y - t_.sizes[k]]);
            if (t_.Value(i, k) + t_.Value(i, rest) == v && !use(k, rest, false))
                return;
        }
    }

    int32_t Grids(std::size_t i, std::size_t j)
    {
        int32_t& memo = memo_[i * t_.ny + j];
        if (memo != kUnknown)
            return memo;
        const int32_t v = t_.Value(i, j);
        if (v == 0)
            return memo = 0;
        if (t_.GridCount(t_.sizes[i], t_.sizes[j]) == v)
            return memo = 1;
        if (steps_ > kMaxSteps)
            return kMany; // not known: looked into again if asked
        int32_t best = kMany;
        CountKeepingCuts(i, j, [&](std::size_t k, std::size_t rest, bool across) {
            best = std::min(best, across ? Grids(k, j) + Grids(rest, j) : Grids(i, k) + Grids(i, rest));
            return best > 2;
        });
        if (best >= kMany)
            return kMany;
        return memo = best;
    }

    void Collect(std::size_t i, std::size_t j, int64_t x0, int64_t y0, Candidate& c)
    {
        const int32_t v = t_.Value(i, j);
        const int64_t x = t_.sizes[i];
        const int64_t y = t_.sizes[j];
        if (v == 0)
            return;
        if (t_.GridCount(x, y) == v) {
            if (Fit(x, t_.q) * Fit(y, t_.p) > Fit(x, t_.p) * Fit(y, t_.q))
                AddGrid(c, x0, y0, Fit(x, t_.q), Fit(y, t_.p), true);
            else
                AddGrid(c, x0, y0, Fit(x, t_.p), Fit(y, t_.q), false);
            return;
        }
        // The cut of fewest grids; the first one where none is known.
        int32_t fewest = kMany + 1;
        std::size_t cut = 0, rest = 0;
        bool acrossCut = true;
        CountKeepingCuts(i, j, [&](std::size_t k, std::size_t r, bool across) {
            const int32_t n = std::min(across ? Grids(k, j) + Grids(r, j) : Grids(i, k) + Grids(i, r), kMany);
            if (n < fewest) {
                fewest = n;
                cut = k;
                rest = r;
                acrossCut = across;
            }
            return fewest > 2;
        });
        if (acrossCut) {
            Collect(cut, j, x0, y0, c);
            Collect(rest, j, x0 + t_.sizes[cut], y0, c);
        } else {
            Collect(i, cut, x0, y0, c);
            Collect(i, rest, x0, y0 + t_.sizes[cut], c);
        }
    }

    const DenseTable& t_;
    std::vector<int32_t>& memo_;
    int64_t steps_ = 0;
};

} // namespace

class TBestJobTable {
public:
    DenseTable counts;
    std::vector<int32_t> grids; // DenseLayout's memo
    // The job's raster search, read by every later frame it holds and
    // grown by the sizes of those it does not.
    std::shared_ptr<ExactSearch> raster;
};

namespace {

// What one cut of the raster search costs in cuts of the table's runs.
constexpr int64_t kRasterStep = 2;

// The cuts of a table of normal sizes for the frame if no cell stopped
// early.
int64_t DenseWorstSteps(const Frame& f)
{
    const int64_t side = std::max(f.X, f.Y);
    std::vector<char> reach(side + 1, 0);
    reach[0] = 1;
    int64_t nx = 0, ny = 0, halvesX = 0, halvesY = 0;
    for (int64_t z = 0; z <= side; ++z) {
        if (z > 0)
            reach[z] = (z >= f.P && reach[z - f.P]) || (z >= f.Q && reach[z - f.Q]);
        if (!reach[z])
            continue;
        if (z <= f.X) {
            ++nx;
            halvesX += z / 2;
        }
        if (z <= f.Y) {
            ++ny;
            halvesY += z / 2;
        }
    }
    return halvesX * ny + halvesY * nx;
}

// The exact layout of a frame: from one of the job's tables where it holds
// the frame; by the search over raster sizes where that cannot take long;
// otherwise by the job's raster search grown by the frame's sizes, the
// frame's own raster search, or a table of normal sizes (the job's, grown
// to hold the frame), whichever costs least, within the steps. False when
// no exact search fits.
bool ExactLayout(const Frame& given, const TBestSearchLimits& limits, TBestJob* job, Candidate& out)
{
    const bool transpose = given.X < given.Y;
    const Frame f = transpose ? Transposed(given) : given;
    auto done = [&](Candidate c) {
        out = transpose ? TransposeBack(std::move(c)) : std::move(c);
        return true;
    };
    DenseTable* shared = job && job->table ? &job->table->counts : nullptr;
    const bool samePiece = shared && shared->rows && shared->p == f.P && shared->q == f.Q;
    if (samePiece && f.X <= shared->x && f.Y <= shared->y)
        return done(DenseLayout(*shared, job->table->grids).Of(f));
    const std::shared_ptr<ExactSearch> kept = job && job->table ? job->table->raster : nullptr;
    if (kept && kept->Holds(f))
        return done(kept->Layout(f));

    auto raster = std::make_shared<ExactSearch>(f);
    const bool rasterAllowed = limits.rasterSteps > 0;
    if (rasterAllowed && raster->WorstSteps() <= std::min(limits.rasterSteps, limits.exactSteps)) {
        int64_t spent = 0;
        raster->Run(std::numeric_limits<int64_t>::max(), spent);
        return done(raster->Layout(f));
    }

    Frame wanted = f;
    if (samePiece) {
        wanted.X = std::max(wanted.X, shared->x);
        wanted.Y = std::max(wanted.Y, shared->y);
    }
    const int64_t steps = job ? std::min(limits.exactSteps, job->left) : limits.exactSteps;
    int64_t rasterWorst = raster->WorstSteps() * kRasterStep;
    // The blocks of a job share most of their raster sizes (on the sweeps'
    // sheets a later block adds a tenth or none): the job's table grown by
    // the frame's sizes costs only the new cells and answers both.
    if (rasterAllowed && kept && kept->SamePiece(f)) {
        auto grown = std::make_shared<ExactSearch>(kept, f);
        const int64_t grownWorst = grown->WorstSteps() * kRasterStep;
        if (grownWorst <= rasterWorst && grown->Startable(steps / kRasterStep)) {
            raster = std::move(grown);
            rasterWorst = grownWorst;
        }
    }
    // Where few lengths are normal sizes, most of the table's millimetres
    // are wasted: the raster search costs less, even with a cut costing as
    // much as kRasterStep cuts of the table.
    const int64_t tableWorst = DenseWorstSteps(wanted);
    const bool byRaster = rasterAllowed && rasterWorst * 2 < tableWorst;
    // Few cells reach their bound early (the searches of the sweeps in
    // bench/README.md took 80 to 100 % of their worst case): one whose
    // worst case is twice the steps left would only spend them in vain,
    // and the steps stay for the smaller blocks.
    if ((byRaster ? rasterWorst : tableWorst) > 2 * steps)
        return false;
    if (byRaster) {
        int64_t spent = 0;
        const bool ran = raster->Run(steps / kRasterStep, spent);
        if (job)
            job->left = std::max<int64_t>(0, job->left - spent * kRasterStep);
        if (!ran)
            return false;
        if (job) {
            if (!job->table)
                job->table = std::make_shared<TBestJobTable>();
            job->table->raster = raster;
        }
        return done(raster->Layout(f));
    }
    DenseTable table;
    int64_t spent = 0;
    const bool built = BuildDense(table, wanted, steps, spent);
    if (job)
        job->left = std::max<int64_t>(0, job->left - spent);
    if (!built)
        return false;
    if (!job) {
        std::vector<int32_t> grids;
        return done(DenseLayout(table, grids).Of(f));
    }
    if (!job->table)
        job->table = std::make_shared<TBestJobTable>();
    job->table->counts = std::move(table);
    job->table->grids.clear();
    return done(DenseLayout(job->table->counts, job->table->grids).Of(f));
}

bool ValidPiece(int32_t w, int32_t h, int32_t g)
{
    return w > 0 && h > 0 && g >= 0;
}

Frame MakeFrame(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g)
{
    return {int64_t{a} + g, int64_t{b} + g, int64_t{w} + g, int64_t{h} + g};
}

// Every layout can be pushed down and left until each box's far edges lie
// on sums of box sides, so it fits in the largest such sums. Sides and
// boxes stay below 2^32 (an int32 size plus an int32 gap), so the products
// fit in 64 unsigned bits.
int64_t AreaBound(const Frame& f)
{
    const auto area =
        static_cast<uint64_t>(NormalMax(f.X, f.P, f.Q)) * static_cast<uint64_t>(NormalMax(f.Y, f.P, f.Q));
    return static_cast<int64_t>(area / (static_cast<uint64_t>(f.P) * static_cast<uint64_t>(f.Q)));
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
        // The quick searches first: at the bound with two grids they hold
        // the best layout of fewest grids, and the table is not needed.
        for (Candidate c : {TwoBlock(f), StripsUp(f, limits.stripSteps),
                            TransposeBack(StripsUp(Transposed(f), limits.stripSteps))})
            if (c.Key() > best.Key())
                best = std::move(c);
        proven = best.count >= bound && best.regions.size() <= 2;
        if (!proven) {
            Candidate exact;
            if (ExactLayout(f, limits, job, exact)) {
                best = std::move(exact);
                proven = true;
            }
        }
        proven = proven || best.count >= bound;
    }

    TBestLayout layout = Result(a, b, w, h, g, std::move(best));
    layout.proven = proven;
    layout.bound = proven ? layout.count : bound;
    return layout;
}

std::vector<TBestPiece> LayoutPieces(const TBestLayout& layout)
{
    std::vector<TBestPiece> pieces;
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
