/*
 * Turns one block's TQuote into the texts of the 見積書 and of the tool's text output. QuoteRows
 * builds the breakdown once, and both QuoteDocumentOf and QuoteTextLines use it, so the two
 * outputs list the same charges in the same order. An unpriced quote gets its reason in place of
 * rows and totals.
 */
#include "calc/costing/QuoteDocument.h"

#include "calc/grid/Selection.h"

namespace pel {

namespace {

std::string Count(int64_t n)
{
    return YenText(n); // the same separators
}

const char* RoundingName(TTaxRounding r)
{
    // Any value other than Down or Up reads as 四捨五入.
    return r == TTaxRounding::Down ? "切り捨て" : r == TTaxRounding::Up ? "切り上げ" : "四捨五入";
}

std::string SidesText(const TQuote& q)
{
    // A one-sided job reads 片面. Two sides name 打ち返し or 表裏別版 by whether the quote was turned.
    if (q.sides == 1)
        return "片面";
    return q.turned ? kTwoSidedTurn : kTwoSidedSheetwise;
}

} // namespace

std::vector<TQuoteRow> QuoteRows(const TQuote& q, const TQuoteSettings& settings)
{
    std::vector<TQuoteRow> rows;
    // A row whose yen is zero is dropped unless always is set.
    const auto add = [&](const std::string& label, int64_t yen, bool always = false) {
        if (yen != 0 || always)
            rows.push_back({label, QuoteYenText(yen)});
    };
    add("刷版 " + Count(q.plates) + "版", q.plateYen);
    add("印刷 " + Count(q.passes) + "通し " + SidesText(q), q.pressYen);
    // The paper row is the only one passed always, so it shows even at ¥0.
    add("用紙 全紙 " + Count(q.paper.fullSheets) + "枚 (予備 " + Count(q.spoilageSheets) + "枚)", q.paperYen,
        true);
    // Reads as cuts per lift times lifts, for example "断裁 6断 × 3回".
    add("断裁 " + Count(q.cuts) + "断 × " + Count(q.lifts) + "回", q.knifeYen);
    add("白紙断ち", q.blankCutYen);
    add("特色", q.spotYen);
    add("用紙厚さ割増", q.weightYen);
    // Each extra line's amount comes from the settings, not from the quote. A line with no text is
    // skipped, and one with text but zero yen is dropped by add.
    for (const TExtraLine& e : settings.extras)
        if (!e.text.empty())
            add(e.text, e.yen);
    return rows;
}

TQuoteDocument QuoteDocumentOf(const TQuote& q, const TQuoteJobText& text, const TQuoteSettings& settings,
                               const TQuoteJob& job, const std::vector<TQuoteBreak>& breaks,
                               const std::array<std::string, 4>& seriesNames)
{
    TQuoteDocument d;
    // Every header row is kept in this order, even when its value is an empty string.
    d.header = {{"見積番号", job.number},  {"見積日", text.date},      {"有効期限", settings.validity},
                {"発行者", settings.shop}, {"担当者", settings.staff}, {"御中", job.customer},
                {"件名", job.title},       {"納期", job.delivery},     {"支払条件", settings.payment}};
    d.lines.push_back("仕上がり " + text.width + "×" + text.height + "mm " + text.quantity + "部 " +
                      ColoursText(job) + "色");
    d.lines.push_back(text.blockCaption + " " + Count(q.count) + "丁付");
    if (!q.machine.empty())
        d.lines.push_back("印刷機 " + q.machine + " " + SidesText(q));
    if (!q.turnWhy.empty())
        d.lines.emplace_back(q.turnWhy);
    // When unpriced, rows, subtotal, tax, total and perPiece keep their defaults and note carries
    // the reason.
    if (!q.priced) {
        d.note = q.why;
    } else {
        d.rows = QuoteRows(q, settings);
        d.subtotal = {"小計", QuoteYenText(q.subtotal)};
        d.tax = {"消費税 (" + TaxRateText(settings.taxRate) + ")", QuoteYenText(q.tax)};
        d.total = {"合計", QuoteYenText(q.total)};
        d.perPiece = "単価 ¥" + q.perPiece;
    }
    // The rounding sentence is written whether or not the quote is priced.
    d.rounding = std::string("各項目は円未満四捨五入、消費税は円未満") + RoundingName(settings.taxRounding);
    d.breaksHeading = {"数量", "判", "合計", "単価"};
    // The job's own quantity is marked " *". Block 0 means nothing was priced there, so the block,
    // total and price cells read "-".
    for (const TQuoteBreak& b : breaks)
        d.breaks.push_back({Count(b.quantity) + (b.job ? " *" : ""),
                            b.block ? BlockCaption(seriesNames, b.block) : "-",
                            b.block ? QuoteYenText(b.total) : "-", b.block ? "¥" + b.perPiece : "-"});
    return d;
}

std::vector<std::string> QuoteTextLines(const TQuote& q, const std::string& caption,
                                        const TQuoteSettings& settings)
{
    std::vector<std::string> lines;
    std::string head = "見積: " + caption;
    if (!q.machine.empty())
        head += " " + q.machine;
    // The heading names the sides only for a two-sided job.
    if (q.sides == 2)
        head += " " + SidesText(q);
    lines.push_back(head);
    if (!q.turnWhy.empty())
        lines.push_back("  " + std::string(q.turnWhy));
    // An unpriced quote stops after its reason, so no breakdown or totals follow.
    if (!q.priced) {
        lines.push_back("  " + std::string(q.why));
        return lines;
    }
    for (const TQuoteRow& r : QuoteRows(q, settings))
        lines.push_back("  " + r.label + " " + r.amount);
    lines.push_back("  小計 " + QuoteYenText(q.subtotal) + " 消費税 (" + TaxRateText(settings.taxRate) +
                    ") " + QuoteYenText(q.tax) + " 合計 " + QuoteYenText(q.total) + " 単価 ¥" + q.perPiece);
    return lines;
}

} // namespace pel
