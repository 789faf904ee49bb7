// The dense table: the most pieces in every sub-rectangle whose sides are
// normal sizes up to the job's largest frame, by counts alone, each line
// kept at every millimetre so that a cell's cuts are straight runs of
// vector instructions. Chosen where most lengths are normal sizes (small
// pieces), where it costs less than the raster search.
#include "calc/best/BestLayoutParts.h"

#include <algorithm>

namespace pel::best {

namespace {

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
            auto best = static_cast<int32_t>(GridCount(x, y, t.p, t.q));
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

// The layout of one frame from the table, fewest grids first: the fewest
// grids among the layouts of the best count are found along the cuts that
// keep the count, at normal sizes.
class DenseWalk {
public:
    // memo: the fewest grids of each cell found so far (kUnknown where not),
    // kept for the next frame read from the same table.
    DenseWalk(const DenseTable& t, std::vector<int32_t>& memo) : t_(t), memo_(memo)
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
        if (GridCount(t_.sizes[i], t_.sizes[j], t_.p, t_.q) == v)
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
        if (GridCount(x, y, t_.p, t_.q) == v) {
            AddCellGrid(c, x0, y0, x, y, t_.p, t_.q);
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
    // A step for each cell, then its cuts.
    return nx * ny + halvesX * ny + halvesY * nx;
}

bool BuildDense(DenseTable& t, const Frame& f, int64_t steps, int64_t& spent)
{
    // Four bytes each: two lines of 2000 mm for each of 2000 sizes.
    constexpr int64_t kMaxDenseCells = int64_t{8} << 20;
    constexpr std::size_t kTile = 64;
    t.filled = 0;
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
    for (std::size_t i0 = 0; i0 < t.nx; i0 += kTile) {
        const std::size_t i1 = std::min(t.nx, i0 + kTile);
        if (!FillColumns(t, i0, i1, steps, spent))
            return false;
        t.filled = i1;
    }
    return true;
}

Candidate DenseLayout(const DenseTable& t, std::vector<int32_t>& memo, const Frame& f)
{
    return DenseWalk(t, memo).Of(f);
}

} // namespace pel::best
