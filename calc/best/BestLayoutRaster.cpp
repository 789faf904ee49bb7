// The exact search over raster sizes: a dynamic programme over the
// sub-rectangles whose sides are raster sizes, by counts alone. Each cell is
// its better grid or its best cut at a raster size; cuts beyond half a side
// repeat a cut at the other half. The fewest grids among the layouts of the
// best count are found afterwards, only along the cuts that keep the count.
// The steps are the cuts tried, counted as they are tried, so a search that
// stops early in most cells runs however large its worst case would be.
#include "calc/best/BestLayoutParts.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pel::best {

namespace {

// Eight bytes a cell.
constexpr int64_t kMaxTableCells = int64_t{4} << 20;
// Finding the fewest grids stops looking into new cells beyond this many
// cuts; the layout then holds the best count, its grids not always the
// fewest.
constexpr int64_t kMaxGridsSteps = 300'000;
constexpr int32_t kUnknown = -1;
constexpr int32_t kMany = 1 << 20;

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

} // namespace

// A guillotine cut of cell i, j into the cells a and b (a first, at the
// cell's origin): across (a vertical cut) or up.
struct RasterSearch::Split {
    bool across = true;
    std::size_t ai = 0, aj = 0, bi = 0, bj = 0;
};

// Calls visit for every cut of cell i, j into two raster sizes, the
// smaller part first, across cuts before up cuts, until visit returns
// false.
template <class Visit> void RasterSearch::ForEachCut(std::size_t i, std::size_t j, Visit visit)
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

RasterSearch::RasterSearch(const Frame& f)
    : p_(f.P), q_(f.Q), x_(f.X), y_(f.Y), across_(Normal(x_, p_, q_)), up_(Normal(y_, p_, q_)),
      nx_(across_.sizes.size()), ny_(up_.sizes.size())
{
}

RasterSearch::RasterSearch(std::shared_ptr<const RasterSearch> earlier, const Frame& f)
    : p_(f.P), q_(f.Q), x_(std::max(f.X, earlier->x_)), y_(std::max(f.Y, earlier->y_)),
      across_(Union(earlier->across_, Normal(f.X, p_, q_))), up_(Union(earlier->up_, Normal(f.Y, p_, q_))),
      nx_(across_.sizes.size()), ny_(up_.sizes.size()), knownI_(IndexIn(across_, earlier->across_)),
      knownJ_(IndexIn(up_, earlier->up_)), earlier_(std::move(earlier))
{
    // Only the columns an earlier search finished are known.
    for (int32_t& k : knownI_)
        if (k >= 0 && static_cast<std::size_t>(k) >= earlier_->filled_)
            k = -1;
}

bool RasterSearch::Holds(const Frame& f) const
{
    auto has = [&](const NormalSizes& n, int64_t side) {
        if (side >= static_cast<int64_t>(n.below.size()))
            return false;
        return n.sizes[n.below[side]] == NormalMax(side, p_, q_);
    };
    return f.P == p_ && f.Q == q_ && has(across_, f.X) && has(up_, f.Y) &&
           static_cast<std::size_t>(across_.below[f.X]) < filled_;
}

bool RasterSearch::Startable(int64_t steps) const
{
    const int64_t cells = static_cast<int64_t>(nx_) * static_cast<int64_t>(ny_);
    return cells <= kMaxTableCells && cells <= steps;
}

int64_t RasterSearch::WorstSteps() const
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
    // A step for each cell not known, then its cuts.
    int64_t sum = static_cast<int64_t>(nx_) * static_cast<int64_t>(ny_) - knownX * knownY;
    for (std::size_t i = 0; i < nx_; ++i)
        sum += hx[i] * (static_cast<int64_t>(ny_) - (!knownI_.empty() && knownI_[i] >= 0 ? knownY : 0));
    for (std::size_t j = 0; j < ny_; ++j)
        sum += hy[j] * (static_cast<int64_t>(nx_) - (!knownJ_.empty() && knownJ_[j] >= 0 ? knownX : 0));
    return sum;
}

bool RasterSearch::Run(int64_t steps, int64_t& spent)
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
                               spent)) {
            earlier_.reset();
            return false;
        }
        filled_ = i1;
    }
    earlier_.reset();
    return true;
}

Candidate RasterSearch::Layout(const Frame& f)
{
    if (gridsMemo_.empty())
        gridsMemo_.assign(nx_ * ny_, kUnknown);
    gridsSteps_ = 0;
    Candidate c;
    Collect(static_cast<std::size_t>(across_.below[f.X]), static_cast<std::size_t>(up_.below[f.Y]), 0, 0, c);
    return c;
}

// The fewest grids of a layout of cell i, j that holds its count; kMany
// when that search ran out of steps first.
int32_t RasterSearch::Grids(std::size_t i, std::size_t j)
{
    int32_t& memo = gridsMemo_[i * ny_ + j];
    if (memo != kUnknown)
        return memo;
    const int32_t v = Value(i, j);
    const int64_t x = across_.sizes[i];
    const int64_t y = up_.sizes[j];
    if (v == 0)
        return memo = 0;
    if (GridCount(x, y, p_, q_) == v)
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

void RasterSearch::Collect(std::size_t i, std::size_t j, int64_t x0, int64_t y0, Candidate& c)
{
    const int32_t v = Value(i, j);
    const int64_t x = across_.sizes[i];
    const int64_t y = up_.sizes[j];
    if (v == 0)
        return;
    if (GridCount(x, y, p_, q_) == v) {
        AddCellGrid(c, x0, y0, x, y, p_, q_);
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
} // namespace pel::best
