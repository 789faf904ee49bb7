#include "calc/best/BestDrawing.h"

#include "calc/grid/Arith.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pel {

namespace {

// The best layout of the block's pieces in a x b, keeping to the grain rule
// as the table applied it.
TBestLayout BestLayoutIn(const TLayoutTable& table, int block, int32_t gap, const TLayoutSettings& settings,
                         int32_t a, int32_t b, TBestJob* job)
{
    if (table.IsEmpty(block))
        return FindBestLayout(a, b, 0, 0, gap); // no piece size: count 0
    const int32_t w = table.ReadNumber(block, TCell::PieceWidth);
    const int32_t h = table.ReadNumber(block, TCell::PieceHeight);

    // A count other than its fits' product was dropped by the grain rule.
    // CountA lays the height along Usable1, which runs across when the
    // gripper is on the long edge: then its pieces are the turned ones.
    auto read = [&](TCell cell) { return table.ReadNumber(block, cell); };
    const bool dropA = read(TCell::CountA) != Mul32(read(TCell::FitH1), read(TCell::FitW2));
    const bool dropB = read(TCell::CountB) != Mul32(read(TCell::FitW1), read(TCell::FitH2));
    const bool aTurned = settings.series[SeriesOf(block) - 1].longEdge;
    if (dropA && dropB)
        return FindBestLayout(a, b, 0, 0, gap);
    if (dropA || dropB)
        return OneWayGrid(a, b, w, h, gap, dropA ? !aTurned : aTurned);
    return FindBestLayout(a, b, w, h, gap, {}, job);
}

} // namespace

TBestLayout BestLayoutOfBlock(const TLayoutTable& table, const TLayoutDrawing& grid,
                              const TLayoutSettings& settings, TBestJob* job)
{
    return BestLayoutIn(table, grid.block, grid.gap, settings, grid.usable.width, grid.usable.height, job);
}

TBestLayout BestLayoutOfHalf(const TLayoutTable& table, const TGridGeometry& grid,
                             const TLayoutSettings& settings, TBestJob* job)
{
    const int32_t half = std::max(grid.usable.width - grid.gap, 0) / 2;
    return BestLayoutIn(table, grid.block, grid.gap, settings, half, grid.usable.height, job);
}

TBestLayout BestLayoutOfHalf(const TLayoutTable& table, const TLayoutDrawing& grid,
                             const TLayoutSettings& settings, TBestJob* job)
{
    TGridGeometry frame;
    frame.block = grid.block;
    frame.gap = grid.gap;
    frame.usable = grid.usable;
    return BestLayoutOfHalf(table, frame, settings, job);
}

std::array<TBestLayout, kBlockCount> BestLayoutsOfTable(const TLayoutTable& table,
                                                        const TLayoutSettings& settings)
{
    // The blocks share one budget of search steps and one table of counts,
    // built by the largest block for all the others.
    std::array<TLayoutDrawing, kBlockCount> grids;
    std::array<int, kBlockCount> order{};
    for (int block = 1; block <= kBlockCount; ++block) {
        grids[block - 1] = BuildLayoutDrawing(table, block, settings);
        order[block - 1] = block;
    }
    auto area = [&](int block) {
        const TLayoutDrawing& g = grids[block - 1];
        return int64_t{std::max(g.usable.width, 0)} * std::max(g.usable.height, 0);
    };
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return area(l) > area(r); });
    TBestJob job;
    std::array<TBestLayout, kBlockCount> best;
    for (int block : order)
        best[block - 1] = BestLayoutOfBlock(table, grids[block - 1], settings, &job);
    return best;
}

TLayoutDrawing BestDrawing(const TLayoutDrawing& grid, const TBestLayout& best)
{
    TLayoutDrawing d = grid;
    d.pieces.clear();
    d.figures.resize(std::min<std::size_t>(d.figures.size(), 2)); // cut and usable sizes stay
    if (!grid.note.empty() && best.count == 0)
        return d; // not calculated, or nothing fits: the grid's note says why

    const std::string count = std::to_string(best.count);
    d.numberUp = best.count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(best.count);
    d.figures.push_back("最適 " + count + "丁 (標準 " + std::to_string(grid.numberUp) + "丁)");
    d.figures.push_back(best.proven ? std::string("最大と証明済み")
                                    : "未証明 (上限 " + std::to_string(best.bound) + "丁)");
    d.figures.push_back("ブロック " + std::to_string(best.regions.size()));
    d.note.clear();
    if (best.count == 0) {
        d.note = "1丁も取れません";
        return d;
    }
    const int64_t pieceArea = int64_t{best.pieceWidth} * best.pieceHeight;
    d.pieceArea = PercentText(best.count * pieceArea, int64_t{d.cutWidth} * d.cutHeight);
    d.figures.push_back("取り率 " + d.pieceArea + "%");
    if (best.count > kMostDrawnPieces) {
        d.note = "丁数が多すぎて図に描けません";
        return d;
    }
    // Pieces lying the other way from the grid's get the second colour.
    const bool gridTurned = !grid.pieces.empty() && grid.pieces[0].rect.width != best.pieceWidth;
    for (const TBestRegion& r : best.regions) {
        const int32_t w = r.turned ? best.pieceHeight : best.pieceWidth;
        const int32_t h = r.turned ? best.pieceWidth : best.pieceHeight;
        for (int32_t row = 0; row < r.rows; ++row)
            for (int32_t column = 0; column < r.columns; ++column)
                d.pieces.push_back({{r.x + column * (w + best.gap), r.y + row * (h + best.gap), w, h},
                                    w != h && r.turned != gridTurned});
    }
    return d;
}

} // namespace pel
