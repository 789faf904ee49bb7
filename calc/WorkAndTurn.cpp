/*
 * Builds the work-and-turn (打ち返し) layout of a block and its drawing. The front pieces fill the
 * left half, and their mirror images across the usable width are the backs. TurnOfGrid takes the
 * fronts from the grid drawing's left columns, while TurnOfBest takes them from a best layout of
 * the half. Both leave a TTurnLayout that MirrorFronts completes. TurnDrawing keeps the grid
 * drawing's frame and replaces its pieces and figures with the turn's, or sets the refusal note.
 */
#include "calc/WorkAndTurn.h"

#include <algorithm>

namespace pel {

namespace {

TDrawnPiece Mirror(const TLayoutDrawing& grid, const TDrawnPiece& p)
{
    TDrawnPiece m = p;
    // Reflects across the usable width as x' = W − x − w: with W = 600, a piece at x = 10 that is
    // 100 wide lands at 490.
    m.rect.x = grid.usable.width - p.rect.x - p.rect.width;
    return m;
}

void MirrorFronts(const TLayoutDrawing& grid, TTurnLayout& turn)
{
    turn.backs.reserve(turn.fronts.size());
    for (const TDrawnPiece& p : turn.fronts)
        turn.backs.push_back(Mirror(grid, p));
}

} // namespace

const char* GridTurnRefusal(int64_t numberUp, int32_t columns)
{
    if (numberUp <= 0)
        return kTurnNothingFits;
    // Odd columns cannot split into two equal halves, so a grid with 3 columns is refused.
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

TTurnLayout TurnOfBest(const TLayoutDrawing& grid, const TBestLayout& half)
{
    TTurnLayout turn;
    if (half.count <= 0) {
        turn.why = kTurnNothingFits;
        return turn;
    }
    turn.allowed = true;
    turn.count = 2 * half.count;
    // Past the drawable limit the count stands but no positions are made, so TurnDrawing gets
    // empty fronts and shows its too-many note.
    if (turn.count > kMostDrawnPieces)
        return turn;
    // The grid counts as turned when its first piece's width differs from the half's piece width.
    // A front is marked turned only when it lies the other way from the grid's pieces and is not
    // square.
    const bool gridTurned = !grid.pieces.empty() && grid.pieces[0].rect.width != half.pieceWidth;
    for (const TBestPiece& p : LayoutPieces(half)) {
        const bool turned = p.width != half.pieceWidth;
        turn.fronts.push_back({{p.x, p.y, p.width, p.height}, p.width != p.height && turned != gridTurned});
    }
    MirrorFronts(grid, turn);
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
    // The count is clamped to INT32_MAX to fit numberUp.
    d.numberUp = turn.count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(turn.count);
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
        d.note = "丁数が多すぎて図に描けません";
    }
    return d;
}

} // namespace pel
