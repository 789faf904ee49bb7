// The whole job's price (見積): plates, press, spoilage, paper, cutting,
// surcharges and extra lines, tax and total, for each block that prints
// the job, at the grid's count and at the best layout's. Exact 64-bit
// integer yen; a figure that would not fit raises EIntOverflow, never
// wraps. Settings live in sections of their own ("Press1".."Press8",
// "Quote", "QuoteJob"); no existing key changes meaning. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/BestLayout.h"
#include "calc/LayoutDrawing.h"
#include "calc/LayoutTable.h"
#include "calc/PaperOrder.h"

namespace pel {

class TSettingsFile;

constexpr int kPressCount = 8; // sections Press1..Press8; a press without a name is not listed

// One press the shop runs. Yen are whole yen.
struct TPress {
    std::string name;
    int32_t maxWidth = 0; // the largest sheet it takes, either way round (mm)
    int32_t maxHeight = 0;
    int64_t platePrice = 0;    // per plate
    int64_t baseCharge = 0;    // per colour per side: make-ready and the first 1,000 net passes
    int64_t runCharge = 0;     // per colour per side for each further 1,000 net passes or part
    int64_t spoilage = 0;      // make-ready sheets per colour per side (printed sheets)
    int64_t minimumCharge = 0; // the press charge is never below it
};

enum class TTaxRounding { Down, HalfUp, Up }; // 切り捨て, 四捨五入, 切り上げ

struct TExtraLine {
    std::string text; // データ処理, 色校正, 加工, 梱包・配送 ...
    int64_t yen = 0;
};

constexpr int kExtraLineCount = 5;

// The shop's settings beyond the paper ("Quote" section and the presses).
struct TQuoteSettings {
    std::vector<TPress> presses; // the named ones, in section order
    int64_t spotSurcharge = 0;   // per spot colour per side
    int64_t cutBase = 0;         // cutting: base charge
    int64_t cutPerCut = 0;       // per knife cut per lift
    int64_t liftSheets = 500;    // printed sheets a lift holds (at least 1)
    int64_t blankCutPer1000 = 0; // 白紙断ち: per 1,000 full sheets or part, for 半切, 四才, 八才
    int64_t lightLimit = 0;      // 連量 below this (tenths of a kg; 0: none) ...
    int64_t lightSurcharge = 0;  // ... costs this per 1,000 full sheets or part
    int64_t heavyLimit = 0;      // 連量 above this (tenths of a kg; 0: none) ...
    int64_t heavySurcharge = 0;  // ... costs this per 1,000 full sheets or part
    std::array<TExtraLine, kExtraLineCount> extras; // lines with an empty text are not used
    int64_t taxRate = 100;                          // tenths of a percent: 10 %
    TTaxRounding taxRounding = TTaxRounding::Down;
    // For the 見積書.
    std::string shop, staff, validity, payment;
};

enum class TTwoSided { Sheetwise, Turn, Cheaper }; // 表裏別版, 打ち返し, the cheaper of the two

constexpr int kMaxColours = 8; // process or spot colours on one side

// The job's inputs beyond the Calculate's, stored like trim and ticks
// ("QuoteJob" section).
struct TQuoteJob {
    int coloursFront = 4; // process colours, 0..8
    int coloursBack = 0;
    int spotFront = 0; // spot colours (金, 銀, 特色), counted apart, 0..8
    int spotBack = 0;
    TTwoSided twoSided = TTwoSided::Cheaper;
    // For the 見積書.
    std::string number, customer, title, delivery;
};

// Defaults where a key is missing or not a valid number. Keys: Press<n>
// name, width, height, plate, base, run, spoilage, minimum (whole numbers);
// Quote spot, cutBase, cutPerCut, liftSheets, blankCut, lightLimit and
// heavyLimit (連量, one decimal), lightSurcharge, heavySurcharge,
// extra<n> and extraYen<n>, taxRate (percent, one decimal), taxRounding,
// shop, staff, validity, payment; QuoteJob front, back, spotFront,
// spotBack, twoSided, number, customer, title, delivery.
TQuoteSettings ReadQuoteSettings(TSettingsFile& settings);
void WriteQuoteSettings(TSettingsFile& settings, const TQuoteSettings& quote);
TQuoteJob ReadQuoteJob(TSettingsFile& settings);
void StoreQuoteJob(TSettingsFile& settings, const TQuoteJob& job);

// The stored words: "sheetwise", "turn", "cheaper"; "down", "halfup", "up".
const char* TwoSidedText(TTwoSided twoSided);
const char* TaxRoundingText(TTaxRounding rounding);
// "Press1".."Press8".
std::string PressSection(int n);

// True when something beyond the paper is set: then a quote prices more
// than the paper order does.
bool QuotesBeyondPaper(const TQuoteSettings& quote);

// One block's quote at one layout.
struct TQuote {
    bool priced = false;
    std::string why;     // in Japanese, when not priced (no press takes the sheet, no paper price, ...)
    std::string machine; // the press's name, "" when no presses are listed
    int64_t count = 0;   // pieces per printed sheet
    bool turned = false; // 打ち返し
    int64_t passes = 0;  // net passes: quantity / count, rounded up
    int64_t plates = 0;
    int64_t cuts = 0;
    int64_t spoilageSheets = 0; // printed sheets beyond the net run
    TPaperOrder paper;
    // Whole yen.
    int64_t plateYen = 0, pressYen = 0, paperYen = 0, cuttingYen = 0, otherYen = 0;
    int64_t subtotal = 0, tax = 0, total = 0;
    std::string perPiece; // total / quantity in yen with two decimals, "12.34"
};

// Every block's quote at the grid and at the best layout, and the block
// with the lowest total (the lower block on a tie; 0 when none is known).
struct TTableQuotes {
    std::array<std::optional<TQuote>, kBlockCount> grid;
    std::array<std::optional<TQuote>, kBlockCount> best;
    int cheapest = 0;
};

} // namespace pel
