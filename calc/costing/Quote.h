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
#include <string_view>
#include <vector>

#include "calc/best/BestLayout.h"
#include "calc/costing/PaperOrder.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/LayoutTable.h"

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

// Every field the same: a job left as it was read need not be stored.
bool SameQuoteJob(const TQuoteJob& a, const TQuoteJob& b);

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

// What a quote needs of one layout of a block, worked out once and reused
// at every quantity: the cut sheet, the count, the knife cuts per lift, and
// whether and how it turns (打ち返し).
struct TQuoteShape {
    int32_t cutWidth = 0; // the cut sheet the press must take
    int32_t cutHeight = 0;
    int64_t count = 0; // pieces per printed sheet
    int64_t cuts = 0;  // knife cuts per lift
    bool turnAllowed = false;
    std::string_view turnWhy; // why not, when a turn was looked at and refused (a text of the system's)
    int64_t turnCount = 0;    // the turn layout's pieces (fronts and backs)
    int64_t turnCuts = 0;
};

// The shapes of a grid and of a best layout. Cuts are counted only when
// withCuts (a cutting charge per cut is set); the turn is looked at only
// when withTurn (the job prints a back and may be turned). A grid's shape
// comes from its numbers alone (its cuts in closed form); a best layout's
// cuts are those its drawing's plan makes, counted in the grid's frame
// without composing the drawing (in closed form where it is one grid).
// half is the best layout of the left half, as the turn of a best layout
// needs it.
TQuoteShape ShapeOfGrid(const TGridGeometry& grid, bool withCuts, bool withTurn);
TQuoteShape ShapeOfBest(const TGridGeometry& grid, const TBestLayout& best, const TBestLayout* half,
                        bool withCuts, bool withTurn);

// One block's quote at one layout.
struct TQuote {
    bool priced = false;
    // The system's texts (static), so a quote is cheap to make and move:
    std::string_view why;     // in Japanese, when not priced (no press takes the sheet, no paper price, ...)
    std::string machine;      // the press's name, "" when no presses are listed
    int64_t count = 0;        // pieces per printed sheet
    bool turned = false;      // 打ち返し
    std::string_view turnWhy; // why a turn asked for (or weighed) was refused, "" otherwise
    int sides = 1;            // 1 one-sided, 2 two-sided
    int64_t colourSides = 0;  // colours run summed over the sides: what the press and spoilage charge
    int64_t passes = 0;       // net passes: quantity / count, rounded up
    int64_t plates = 0;
    int64_t cuts = 0;
    int64_t lifts = 0;
    int64_t spoilageSheets = 0; // printed sheets beyond the net run
    TPaperOrder paper;
    // Whole yen.
    int64_t plateYen = 0, pressYen = 0, paperYen = 0, cuttingYen = 0, otherYen = 0;
    // The parts of cuttingYen and otherYen, shown apart.
    int64_t knifeYen = 0, blankCutYen = 0;            // cutting after printing, 白紙断ち
    int64_t spotYen = 0, weightYen = 0, extraYen = 0; // spot colours, paper weight, extra lines
    int64_t subtotal = 0, tax = 0, total = 0;
    std::string perPiece; // total / quantity in yen with two decimals, "12.34"
};

// Why a block gets no price.
inline constexpr char kQuoteNoPress[] = "この判の用紙が入る印刷機がありません";
inline constexpr char kQuoteNoPaperPrice[] = "この判の連量か単価が未設定です";
inline constexpr char kQuoteTooLarge[] = "金額が大きすぎて計算できません";
// Whether a job printed a back and how (for the texts).
inline constexpr char kTwoSidedSheetwise[] = "表裏別版";
inline constexpr char kTwoSidedTurn[] = "打ち返し";

// The press that prints a cut sheet: the smallest listed one (by area,
// then list order) that takes it either way round; -1 when none does.
int PressFor(const TQuoteSettings& quote, int32_t width, int32_t height);

// The quote of block at a shape. The job's two-sided choice decides between
// 表裏別版 and 打ち返し (the cheaper of the two on Cheaper, 表裏別版 on a
// tie). quantity >= 0. Never raises: a figure beyond 64 bits gives an
// unpriced quote.
TQuote QuoteOfBlock(int block, const TQuoteShape& shape, int64_t quantity, const TOrderSettings& order,
                    const TQuoteSettings& quote, const TQuoteJob& job);

// Every block's quote at the grid and at the best layout, and the block
// with the lowest total (the lower block on a tie; 0 when none is known).
struct TTableQuotes {
    std::array<std::optional<TQuote>, kBlockCount> grid;
    std::array<std::optional<TQuote>, kBlockCount> best;
    int cheapest = 0;
    // What the quotes priced, for the same quotes at other quantities.
    std::array<std::optional<TQuoteShape>, kBlockCount> gridShapes;
    std::array<std::optional<TQuoteShape>, kBlockCount> bestShapes;
};

// The grid quote of every block with pieces and the cheapest. Nothing
// beyond the paper configured, the cheapest is the paper order's; a ticked
// series without a paper price, or a block whose figures overflow, leaves
// it unknown as it does for the paper order.
// The grid quote of one block in out, made there (nullopt for a block
// without pieces), with the shape it priced in *shape where given; every block's quote in
// QuotesOfTable is this one. layout is read only where a press, a charge
// per cut or a turn needs the cut sheet.
void GridQuoteOfBlock(std::optional<TQuote>& out, const TLayoutTable& table, const TLayoutSettings& layout,
                      int block, int64_t quantity, const TOrderSettings& order, const TQuoteSettings& quote,
                      const TQuoteJob& job, TQuoteShape* shape = nullptr);

TTableQuotes QuotesOfTable(const TLayoutTable& table, const TLayoutSettings& layout, int64_t quantity,
                           const TOrderSettings& order, const TQuoteSettings& quote, const TQuoteJob& job,
                           const std::array<bool, 4>& seriesTicked);

// The best layouts' quotes beside the grid's. Where the job prints a back,
// the turn needs the best layout of each half sheet: searched here, so
// every face that passes the best layouts gets the same quotes.
void AddBestQuotes(TTableQuotes& quotes, const TLayoutTable& table, const TLayoutSettings& layout,
                   const std::array<TBestLayout, kBlockCount>& best, int64_t quantity,
                   const TOrderSettings& order, const TQuoteSettings& quote, const TQuoteJob& job);

// The job prints a back (process or spot colours on it).
bool PrintsBack(const TQuoteJob& job);

// The job prints a back and may be turned, so a turn is worth looking at.
bool WantsTurn(const TQuoteJob& job);

// Price breaks: the cheapest block's total and price per piece at each
// quantity (1,000, 2,000, 3,000, 5,000, 10,000 and the job's own, in
// rising order, the job's once).
struct TQuoteBreak {
    int64_t quantity = 0;
    int block = 0; // the winner, 0 when none is priced
    int64_t total = 0;
    std::string perPiece;
    bool job = false; // the job's own quantity
};
std::vector<TQuoteBreak> QuoteBreaks(const TTableQuotes& quotes, int64_t jobQuantity,
                                     const TOrderSettings& order, const TQuoteSettings& quote,
                                     const TQuoteJob& job, const std::array<bool, 4>& seriesTicked);

// total / quantity in yen with two decimals, rounded half up ("12.35"); "-"
// for no quantity. Raises EIntOverflow.
std::string PerPieceText(int64_t total, int64_t quantity);
// The 見積書's money and rate texts.
std::string QuoteYenText(int64_t yen);   // "¥12,345"
std::string TaxRateText(int64_t tenths); // "10%", "8.5%"
// "4/1", "4+1/0": the job's colours as --colours takes them.
std::string ColoursText(const TQuoteJob& job);
// Parses "F/B" with optional "+S" spots per side (0..8 each); the
// message in Japanese when the text is not such colours.
bool ParseColours(const std::string& text, TQuoteJob& job, std::string* why);

} // namespace pel
