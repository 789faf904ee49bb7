/*
 * Builds the marks shown beside each block, from the table plus optional job figures and
 * best-layout results. TableMarksOf walks blocks 1..16 and gives every block its caption; an empty
 * block stops there. A filled block gets its number-up, a best mark where the search beat the
 * grid, and, with figures, the grain, cheapest and quote-total marks. One note on unpriced series
 * closes the table.
 */
#include "calc/job/BlockMarks.h"

#include "calc/grid/Selection.h"

namespace pel {

namespace {

TBlockMark BestMark(const TBestLayout& best, int64_t more)
{
    // The text comes from the best count alone; the hint also weighs how many pieces it adds over
    // the grid, and whether the count is proven or only bounded.
    return {BestMarkText(best.count), BestMarkHint(more, best.count, best.proven, best.bound)};
}

// Where the quote weighs more than the paper: its total, and the next
// lowest total (the lower block on a tie).
TBlockMark CheapestTotalMark(const TJobFigures& marks, const std::array<std::string, 4>& names)
{
    const auto& grid = marks.quotes.grid;
    const int cheapest = marks.quotes.cheapest;
    const auto yen = [&](int block) { return QuoteYenText(grid[block - 1]->total); };
    std::string hint = std::string(kCheapestTotalHint) + ": " + yen(cheapest);
    int next = 0;
    // Scans blocks in ascending order, skipping the cheapest, blocks with no quote and unpriced
    // ones. The strict < keeps the lower block on a tie: blocks 3 and 7 both at 5000 leave next =
    // 3.
    for (int block = 1; block <= kBlockCount; ++block)
        if (block != cheapest && grid[block - 1] && grid[block - 1]->priced &&
            (next == 0 || grid[block - 1]->total < grid[next - 1]->total))
            next = block;
    if (next)
        hint += "\n次に安いのは " + BlockCaption(names, next) + ": " + yen(next);
    return {kCheapestMark, hint};
}

TBlockMark CheapestMark(const TJobFigures& marks, const std::array<std::string, 4>& names)
{
    // Once quotes outweigh the paper, the cheapest hint reports quote totals instead of
    // paper-order prices.
    if (QuotesBeyondPaper(marks.quote))
        return CheapestTotalMark(marks, names);
    const auto yen = [&](int block) { return "¥" + YenText(*marks.orders.orders[block - 1]->yen); };
    std::string hint = std::string(kCheapestHint) + ": " + yen(marks.orders.cheapest);
    // With no second cheapest block, the hint keeps its single line.
    if (const int next = NextCheapest(marks.orders))
        hint += "\n次に安いのは " + BlockCaption(names, next) + ": " + yen(next);
    return {kCheapestMark, hint};
}

// A series left without a weight or a price keeps the cheapest mark away;
// said once the user has begun to fill in the prices.
std::string OrderNote(const TJobFigures& marks, const std::array<std::string, 4>& names)
{
    bool anyPrice = false;
    // A single nonzero ream weight or price, in any series, counts as having begun filling in
    // prices.
    for (int n = 0; n < 4; ++n)
        anyPrice = anyPrice || marks.order.reamWeight[n] || marks.order.price[n];
    const std::vector<int> unpriced = UnpricedSeries(marks.order, marks.seriesTicked);
    // Stays silent both before any price is entered and when UnpricedSeries returns none.
    if (!anyPrice || unpriced.empty())
        return "";
    std::string list;
    for (int series : unpriced)
        list += (list.empty() ? "" : "・") + SeriesCaption(names, series);
    return "最安を表示できません: " + list + " の連量か単価が未設定です (オプションの「見積」)";
}

} // namespace

TTableMarks TableMarksOf(const TLayoutTable& table, const std::array<std::string, 4>& names,
                         const TJobFigures* marks, const std::array<TBestLayout, kBlockCount>* best)
{
    TTableMarks out;
    for (int block = 1; block <= kBlockCount; ++block) {
        TBlockMarks& m = out.blocks[block - 1];
        // The caption is set before the empty check, so even empty blocks carry their name.
        m.name = BlockCaption(names, block);
        if (table.IsEmpty(block))
            continue;
        const int64_t grid = table.BlockNumberUp(block);
        m.numberUp = std::to_string(grid);
        // Shown only when the best layout strictly exceeds the grid; the surplus is passed on as
        // the amount gained.
        if (best && (*best)[block - 1].count > grid)
            m.best = BestMark((*best)[block - 1], (*best)[block - 1].count - grid);
        if (!marks)
            continue;
        const TGrainFit fit = marks->fits[block - 1];
        // The CountA row is flagged when only B fits the grain, and the CountB row when only A
        // fits. Any other fit flags neither.
        m.acrossGrain = {fit == TGrainFit::OnlyB, fit == TGrainFit::OnlyA};
        if (marks->grainUnknown[SeriesOf(block) - 1])
            m.grainUnknown = TBlockMark{kGrainUnknownMark, kGrainUnknownHint};
        // This test is on the quote's cheapest block, even where the mark itself reports
        // paper-order prices.
        if (marks->quotes.cheapest == block)
            m.cheapest = CheapestMark(*marks, names);
        // The total appears only for blocks holding a quote, and only while quotes outweigh the
        // paper. Priced blocks show yen with the press as hint; unpriced ones show "—" with the
        // reason.
        if (const auto& q = marks->quotes.grid[block - 1]; q && QuotesBeyondPaper(marks->quote))
            m.total = q->priced ? TBlockMark{QuoteYenText(q->total), q->machine}
                                : TBlockMark{"—", std::string(q->why)};
    }
    // Without figures there are no prices to judge, so the note stays empty.
    if (marks)
        out.orderNote = OrderNote(*marks, names);
    return out;
}

} // namespace pel
