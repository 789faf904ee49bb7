/*
 * Writes a job's answer as JSON text by hand. JobJson chooses one of three forms: the refusal, the
 * list of faults, or the full table. In the full form it calls OrderJson, QuoteJson and BestJson
 * for each block, then LayoutJson and CutStepsJson for the layout and the cuts. The nested writers
 * take an indent and leave off the trailing newline, so the caller sets the layout. OneLine then
 * folds the pretty text into a single line.
 */
#include "calc/job/JobJson.h"
#include "base/Json.h"

#include <cstdint>
#include <cstdio>

namespace pel {

namespace {

// The two sizes are written as bare JSON numbers, with no quotes around them.
std::string Size(int32_t width, int32_t height)
{
    return "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + "}";
}

std::string Number(int64_t n)
{
    return std::to_string(n);
}

} // namespace

std::string OrderJson(const TPaperOrder& order)
{
    // The ream and weight texts are written as JSON strings, while the sheet counts and yen are
    // written as numbers.
    std::string out = "{\"printedSheets\": " + std::to_string(order.printedSheets) +
                      ", \"fullSheets\": " + std::to_string(order.fullSheets) + ", \"reams\": \"" +
                      ReamsText(order.fullSheets) + "\"";
    if (order.weight)
        out += ", \"kg\": \"" + WeightText(*order.weight) + "\"";
    if (order.yen)
        out += ", \"yen\": " + std::to_string(*order.yen);
    return out + "}";
}

std::string LayoutJson(const TLayoutDrawing& d, const std::string& indent)
{
    const std::string in = indent + "  ";
    std::string out = "{\n";
    out += in + "\"block\": " + std::to_string(d.block) + ",\n";
    out += in + "\"cut\": " + Size(d.cutWidth, d.cutHeight) + ",\n";
    out += in + "\"usable\": " + Size(d.usable.width, d.usable.height) + ",\n";
    // A zero orientation character is written as null; any other character becomes a one-letter
    // string.
    out += in + "\"orientation\": " + (d.orientation ? "\"" + std::string(1, d.orientation) + "\"" : "null") +
           ",\n";
    out += in + "\"columns\": " + std::to_string(d.columns) + ",\n";
    out += in + "\"rows\": " + std::to_string(d.rows) + ",\n";
    out += in + "\"pieceArea\": \"" + d.pieceArea + "\",\n";
    out += in + "\"pieces\": [";
    for (size_t i = 0; i < d.pieces.size(); ++i) {
        const TMmRect& r = d.pieces[i].rect;
        // The first piece opens a new line and each later one is put after a comma, so the array
        // never has a trailing comma.
        out += (i ? ",\n" : "\n") + in + "  {\"x\": " + std::to_string(r.x) +
               ", \"y\": " + std::to_string(r.y) + ", \"width\": " + std::to_string(r.width) +
               ", \"height\": " + std::to_string(r.height) + "}";
    }
    // An empty list closes on the same line as "[", giving "[]".
    out += d.pieces.empty() ? "]\n" : "\n" + in + "]\n";
    return out + indent + "}";
}

std::string QuoteJson(const TQuote& q)
{
    // An unpriced quote carries only its reason, and none of the money fields.
    if (!q.priced)
        return "{\"priced\": false, \"why\": " + JsonString(std::string(q.why)) + "}";
    return "{\"priced\": true, \"plates\": " + Number(q.plateYen) + ", \"press\": " + Number(q.pressYen) +
           ", \"paper\": " + Number(q.paperYen) + ", \"cutting\": " + Number(q.cuttingYen) +
           ", \"other\": " + Number(q.otherYen) + ", \"subtotal\": " + Number(q.subtotal) +
           ", \"tax\": " + Number(q.tax) + ", \"total\": " + Number(q.total) +
           ", \"spoilageSheets\": " + Number(q.spoilageSheets) + ", \"perPiece\": " + JsonString(q.perPiece) +
           ", \"machine\": " + JsonString(q.machine) + ", \"turned\": " + (q.turned ? "true" : "false") + "}";
}

std::string BestJson(const TBestLayout& best, const std::string& indent, const TJobFigures* marks, int block,
                     bool withQuote)
{
    const std::string in = indent + "  ";
    std::string out =
        "{\"count\": " + Number(best.count) + ", \"proven\": " + (best.proven ? "true" : "false") +
        ", \"bound\": " + Number(best.bound) + ", \"usable\": {\"width\": " + Number(best.usableWidth) +
        ", \"height\": " + Number(best.usableHeight) + "},\n";
    // Last, after the pieces; only where the grid has an order, so both
    // come from the same job and settings.
    std::string end = "}";
    // The order is priced at the best layout's count rather than the grid's, using the same
    // quantity and order settings, and is added only when PaperOrderAtCount returns one.
    if (marks && block >= 1 && block <= kBlockCount && marks->orders.orders[block - 1])
        if (const auto order = PaperOrderAtCount(marks->quantity, best.count, block, marks->order))
            end = ",\n" + in + "\"order\": " + OrderJson(*order) + "}";
    // The quote goes in the same closing text: the final "}" is cut off and added back after it.
    // With both fields, end becomes ",order...,quote...}", so the quote follows the order.
    if (withQuote && marks && block >= 1 && block <= kBlockCount && marks->quotes.best[block - 1])
        end = end.substr(0, end.size() - 1) + ",\n" + in +
              "\"quote\": " + QuoteJson(*marks->quotes.best[block - 1]) + "}";
    out += in + "\"regions\": [";
    for (size_t i = 0; i < best.regions.size(); ++i) {
        const TBestRegion& r = best.regions[i];
        out += (i ? ", " : "") + std::string("{\"x\": ") + Number(r.x) + ", \"y\": " + Number(r.y) +
               ", \"columns\": " + Number(r.columns) + ", \"rows\": " + Number(r.rows) +
               ", \"turned\": " + (r.turned ? "true" : "false") + "}";
    }
    out += "],\n" + in + "\"pieces\": ";
    // Above kMostListedPieces the pieces are not listed and become null, while the regions written
    // above still describe them.
    if (best.count > kMostListedPieces)
        return out + "null" + end;
    out += "[";
    bool first = true;
    for (const TMmRect& p : LayoutPieces(best)) {
        out += (first ? "\n" : ",\n") + in + "  {\"x\": " + Number(p.x) + ", \"y\": " + Number(p.y) +
               ", \"width\": " + Number(p.width) + ", \"height\": " + Number(p.height) + "}";
        first = false;
    }
    // When no piece was written, first is still true, so the array closes as "[]".
    return out + (first ? "]" : "\n" + in + "]") + end;
}

std::string JobJson(const TJobRun& run, const std::optional<TLayoutDrawing>& layout,
                    const std::array<TBestLayout, kBlockCount>* best, bool withQuotes, const TJobCuts* cuts)
{
    std::string out = "{\n  \"version\": " + std::to_string(kAnswerJsonVersion) + ",\n";
    // A refused job carries only the version and the error.
    if (!run.refused.empty())
        return out + "  \"error\": " + JsonString(run.refused) + "\n}\n";
    const std::string& faults = run.faults;
    if (!faults.empty()) {
        out += "  \"faults\": [";
        size_t start = 1; // every line is preceded by "\r"
        bool first = true;
        // Example: "\rA\rB" yields "A" from start 1, then "B" from start 3. After that, start is
        // 5, which is past the size of 4, so the loop stops.
        while (start <= faults.size()) {
            size_t end = faults.find('\r', start);
            if (end == std::string::npos)
                end = faults.size();
            out += (first ? "" : ", ") + JsonString(faults.substr(start, end - start));
            first = false;
            start = end + 1;
        }
        return out + "]\n}\n";
    }
    const TJobFigures* marks = run.marks ? &*run.marks : nullptr;
    out += "  \"table\": [\n";
    for (int block = 1; block <= kBlockCount; ++block) {
        out += "    {\"block\": " + std::to_string(block);
        // Each cell is written as a string under its CellName, whatever it holds.
        for (int c = 0; c < kCellCount; ++c) {
            const auto cell = static_cast<TCell>(c);
            out += ", \"" + std::string(CellName(cell)) + "\": " + JsonString(run.table.Text(block, cell));
        }
        // Orders and quotes need the marks; a block without one simply omits the field.
        if (marks && marks->orders.orders[block - 1])
            out += ", \"order\": " + OrderJson(*marks->orders.orders[block - 1]);
        if (withQuotes && marks && marks->quotes.grid[block - 1])
            out += ", \"quote\": " + QuoteJson(*marks->quotes.grid[block - 1]);
        if (best)
            out += ",\n     \"best\": " + BestJson((*best)[block - 1], "     ", marks, block, withQuotes);
        out += block < kBlockCount ? "},\n" : "}\n";
    }
    out += "  ],\n";
    const TJobResult& r = run.sel.result;
    // A pressed block of zero is written as null.
    out += "  \"result\": {\"block\": " + (run.sel.pressed ? std::to_string(run.sel.pressed) : "null") +
           ", \"sheet\": " + JsonString(r.sheetName) + ", \"cut\": " + JsonString(r.cutName) +
           ", \"numberUp\": " + JsonString(r.numberUp) + ", \"passes\": " + JsonString(r.passes) + "}";
    // With quotes, "cheapest" is always written, and zero becomes null; without quotes it is
    // written only when the paper order named a cheapest block.
    if (withQuotes)
        out +=
            ",\n  \"cheapest\": " +
            (marks && marks->quotes.cheapest ? std::to_string(marks->quotes.cheapest) : std::string("null"));
    else if (marks && marks->orders.cheapest)
        out += ",\n  \"cheapest\": " + std::to_string(marks->orders.cheapest);
    if (run.sel.message)
        out += ",\n  \"message\": " + JsonString(*run.sel.message);
    if (run.error)
        out += ",\n  \"error\": " + JsonString(*run.error);
    if (layout)
        out += ",\n  \"layout\": " + LayoutJson(*layout, "  ");
    // The cuts come last, with a grid array and, when present, a best one.
    if (cuts) {
        out += ",\n  \"cuts\": {\n    \"grid\": " + CutStepsJson(cuts->grid, "    ");
        if (cuts->best)
            out += ",\n    \"best\": " + CutStepsJson(*cuts->best, "    ");
        out += "\n  }";
    }
    return out + "\n}\n";
}

// Removes each line break along with the run of spaces that follows it, so the indents vanish
// while spaces inside a line stay.
std::string OneLine(const std::string& pretty)
{
    std::string line;
    line.reserve(pretty.size());
    for (size_t i = 0; i < pretty.size(); ++i) {
        if (pretty[i] != '\n') {
            line += pretty[i];
            continue;
        }
        while (i + 1 < pretty.size() && pretty[i + 1] == ' ')
            ++i;
    }
    return line;
}

std::string CutStepsJson(const std::vector<TCutStep>& cuts, const std::string& indent)
{
    // An empty list is written as "[]" with no indent, which matches LayoutJson's empty pieces.
    if (cuts.empty())
        return "[]";
    std::string out = "[";
    for (size_t i = 0; i < cuts.size(); ++i) {
        const TCutStep& c = cuts[i];
        out += (i ? ",\n" : "\n") + indent + "  {\"part\": " + std::to_string(c.part) +
               ", \"knife\": " + (c.vertical ? "\"x\"" : "\"y\"") + ", \"at\": " + std::to_string(c.at) +
               ", \"distance\": " + std::to_string(c.distance) +
               ", \"turn\": " + (c.turn ? "true" : "false") + ", \"trim\": " + (c.trim ? "true" : "false") +
               ", \"text\": " + JsonString(c.text) + "}";
    }
    return out + "\n" + indent + "]";
}

} // namespace pel
