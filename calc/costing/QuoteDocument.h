// The quote to hand over (見積書) and the quote's lines in the tool's text,
// every text composed here so the window's painter, pelminar-calc and the
// page only lay them out. Qt-free.
#pragma once

#include <string>
#include <vector>

#include "calc/costing/Quote.h"

namespace pel {

struct TQuoteRow {
    std::string label;
    std::string amount; // "¥12,345"
};

struct TQuoteDocument {
    std::string title = "御見積書";
    std::vector<TQuoteRow>
        header; // 見積番号, 見積日, 有効期限, 発行者, 担当者, 御中 (customer), 件名, 納期, 支払条件
    std::vector<std::string> lines; // the job, the sheet and cut, the press
    std::vector<TQuoteRow> rows;    // the breakdown
    TQuoteRow subtotal, tax, total;
    std::string perPiece;                         // "単価 ¥6.61"
    std::string rounding;                         // the rounding, stated once
    std::string note;                             // why there is no price, "" when priced
    std::vector<std::string> breaksHeading;       // 数量, 判, 合計, 単価
    std::vector<std::vector<std::string>> breaks; // one row per quantity
};

// The job as the document names it.
struct TQuoteJobText {
    std::string width, height, quantity; // digits as the job has them
    std::string blockCaption;            // "菊判 半切"
    std::string date;                    // "2025年5月1日", as the face gives it
};

// The breakdown of one quote: label and amount per charge, the ones that
// are zero left out (the paper always shown).
std::vector<TQuoteRow> QuoteRows(const TQuote& quote, const TQuoteSettings& settings);

TQuoteDocument QuoteDocumentOf(const TQuote& quote, const TQuoteJobText& text, const TQuoteSettings& settings,
                               const TQuoteJob& job, const std::vector<TQuoteBreak>& breaks,
                               const std::array<std::string, 4>& seriesNames);

// The quote in pelminar-calc's text output: a heading line, then the
// breakdown, subtotal, tax, total and price per piece, one per line.
std::vector<std::string> QuoteTextLines(const TQuote& quote, const std::string& caption,
                                        const TQuoteSettings& settings);

} // namespace pel
