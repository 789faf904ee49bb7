// The paper order of a block: the full sheets to buy with the spares for
// make-ready, their reams, weight and cost. Exact 64-bit integer arithmetic
// with tenths and thousandths held as integers; a result that would not fit
// raises EIntOverflow instead of wrapping.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/grid/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

// The largest value a field may hold, counted in its own unit (tenths for
// the fields with one decimal).
constexpr int64_t kOrderValueMax = 2147483647;

// Digits with at most one decimal point and, when decimals is 1, at most
// one digit after it ("69.5", "69", "69."); decimals 0 takes digits only.
// Returns the value in tenths (decimals 1) or whole units (decimals 0), or
// nullopt for an empty text, anything else, or a value above the maximum.
std::optional<int64_t> ParseOrderNumber(const std::string& text, int decimals);

// The Mitsumori section as the user typed it. Reading keeps a stored text
// only when it is a valid number and gives "" otherwise.
struct TOrderTexts {
    std::array<std::string, 4> reamWeight; // renryo1..4: kg per 1000 full sheets, one decimal
    std::array<std::string, 4> price;      // tanka1..4: yen per kg, whole
    std::string spares;                    // yobi: printed sheets, whole
    std::string spareRate;                 // yobiritsu: percent, one decimal
};
TOrderTexts ReadOrderTexts(TSettingsFile& settings);
void WriteOrderTexts(TSettingsFile& settings, const TOrderTexts& texts);

struct TOrderSettings {
    std::array<std::optional<int64_t>, 4> reamWeight; // tenths of a kg, nullopt when not set
    std::array<std::optional<int64_t>, 4> price;      // yen per kg
    int64_t spares = 0;
    int64_t spareRate = 0; // tenths of a percent
};
TOrderSettings OrderSettingsOf(const TOrderTexts& texts);
TOrderSettings ReadOrderSettings(TSettingsFile& settings);

struct TPaperOrder {
    int64_t passes = 0;
    int64_t spares = 0;
    int64_t printedSheets = 0;
    int64_t fullSheets = 0;        // also the reams in thousandths
    std::optional<int64_t> weight; // tenths of a kg, rounded half up
    std::optional<int64_t> yen;    // rounded half up from the unrounded weight
};

// quantity >= 0 and numberUp > 0; cut 1..4 puts 1, 2, 4 or 8 printed sheets
// on a full sheet. Weight needs a ream weight, cost a ream weight and a price.
TPaperOrder ComputePaperOrder(int64_t quantity, int64_t numberUp, int cut, const TOrderSettings& settings,
                              int series);

// The order of a block printed count-up instead of its grid's number-up,
// as for its best layout: passes = ceil(quantity / count), the rest as for
// the grid. nullopt without a quantity, for a count below 1, or where the
// figures would overflow.
std::optional<TPaperOrder> PaperOrderAtCount(std::optional<int64_t> quantity, int64_t count, int block,
                                             const TOrderSettings& settings);

std::string ReamsText(int64_t fullSheets); // "0.188"
std::string WeightText(int64_t tenths);    // "12.3"
std::string YenText(int64_t yen);          // "3,210"
// "全紙 188枚 (0.188連) 予備込み 12.3kg ¥3,210": the spares note, weight
// and cost only when they are configured.
std::string OrderLine(const TPaperOrder& order, const TOrderSettings& settings);
// The same line for a layout other than the grid, naming its count:
// "最適 11丁で 全紙 910枚 (0.910連)".
std::string BestOrderLine(const TPaperOrder& order, int64_t count, const TOrderSettings& settings);

// Orders of every block with pieces (indexed by block - 1) and the cheapest
// of them: known only when every ticked series has a ream weight and a
// price and some block has pieces; the lower block wins a tie, 0 when
// unknown. A block whose figures would overflow gets no order and leaves
// the cheapest unknown.
struct TTableOrders {
    std::array<std::optional<TPaperOrder>, kBlockCount> orders;
    int cheapest = 0;
};
// The ticked series (1..4) without a ream weight or a price: while there
// is one, no block can be called the cheapest.
std::vector<int> UnpricedSeries(const TOrderSettings& settings, const std::array<bool, 4>& seriesTicked);

// The cheapest block after orders.cheapest (the lower block on a tie), 0
// when there is none.
int NextCheapest(const TTableOrders& orders);

TTableOrders OrdersOfTable(const TLayoutTable& table, int64_t quantity, const TOrderSettings& settings,
                           const std::array<bool, 4>& seriesTicked);

} // namespace pel
