/*
 * Builds the "best" JSON object of one block as hand-joined text: the count, proof flag, bound and
 * usable size on the first line, then the regions, then the pieces (or null when there are too
 * many), and last an optional paper order. The order is worked out before the regions, but it is
 * appended only at the very end of whichever return is taken.
 */
#include "cli/BestOut.h"

#include "cli/GrainOrder.h"

namespace pel::cli {

namespace {

std::string Number(int64_t n)
{
    return std::to_string(n);
}

} // namespace

std::string BestJson(const TBestLayout& best, const std::string& indent, const TJobMarks* marks, int block)
{
    const std::string in = indent + "  ";
    // The header ends with ",\n" so the regions start on a line of their own at the nested indent.
    std::string out =
        "{\"count\": " + Number(best.count) + ", \"proven\": " + (best.proven ? "true" : "false") +
        ", \"bound\": " + Number(best.bound) + ", \"usable\": {\"width\": " + Number(best.usableWidth) +
        ", \"height\": " + Number(best.usableHeight) + "},\n";
    // Last, after the pieces; only where the grid has an order, so both
    // come from the same job and settings.
    std::string end = "}";
    // Block 0 (the default) or a number outside 1..kBlockCount never adds an order. The grid must
    // also hold an order for that block, and PaperOrderAtCount may still give none; in each of
    // those cases end stays "}".
    if (marks && block >= 1 && block <= kBlockCount && marks->orders.orders[block - 1])
        if (const auto order = PaperOrderAtCount(marks->quantity, best.count, block, marks->order))
            end = ",\n" + in + "\"order\": " + OrderJson(*order) + "}";
    out += in + "\"regions\": [";
    for (size_t i = 0; i < best.regions.size(); ++i) {
        const TBestRegion& r = best.regions[i];
        out += (i ? ", " : "") + std::string("{\"x\": ") + Number(r.x) + ", \"y\": " + Number(r.y) +
               ", \"columns\": " + Number(r.columns) + ", \"rows\": " + Number(r.rows) +
               ", \"turned\": " + (r.turned ? "true" : "false") + "}";
    }
    out += "],\n" + in + "\"pieces\": ";
    // Above kMostListedPieces the pieces are never built at all. end is still appended, so the
    // order follows the null just as it follows a list.
    if (best.count > kMostListedPieces)
        return out + "null" + end;
    out += "[";
    bool first = true;
    for (const TBestPiece& p : LayoutPieces(best)) {
        out += (first ? "\n" : ",\n") + in + "  {\"x\": " + Number(p.x) + ", \"y\": " + Number(p.y) +
               ", \"width\": " + Number(p.width) + ", \"height\": " + Number(p.height) + "}";
        first = false;
    }
    // With no pieces, first stays true and the list closes as "[]" on the same line; otherwise the
    // closing bracket goes on its own line at the nested indent.
    return out + (first ? "]" : "\n" + in + "]") + end;
}

} // namespace pel::cli
