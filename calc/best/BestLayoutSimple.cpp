// Bounds and simple layouts: the area bound, the single grid, the best
// two-block layout and the three-stage strips. They are quick, and where
// they reach the bound they settle a block without the exact search.
#include "calc/best/BestLayoutParts.h"

#include <algorithm>
#include <utility>

namespace pel::best {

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

// The grid of a table's cell that holds its count as one grid.
void AddCellGrid(Candidate& c, int64_t x0, int64_t y0, int64_t x, int64_t y, int64_t p, int64_t q)
{
    if (Fit(x, q) * Fit(y, p) > Fit(x, p) * Fit(y, q))
        AddGrid(c, x0, y0, Fit(x, q), Fit(y, p), true);
    else
        AddGrid(c, x0, y0, Fit(x, p), Fit(y, q), false);
}

namespace {

void Append(Candidate& to, const Candidate& from)
{
    to.count += from.count;
    to.regions.insert(to.regions.end(), from.regions.begin(), from.regions.end());
}

} // namespace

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

namespace {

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

} // namespace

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

} // namespace pel::best
