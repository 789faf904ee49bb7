#include "calc/press/CutPlan.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pel {

namespace {

// A part of the stack: its rectangle and its pieces, the range
// [begin, end) of the planner's one list of pieces.
struct TPart {
    int id = 0;
    TMmRect rect;
    std::size_t begin = 0;
    std::size_t end = 0;
};

int32_t Right(const TMmRect& r)
{
    return r.x + r.width;
}
int32_t Top(const TMmRect& r)
{
    return r.y + r.height;
}

// Plans in place: a split reorders the part's range into its low and high
// pieces (each in the order given), so no part copies its pieces. Without
// a plan to fill it only counts, as the quote needs.
class TPlanner {
public:
    TPlanner(std::vector<TMmRect> pieces, TCutPlan* plan) : pieces_(std::move(pieces)), plan_(plan) {}

    void Run(const TMmRect& sheet)
    {
        // Depth first, the low side of each split before the high side, as
        // the cutter works one stack down before going back to the rest.
        std::vector<TPart> stack;
        stack.push_back({0, sheet, 0, pieces_.size()});
        while (!stack.empty()) {
            TPart part = stack.back();
            stack.pop_back();
            if (MoreToCut(part))
                TrimWaste(part);
            if (part.end - part.begin == 1) {
                if (plan_)
                    plan_->pieces.push_back(pieces_[part.begin]);
                continue;
            }
            auto [low, high] = Split(part);
            stack.push_back(high);
            stack.push_back(low);
        }
    }

    int64_t splits = 0;
    int64_t trims = 0;

private:
    void Cut(const TPart& part, bool vertical, int32_t at, bool trim, int low, int high)
    {
        if (plan_) {
            TKnifeCut cut;
            cut.part = part.id;
            cut.partRect = part.rect;
            cut.vertical = vertical;
            cut.at = at;
            cut.distance = at - (vertical ? part.rect.x : part.rect.y);
            cut.turn = cuts_ > 0 && lastVertical_ != vertical;
            cut.trim = trim;
            cut.low = low;
            cut.high = high;
            plan_->cuts.push_back(cut);
        }
        ++cuts_;
        lastVertical_ = vertical;
        ++(trim ? trims : splits);
    }

    // Cuts the part down to its pieces' bounding box, the sides that need no
    // turn of the stack first.
    void TrimWaste(TPart& part)
    {
        TMmRect box = pieces_[part.begin];
        for (std::size_t i = part.begin; i < part.end; ++i) {
            const TMmRect& p = pieces_[i];
            const int32_t right = std::max(Right(box), Right(p));
            const int32_t top = std::max(Top(box), Top(p));
            box.x = std::min(box.x, p.x);
            box.y = std::min(box.y, p.y);
            box.width = right - box.x;
            box.height = top - box.y;
        }
        const bool verticalFirst = cuts_ == 0 || lastVertical_;
        for (int pass = 0; pass < 2; ++pass) {
            if ((pass == 0) == verticalFirst) {
                TrimSide(part, true, box.x, true);
                TrimSide(part, true, Right(box), false);
            } else {
                TrimSide(part, false, box.y, true);
                TrimSide(part, false, Top(box), false);
            }
        }
    }

    // lowSide: the waste lies below (or left of) the line.
    void TrimSide(TPart& part, bool vertical, int32_t at, bool lowSide)
    {
        TMmRect& r = part.rect;
        const int32_t from = vertical ? r.x : r.y;
        const int32_t to = vertical ? Right(r) : Top(r);
        if (at <= from || at >= to)
            return;
        Cut(part, vertical, at, true, lowSide ? -1 : part.id, lowSide ? part.id : -1);
        if (vertical) {
            if (lowSide) {
                r.width = to - at;
                r.x = at;
            } else {
                r.width = at - from;
            }
        } else if (lowSide) {
            r.height = to - at;
            r.y = at;
        } else {
            r.height = at - from;
        }
    }

    // The lowest line across the part that crosses no piece: the largest
    // far edge of the pieces starting before it is at or before the next
    // piece's near edge.
    std::optional<int32_t> LowestLine(const TPart& part, bool vertical)
    {
        spans_.clear();
        for (std::size_t i = part.begin; i < part.end; ++i) {
            const TMmRect& p = pieces_[i];
            spans_.push_back(vertical ? std::pair{p.x, Right(p)} : std::pair{p.y, Top(p)});
        }
        std::sort(spans_.begin(), spans_.end());
        int32_t reach = spans_.front().second;
        for (std::size_t i = 1; i < spans_.size(); ++i) {
            if (spans_[i].first >= reach)
                return reach;
            reach = std::max(reach, spans_[i].second);
        }
        return std::nullopt;
    }

    // A side that is one piece exactly is finished.
    bool MoreToCut(const TPart& part) const
    {
        const TMmRect& p = pieces_[part.begin];
        const TMmRect& r = part.rect;
        return part.end - part.begin > 1 || p.x != r.x || p.y != r.y || p.width != r.width ||
               p.height != r.height;
    }

    std::pair<TPart, TPart> Split(const TPart& part)
    {
        bool vertical = true;
        std::optional<int32_t> line = LowestLine(part, true);
        if (!line) {
            vertical = false;
            line = LowestLine(part, false);
        }
        if (!line)
            throw std::invalid_argument("pieces no straight cut separates");
        const int32_t at = *line;
        // The low pieces first, then the high ones, each kept in order.
        high_.clear();
        std::size_t mid = part.begin;
        for (std::size_t i = part.begin; i < part.end; ++i) {
            const TMmRect& p = pieces_[i];
            if ((vertical ? p.x : p.y) < at)
                pieces_[mid++] = p;
            else
                high_.push_back(p);
        }
        std::copy(high_.begin(), high_.end(), pieces_.begin() + static_cast<std::ptrdiff_t>(mid));
        TPart low{++lastId_, part.rect, part.begin, mid};
        TPart high{++lastId_, part.rect, mid, part.end};
        if (vertical) {
            low.rect.width = at - part.rect.x;
            high.rect.x = at;
            high.rect.width = Right(part.rect) - at;
        } else {
            low.rect.height = at - part.rect.y;
            high.rect.y = at;
            high.rect.height = Top(part.rect) - at;
        }
        Cut(part, vertical, at, false, MoreToCut(low) ? low.id : -1, MoreToCut(high) ? high.id : -1);
        // The gap strip goes at once, the second cut of the split.
        int32_t nearEdge = vertical ? Right(high.rect) : Top(high.rect);
        for (std::size_t i = high.begin; i < high.end; ++i)
            nearEdge = std::min(nearEdge, vertical ? pieces_[i].x : pieces_[i].y);
        TrimSide(high, vertical, nearEdge, true);
        return {low, high};
    }

    std::vector<TMmRect> pieces_;
    TCutPlan* plan_;
    std::vector<std::pair<int32_t, int32_t>> spans_;
    std::vector<TMmRect> high_;
    int lastId_ = 0;
    int64_t cuts_ = 0;
    bool lastVertical_ = false;
};

void CheckOnSheet(int32_t width, int32_t height, const std::vector<TMmRect>& pieces)
{
    for (const TMmRect& p : pieces)
        if (p.width <= 0 || p.height <= 0 || p.x < 0 || p.y < 0 || Right(p) > width || Top(p) > height)
            throw std::invalid_argument("a piece outside the sheet");
}

} // namespace

TCutPlan PlanCuts(int32_t width, int32_t height, const std::vector<TMmRect>& pieces)
{
    TCutPlan plan;
    if (pieces.empty())
        return plan;
    CheckOnSheet(width, height, pieces);
    plan.pieces.reserve(pieces.size());
    TPlanner planner(pieces, &plan);
    planner.Run({0, 0, width, height});
    plan.splits = planner.splits;
    plan.trims = planner.trims;
    return plan;
}

int64_t CutCount(int32_t width, int32_t height, std::vector<TMmRect> pieces)
{
    if (pieces.empty())
        return 0;
    CheckOnSheet(width, height, pieces);
    TPlanner planner(std::move(pieces), nullptr);
    planner.Run({0, 0, width, height});
    return planner.splits + planner.trims;
}

std::vector<TMmRect> SheetPieces(const TLayoutDrawing& d)
{
    std::vector<TMmRect> pieces;
    pieces.reserve(d.pieces.size());
    for (const TDrawnPiece& p : d.pieces)
        pieces.push_back({d.usable.x + p.rect.x, d.usable.y + p.rect.y, p.rect.width, p.rect.height});
    return pieces;
}

TCutPlan PlanCutsOf(const TLayoutDrawing& d)
{
    return PlanCuts(d.cutWidth, d.cutHeight, SheetPieces(d));
}

int64_t GridCutCount(const TGridGeometry& g, bool turned)
{
    if (!g.drawn || (turned && g.columns % 2 != 0))
        return 0;
    const int64_t usedW = UsedWidth(g);
    const int64_t usedH = UsedHeight(g);
    // Turned, the backs reach the usable rectangle's far side.
    const int64_t reachW = turned ? g.usable.width : usedW;
    int64_t cuts = (g.usable.x > 0) + (g.usable.x + reachW < g.cutWidth) + (g.usable.y > 0) +
                   (g.usable.y + usedH < g.cutHeight);
    const int64_t splits = int64_t{g.columns} * g.rows - 1;
    cuts += g.gap > 0 ? 2 * splits : splits;
    // Between the halves lies the gap and whatever the grid left over.
    if (turned && g.gap == 0 && usedW < g.usable.width)
        ++cuts;
    return cuts;
}

} // namespace pel
