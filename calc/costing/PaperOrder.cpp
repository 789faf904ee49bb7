/*
 * Turns the Mitsumori settings texts into checked integer settings, then works out each block's
 * paper order: passes, spare sheets, printed sheets and full sheets, plus the weight in tenths of
 * a kg and the cost in yen. Data flows from ReadOrderTexts through OrderSettingsOf
 * (ReadOrderSettings does both) into ComputePaperOrder, which PaperOrderAtCount and OrdersOfTable
 * call per block. ComputePaperOrder raises EIntOverflow through Add and Mul, and those two callers
 * turn it into a missing order. OrdersOfTable also marks the cheapest block, and NextCheapest uses
 * that mark to find the runner-up.
 */
#include "calc/costing/PaperOrder.h"

#include "base/Errors.h"

namespace pel {

namespace {

// Throws EIntOverflow rather than wrapping, so a caller that catches it gets no order instead of a
// wrong figure.
int64_t Add(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

int64_t Mul(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

// a / b rounded up, for a >= 0 and b > 0.
int64_t CeilDiv(int64_t a, int64_t b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

// a / b rounded half up, for a >= 0 and b > 0.
int64_t RoundDiv(int64_t a, int64_t b)
{
    // Doubling the remainder tests for at least a half, e.g. 7 / 2: 3 + (1 * 2 >= 2) = 4.
    return a / b + (a % b * 2 >= b ? 1 : 0);
}

// A missing key reads as "", which fails to parse and stays "", so only parseable texts survive a
// read.
std::string TextIfValid(TSettingsFile& settings, const std::string& key, int decimals)
{
    const std::string text = settings.ReadText("Mitsumori", key, "");
    return ParseOrderNumber(text, decimals) ? text : "";
}

} // namespace

// "69.5" with decimals 1 gives 695, "69" and "69." give 690, and leading zeros are allowed ("007"
// is 7).
std::optional<int64_t> ParseOrderNumber(const std::string& text, int decimals)
{
    int64_t value = 0;
    int digits = 0, after = 0;
    bool point = false;
    for (char c : text) {
        // The point is accepted only once and only when decimals > 0; any other point fails the
        // digit test below.
        if (c == '.' && decimals > 0 && !point) {
            point = true;
            continue;
        }
        // after counts the digits past the point, so a second decimal digit with decimals 1 is
        // rejected.
        if (c < '0' || c > '9' || (point && ++after > decimals))
            return std::nullopt;
        value = value * 10 + (c - '0');
        ++digits;
        // The check runs after every digit, keeping value at most kOrderValueMax before the next *
        // 10, so int64 never overflows.
        if (value > kOrderValueMax)
            return std::nullopt;
    }
    // Catches "" and ".", which have no digits.
    if (digits == 0)
        return std::nullopt;
    // Scales to units of the last decimal ("69" becomes 690 tenths); this can push the value past
    // the maximum.
    for (; after < decimals; ++after) {
        value *= 10;
        if (value > kOrderValueMax)
            return std::nullopt;
    }
    return value;
}

TOrderTexts ReadOrderTexts(TSettingsFile& settings)
{
    TOrderTexts texts;
    for (int series = 1; series <= 4; ++series) {
        texts.reamWeight[series - 1] = TextIfValid(settings, "renryo" + std::to_string(series), 1);
        texts.price[series - 1] = TextIfValid(settings, "tanka" + std::to_string(series), 0);
    }
    texts.spares = TextIfValid(settings, "yobi", 0);
    texts.spareRate = TextIfValid(settings, "yobiritsu", 1);
    return texts;
}

// Writes the texts unchecked; ReadOrderTexts drops invalid ones on the next read.
void WriteOrderTexts(TSettingsFile& settings, const TOrderTexts& texts)
{
    for (int series = 1; series <= 4; ++series)
        settings.WriteText("Mitsumori", "renryo" + std::to_string(series), texts.reamWeight[series - 1]);
    for (int series = 1; series <= 4; ++series)
        settings.WriteText("Mitsumori", "tanka" + std::to_string(series), texts.price[series - 1]);
    settings.WriteText("Mitsumori", "yobi", texts.spares);
    settings.WriteText("Mitsumori", "yobiritsu", texts.spareRate);
}

TOrderSettings OrderSettingsOf(const TOrderTexts& texts)
{
    TOrderSettings s;
    for (int i = 0; i < 4; ++i) {
        s.reamWeight[i] = ParseOrderNumber(texts.reamWeight[i], 1);
        s.price[i] = ParseOrderNumber(texts.price[i], 0);
    }
    // A blank spare count or rate means 0, while ream weight and price stay nullopt so that "not
    // set" can be told apart.
    s.spares = ParseOrderNumber(texts.spares, 0).value_or(0);
    s.spareRate = ParseOrderNumber(texts.spareRate, 1).value_or(0);
    return s;
}

TOrderSettings ReadOrderSettings(TSettingsFile& settings)
{
    return OrderSettingsOf(ReadOrderTexts(settings));
}

// Example: quantity 1000 at 6-up gives 167 passes; spares 10 at rate 25 (2.5%) add ceil(4175 /
// 1000) = 5, so 15 spares and 182 printed sheets; cut 2 gives 91 full sheets; weight 695 gives
// exact 63245, so 63 tenths (6.3 kg); price 200 gives 12649000 / 10000, rounded to 1265 yen.
TPaperOrder ComputePaperOrder(int64_t quantity, int64_t numberUp, int cut, const TOrderSettings& settings,
                              int series)
{
    static const int64_t perFullSheet[4] = {1, 2, 4, 8};
    TPaperOrder o;
    o.passes = CeilDiv(quantity, numberUp);
    // The rate is in tenths of a percent: p x rate / 1000, rounded up.
    o.spares = Add(settings.spares, CeilDiv(Mul(o.passes, settings.spareRate), 1000));
    o.printedSheets = Add(o.passes, o.spares);
    // Rounds up, so a partly used full sheet is still bought.
    o.fullSheets = CeilDiv(o.printedSheets, perFullSheet[cut - 1]);
    const auto& weight = settings.reamWeight[series - 1];
    const auto& price = settings.price[series - 1];
    if (weight) {
        // Tenths of a kg per 1000 sheets times sheets: ten-thousandths of a kg.
        const int64_t exact = Mul(*weight, o.fullSheets);
        o.weight = RoundDiv(exact, 1000);
        if (price)
            o.yen = RoundDiv(Mul(exact, *price), 10000);
    }
    return o;
}

std::optional<TPaperOrder> PaperOrderAtCount(std::optional<int64_t> quantity, int64_t count, int block,
                                             const TOrderSettings& settings)
{
    // Rejects bad input before any arithmetic; block must lie in 1..kBlockCount for CutOf and
    // SeriesOf.
    if (!quantity || *quantity < 0 || count < 1 || block < 1 || block > kBlockCount)
        return std::nullopt;
    try {
        return ComputePaperOrder(*quantity, count, CutOf(block), settings, SeriesOf(block));
    } catch (const EIntOverflow&) {
        return std::nullopt;
    }
}

std::string ReamsText(int64_t fullSheets)
{
    // 5 full sheets give "0.005" and 12345 give "12.345": the thousandths are padded to three
    // digits.
    std::string frac = std::to_string(fullSheets % 1000);
    return std::to_string(fullSheets / 1000) + "." + std::string(3 - frac.size(), '0') + frac;
}

std::string WeightText(int64_t tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string YenText(int64_t yen)
{
    const std::string digits = std::to_string(yen);
    std::string out;
    // "3210": at i = 1 four minus one digits remain, a multiple of 3, so a comma goes before the
    // 2, giving "3,210".
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string OrderLine(const TPaperOrder& order, const TOrderSettings& settings)
{
    std::string line =
        "全紙 " + std::to_string(order.fullSheets) + "枚 (" + ReamsText(order.fullSheets) + "連)";
    // The note depends on the settings, not on the computed spares, so it can appear when the
    // spares come out as 0.
    if (settings.spares != 0 || settings.spareRate != 0)
        line += " 予備込み";
    if (order.weight)
        line += " " + WeightText(*order.weight) + "kg";
    if (order.yen)
        line += " ¥" + YenText(*order.yen);
    return line;
}

std::string BestOrderLine(const TPaperOrder& order, int64_t count, const TOrderSettings& settings)
{
    return "最適 " + std::to_string(count) + "丁で " + OrderLine(order, settings);
}

std::vector<int> UnpricedSeries(const TOrderSettings& settings, const std::array<bool, 4>& seriesTicked)
{
    std::vector<int> series;
    for (int n = 1; n <= 4; ++n)
        if (seriesTicked[n - 1] && !(settings.reamWeight[n - 1] && settings.price[n - 1]))
            series.push_back(n);
    return series;
}

int NextCheapest(const TTableOrders& orders)
{
    if (orders.cheapest == 0)
        return 0;
    int next = 0;
    for (int block = 1; block <= kBlockCount; ++block) {
        const auto& order = orders.orders[block - 1];
        if (block == orders.cheapest || !order || !order->yen)
            continue;
        // next is set only for blocks that have a yen, so dereferencing it is sound; the strict <
        // keeps the lower block on a tie.
        if (next == 0 || *order->yen < *orders.orders[next - 1]->yen)
            next = block;
    }
    return next;
}

TTableOrders OrdersOfTable(const TLayoutTable& table, int64_t quantity, const TOrderSettings& settings,
                           const std::array<bool, 4>& seriesTicked)
{
    TTableOrders result;
    bool priced = true;
    for (int series = 1; series <= 4; ++series)
        if (seriesTicked[series - 1] && !(settings.reamWeight[series - 1] && settings.price[series - 1]))
            priced = false;
    bool anyPieces = false;
    for (int block = 1; block <= kBlockCount; ++block) {
        // A negative quantity skips every block, which leaves anyPieces false and the cheapest at
        // 0.
        if (quantity < 0 || table.IsEmpty(block))
            continue;
        const int32_t n = table.BlockNumberUp(block);
        if (n <= 0)
            continue;
        anyPieces = true;
        try {
            result.orders[block - 1] =
                ComputePaperOrder(quantity, n, CutOf(block), settings, SeriesOf(block));
        } catch (const EIntOverflow&) {
            // The overflowing block keeps no order and makes the cheapest unknown.
            priced = false;
            continue;
        }
        const auto& yen = result.orders[block - 1]->yen;
        if (!yen) {
            priced = false;
        } else if (result.cheapest == 0 || *yen < *result.orders[result.cheapest - 1]->yen) {
            result.cheapest = block;
        }
    }
    // Keeps a cheapest block only when every ticked series is priced, every computed block has a
    // yen and at least one block has pieces.
    if (!priced || !anyPieces)
        result.cheapest = 0;
    return result;
}

} // namespace pel
