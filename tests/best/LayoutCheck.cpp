/*
 * Checks a best layout without the code that found it. CheckLayout rebuilds each piece from the
 * regions, matches them against the listed pieces, and checks sizes, bounds and the count bound.
 * It then keeps splitting groups along lines that leave the gap until each piece stands alone, and
 * fails on any group no line splits. BruteBest gives a reference count by memoised recursion over
 * every cut position.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace pel::test {

namespace {

// The most pieces by guillotine cuts, tried at every millimetre: a cut
// splits the rectangle into two with the gap between them.
class BruteForce {
public:
    // The memo has b + 1 entries per x from 0 to a, with -1 for a size not yet solved. Only b is
    // kept, as the row stride.
    BruteForce(int a, int b, int w, int h, int g) : b_(b), w_(w), h_(h), g_(g), memo_((a + 1) * (b + 1), -1)
    {
    }

    // Counts one piece if it fits either way, else the best sum over every vertical and horizontal
    // cut, with the far side losing g. With 10 x 10 pieces, g 2 and x 22, a cut at 10 leaves 10,
    // so two pieces fit side by side.
    int Best(int x, int y)
    {
        // A far side thinner than the gap comes out zero or negative and holds nothing.
        if (x <= 0 || y <= 0)
            return 0;
        int& m = memo_[x * (b_ + 1) + y];
        if (m >= 0)
            return m;
        int best = (w_ <= x && h_ <= y) || (h_ <= x && w_ <= y) ? 1 : 0;
        for (int left = 1; left < x; ++left)
            best = std::max(best, Best(left, y) + Best(x - left - g_, y));
        for (int low = 1; low < y; ++low)
            best = std::max(best, Best(x, low) + Best(x, y - low - g_));
        return m = best;
    }

private:
    int b_, w_, h_, g_;
    std::vector<int> memo_;
};

// A total order on all four fields, so equal lists sort into equal sequences.
bool Before(const TMmRect& p, const TMmRect& q)
{
    return std::tie(p.x, p.y, p.width, p.height) < std::tie(q.x, q.y, q.width, q.height);
}

// Splits the pieces at every line across the given axis that no piece
// reaches within the gap; false when there is no such line.
bool SplitAlong(std::vector<TMmRect>& group, bool across, int64_t gap,
                std::vector<std::vector<TMmRect>>& parts)
{
    auto start = [across](const TMmRect& p) { return int64_t{across ? p.x : p.y}; };
    auto end = [across](const TMmRect& p) {
        return int64_t{across ? p.x : p.y} + (across ? p.width : p.height);
    };
    // After the sort by start, one sweep keeps reach, the furthest end so far. Piece i opens a new
    // part when it starts at least gap beyond reach, as x 28 does after reach 25 with gap 3.
    std::sort(group.begin(), group.end(),
              [&](const TMmRect& p, const TMmRect& q) { return start(p) < start(q); });
    std::vector<std::size_t> cuts;
    // Only called with groups of two or more, so group[0] exists.
    int64_t reach = end(group[0]);
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (reach + gap <= start(group[i]))
            cuts.push_back(i);
        reach = std::max(reach, end(group[i]));
    }
    // On false, parts is left untouched, so the other axis can still be tried.
    if (cuts.empty())
        return false;
    cuts.push_back(group.size());
    std::size_t from = 0;
    for (std::size_t to : cuts) {
        parts.emplace_back(group.begin() + from, group.begin() + to);
        from = to;
    }
    return true;
}

} // namespace

std::string CheckLayout(const TBestLayout& layout, const std::vector<TMmRect>& pieces)
{
    const int32_t w = layout.pieceWidth;
    const int32_t h = layout.pieceHeight;
    const int64_t g = layout.gap;

    // A region lays columns across and rows up from (r.x, r.y), swapping w and h when turned.
    // Turned 91 x 55 pieces with gap 3 put the second column at r.x + 58.
    int64_t inRegions = 0;
    std::vector<TMmRect> expected;
    for (const TBestRegion& r : layout.regions) {
        if (r.columns <= 0 || r.rows <= 0)
            return "a region without pieces";
        inRegions += int64_t{r.columns} * r.rows;
        const int32_t across = r.turned ? h : w;
        const int32_t up = r.turned ? w : h;
        for (int64_t i = 0; i < r.columns; ++i)
            for (int64_t j = 0; j < r.rows; ++j)
                expected.push_back({static_cast<int32_t>(r.x + i * (across + g)),
                                    static_cast<int32_t>(r.y + j * (up + g)), across, up});
    }
    if (inRegions != layout.count)
        return "count " + std::to_string(layout.count) + " but the regions hold " + std::to_string(inRegions);
    if (static_cast<int64_t>(pieces.size()) != layout.count)
        return "count " + std::to_string(layout.count) + " but " + std::to_string(pieces.size()) + " pieces";
    std::vector<TMmRect> listed = pieces;
    std::sort(listed.begin(), listed.end(), Before);
    std::sort(expected.begin(), expected.end(), Before);
    // Both lists have count entries by now, so a pairwise walk of the sorted lists compares them
    // whole.
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (Before(listed[i], expected[i]) || Before(expected[i], listed[i]))
            return "the pieces are not those of the regions";
    if (layout.count > layout.bound)
        return "count above the bound";

    for (const TMmRect& p : listed) {
        const bool plain = p.width == w && p.height == h;
        const bool turned = p.width == h && p.height == w;
        if (!plain && !turned)
            return "a piece of the wrong size";
        // Widened to 64 bits so x + width cannot overflow.
        if (p.x < 0 || p.y < 0 || int64_t{p.x} + p.width > layout.usableWidth ||
            int64_t{p.y} + p.height > layout.usableHeight)
            return "a piece outside the usable rectangle at " + std::to_string(p.x) + "," +
                   std::to_string(p.y);
    }

    // Cut every group as far as straight lines with the gap allow; a group
    // of two or more that no line splits is overlapping, too close or not
    // cuttable by a guillotine.
    std::vector<std::vector<TMmRect>> work;
    if (!listed.empty())
        work.push_back(std::move(listed));
    while (!work.empty()) {
        std::vector<TMmRect> group = std::move(work.back());
        work.pop_back();
        if (group.size() < 2)
            continue;
        std::vector<std::vector<TMmRect>> parts;
        // Lines across x are tried first. A group is faulted only when neither axis gives a line.
        if (!SplitAlong(group, true, g, parts) && !SplitAlong(group, false, g, parts))
            return "pieces near " + std::to_string(group[0].x) + "," + std::to_string(group[0].y) +
                   " overlap, lie closer than the gap or cannot be cut apart";
        for (auto& part : parts)
            work.push_back(std::move(part));
    }
    return {};
}

int BruteBest(int a, int b, int w, int h, int g)
{
    if (a <= 0 || b <= 0)
        return 0;
    return BruteForce(a, b, w, h, g).Best(a, b);
}

} // namespace pel::test
