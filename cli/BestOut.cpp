#include "cli/BestOut.h"

namespace pel::cli {

namespace {

std::string Number(int64_t n)
{
    return std::to_string(n);
}

} // namespace

std::string BestJson(const TBestLayout& best, const std::string& indent)
{
    const std::string in = indent + "  ";
    std::string out =
        "{\"count\": " + Number(best.count) + ", \"proven\": " + (best.proven ? "true" : "false") +
        ", \"bound\": " + Number(best.bound) + ", \"usable\": {\"width\": " + Number(best.usableWidth) +
        ", \"height\": " + Number(best.usableHeight) + "},\n";
    out += in + "\"regions\": [";
    for (size_t i = 0; i < best.regions.size(); ++i) {
        const TBestRegion& r = best.regions[i];
        out += (i ? ", " : "") + std::string("{\"x\": ") + Number(r.x) + ", \"y\": " + Number(r.y) +
               ", \"columns\": " + Number(r.columns) + ", \"rows\": " + Number(r.rows) +
               ", \"turned\": " + (r.turned ? "true" : "false") + "}";
    }
    out += "],\n" + in + "\"pieces\": ";
    if (best.count > kMostListedPieces)
        return out + "null}";
    out += "[";
    bool first = true;
    for (const TBestPiece& p : LayoutPieces(best)) {
        out += (first ? "\n" : ",\n") + in + "  {\"x\": " + Number(p.x) + ", \"y\": " + Number(p.y) +
               ", \"width\": " + Number(p.width) + ", \"height\": " + Number(p.height) + "}";
        first = false;
    }
    return out + (first ? "]}" : "\n" + in + "]}");
}

} // namespace pel::cli
