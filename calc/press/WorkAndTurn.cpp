/*
 * Builds the work-and-turn (打ち返し) layout of a block: the fronts are the left half of a grid's
 * columns or a half sheet's best layout, and the backs are their mirror images across the usable
 * width. A refusal comes back as the text in why with allowed left false, not as an exception.
 * TurnDrawing then turns a TTurnLayout into a drawing with the turn's pieces, count and area
 * share.
 */
#include "calc/press/WorkAndTurn.h"

#include <algorithm>

namespace pel {

namespace {

// Reflects across the usable width: with width 100, a piece at x 10 and 30 wide lands at x 60, so
// it ends 10 from the right edge.
TMmRect Mirror(int32_t usableWidth, TMmRect r)
{
    r.x = usableWidth - r.x - r.width;
    return r;
}

// Back i mirrors front i, and keeps that front's turned flag.
void MirrorFronts(const TLayoutDrawing& grid, TTurnLayout& turn)
{
    turn.backs.reserve(turn.fronts.size());
    for (const TDrawnPiece& p : turn.fronts)
        turn.backs.push_back({Mirror(grid.usable.width, p.rect), p.turned});
}

} // namespace

const char* GridTurnRefusal(int64_t numberUp, int32_t columns)
{
    if (numberUp <= 0)
        return kTurnNothingFits;
    // An odd column count cannot split into two mirrored halves.
    if (columns % 2 != 0)
        return kTurnOddColumns;
    return nullptr;
}

TTurnLayout TurnOfGrid(const TLayoutDrawing& grid)
{
    TTurnLayout turn;
    if (const char* why = GridTurnRefusal(grid.numberUp, grid.columns)) {
        turn.why = why;
        return turn;
    }
    turn.allowed = true;
    turn.count = grid.numberUp;
    // Row by row, the left half's columns; a grid too large to draw keeps its
    // count and no positions.
    for (std::size_t i = 0; i < grid.pieces.size(); ++i)
        if (static_cast<int32_t>(i % grid.columns) < grid.columns / 2)
            turn.fronts.push_back(grid.pieces[i]);
    MirrorFronts(grid, turn);
    return turn;
}

const char* BestTurnRefusal(const TBestLayout& half)
{
    return half.count <= 0 ? kTurnNothingFits : nullptr;
}

std::vector<TMmRect> BestTurnPieces(int32_t usableWidth, const TBestLayout& half)
{
    // Past kMostDrawnPieces no positions are made, though TurnOfBest still sets the count.
    if (BestTurnRefusal(half) || 2 * half.count > kMostDrawnPieces)
        return {};
    std::vector<TMmRect> pieces = LayoutPieces(half);
    const std::size_t fronts = pieces.size();
    for (std::size_t i = 0; i < fronts; ++i)
        pieces.push_back(Mirror(usableWidth, pieces[i]));
    return pieces;
}

TTurnLayout TurnOfBest(const TLayoutDrawing& grid, const TBestLayout& half)
{
    TTurnLayout turn;
    if (const char* why = BestTurnRefusal(half)) {
        turn.why = why;
        return turn;
    }
    turn.allowed = true;
    turn.count = 2 * half.count;
    const std::vector<TMmRect> pieces = BestTurnPieces(grid.usable.width, half);
    // The first half are fronts and the second half their mirrors; both are empty when there are
    // too many pieces to draw.
    const std::size_t fronts = pieces.size() / 2;
    // Turned is taken relative to the grid's first piece; a square piece is never turned.
    const bool gridTurned = !grid.pieces.empty() && grid.pieces[0].rect.width != half.pieceWidth;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TMmRect& p = pieces[i];
        const bool turned = p.width != half.pieceWidth;
        (i < fronts ? turn.fronts : turn.backs).push_back({p, p.width != p.height && turned != gridTurned});
    }
    return turn;
}

TLayoutDrawing TurnDrawing(const TLayoutDrawing& grid, const TTurnLayout& turn)
{
    TLayoutDrawing d = grid;
    d.pieces.clear();
    d.figures.resize(std::min<std::size_t>(d.figures.size(), 2)); // cut and usable sizes stay
    if (!turn.allowed) {
        d.note = turn.why;
        return d;
    }
    // The count is clamped to fit numberUp's int32.
    d.numberUp = turn.count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(turn.count);
    // A count of 12 gives "打ち返し 12丁 (表 6・裏 6)".
    const std::string half = std::to_string(turn.count / 2);
    d.figures.push_back("打ち返し " + std::to_string(turn.count) + "丁 (表 " + half + "・裏 " + half + ")");
    d.pieces = turn.fronts;
    d.pieces.insert(d.pieces.end(), turn.backs.begin(), turn.backs.end());
    if (!turn.fronts.empty()) {
        const TMmRect& p = turn.fronts.front().rect;
        d.pieceArea =
            PercentText(turn.count * p.width * int64_t{p.height}, int64_t{d.cutWidth} * d.cutHeight);
        d.figures.push_back("取り率 " + d.pieceArea + "%");
        d.note.clear();
    } else {
        // Allowed, but with too many pieces to have positions.
        d.note = "丁数が多すぎて図に描けません";
    }
    return d;
}

} // namespace pel
