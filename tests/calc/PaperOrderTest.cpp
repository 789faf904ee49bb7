/*
 * Checks the paper-order arithmetic: parsing order texts into scaled integers; passes, spares,
 * printed and full sheets, reams, weight and cost for one block; their text forms; the settings
 * file round trip; and the orders and cheapest block over a whole layout table. Passes are the
 * quantity divided by the number-up, rounded up. Printed sheets add the fixed spares and the spare
 * rate's share of the passes, rounded up. Full sheets are the printed sheets divided by 1, 2, 4 or
 * 8 for cuts 1 to 4, rounded up. Weight comes from the full sheets and the per-ream weight in
 * tenths, cost comes from the unrounded weight, and any overflow is refused with EIntOverflow.
 */
#include <gtest/gtest.h>

#include "CalcTestSupport.h"
#include "base/Errors.h"
#include "calc/costing/PaperOrder.h"

namespace pel {
namespace {

struct ParseCase {
    const char* text;
    int decimals;
    std::optional<int64_t> value;
};

// Accepted texts are digits with at most one point and at most `decimals` digits after it, scaled
// by ten per decimal. The scaled value must fit in 2147483647, so 214748364.7 is the largest value
// with one decimal.
const ParseCase kParseCases[] = {
    {"69.5", 1, 695},
    {"69", 1, 690},
    {"69.", 1, 690},
    {".5", 1, 5},
    {"0", 1, 0},
    {"69.55", 1, {}},
    {"1.2.3", 1, {}},
    {".", 1, {}},
    {"", 1, {}},
    {"-1", 1, {}},
    {" 1", 1, {}},
    {"1e3", 1, {}},
    {"280", 0, 280},
    {"007", 0, 7},
    {"2.5", 0, {}},
    {"2147483647", 0, 2147483647},
    {"2147483648", 0, {}},
    {"214748364.7", 1, 2147483647},
    {"214748364.8", 1, {}},
    {"214748365", 1, {}},
    {"99999999999999999999", 0, {}},
};

TEST(OrderNumber, DigitsAndOneDecimalWithinTheMaximum)
{
    for (const ParseCase& c : kParseCases)
        EXPECT_EQ(ParseOrderNumber(c.text, c.decimals), c.value) << c.text << " decimals " << c.decimals;
}

struct OrderCase {
    const char* name;
    int64_t quantity, numberUp;
    int cut;
    const char *reamWeight, *price, *spares, *spareRate;
    int64_t passes, printed, full;
    const char *reams, *kg; // "" when not shown
    int64_t yen;            // -1 when not shown
};

// EighthDividesByEight: 3000 passes, spares 100 + ceil(3000 x 2.5%) = 175, printed 3175, full
// ceil(3175 / 8) = 397. QuarterByFour: ceil(762 / 4) = 191. RateSparesRoundUp: ceil(10.025) = 11
// spares.
const OrderCase kOrderCases[] = {
    {"PassesDivideExactly", 1000, 8, 2, "", "", "", "", 125, 125, 63, "0.063", "", -1},
    {"OnePieceOver", 1001, 8, 2, "", "", "", "", 126, 126, 63, "0.063", "", -1},
    {"FullSheetOneForOne", 1000, 1, 1, "", "", "", "", 1000, 1000, 1000, "1.000", "", -1},
    {"EighthDividesByEight", 12000, 4, 4, "", "", "100", "2.5", 3000, 3175, 397, "0.397", "", -1},
    {"QuarterByFour", 3000, 4, 3, "", "", "12", "", 750, 762, 191, "0.191", "", -1},
    {"RateSparesExact", 400, 1, 1, "", "", "", "2.5", 400, 410, 410, "0.410", "", -1},
    {"RateSparesRoundUp", 401, 1, 1, "", "", "", "2.5", 401, 412, 412, "0.412", "", -1},
    {"WeightWithoutPrice", 188, 1, 1, "69.5", "", "", "", 188, 188, 188, "0.188", "13.1", -1},
    {"WeightAndCost", 188, 1, 1, "69.5", "280", "", "", 188, 188, 188, "0.188", "13.1", 3658},
    {"PriceWithoutWeight", 188, 1, 1, "", "280", "", "", 188, 188, 188, "0.188", "", -1},
    {"WeightHalfRoundsUp", 100, 1, 1, "0.5", "10", "", "", 100, 100, 100, "0.100", "0.1", 1},
    {"WeightBelowHalfRoundsDown", 99, 1, 1, "0.5", "9", "", "", 99, 99, 99, "0.099", "0.0", 0},
    // 0.0495 kg at 200 yen: 9.9 yen from the unrounded weight, not 0.
    {"CostFromUnroundedWeight", 99, 1, 1, "0.5", "200", "", "", 99, 99, 99, "0.099", "0.0", 10},
    {"NoQuantityOnlySpares", 0, 3, 2, "", "", "5", "50", 0, 5, 3, "0.003", "", -1},
};

class Order : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Order, SheetsReamsWeightAndCost)
{
    const OrderCase& c = GetParam();
    TOrderTexts texts;
    // Only the second series is filled, to match the series 2 passed to ComputePaperOrder below.
    texts.reamWeight[1] = c.reamWeight;
    texts.price[1] = c.price;
    texts.spares = c.spares;
    texts.spareRate = c.spareRate;
    const TOrderSettings settings = OrderSettingsOf(texts);
    // The arguments are quantity, number-up, cut 1 to 4, settings and a series counted from 1.
    const TPaperOrder o = ComputePaperOrder(c.quantity, c.numberUp, c.cut, settings, 2);
    EXPECT_EQ(o.passes, c.passes);
    EXPECT_EQ(o.printedSheets, c.printed);
    EXPECT_EQ(o.spares, c.printed - c.passes);
    EXPECT_EQ(o.fullSheets, c.full);
    EXPECT_EQ(ReamsText(o.fullSheets), c.reams);
    // Weight is shown in tenths of a kilogram: 188 x 69.5 / 1000 = 13.066 shows as 13.1, and
    // 13.066 x 280 = 3658.48 gives 3658 yen.
    EXPECT_EQ(o.weight ? WeightText(*o.weight) : "", c.kg);
    EXPECT_EQ(o.yen.value_or(-1), c.yen);
}

INSTANTIATE_TEST_SUITE_P(Cases, Order, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Order, OverflowIsRefusedNotWrapped)
{
    TOrderTexts texts;
    texts.reamWeight[0] = "214748364.7";
    texts.price[0] = "2147483647";
    texts.spares = "2147483647";
    texts.spareRate = "214748364.7";
    const TOrderSettings settings = OrderSettingsOf(texts);
    // With every maximum at once the figures leave the range and EIntOverflow is thrown.
    EXPECT_THROW(ComputePaperOrder(2147483647, 1, 1, settings, 1), EIntOverflow);
    // The largest single values still fit when the sheets stay few.
    const TPaperOrder o =
        ComputePaperOrder(1, 1, 1, OrderSettingsOf({{"214748364.7"}, {"2147483647"}, "", ""}), 1);
    EXPECT_EQ(o.weight, 2147484);        // 214748.3647 kg, to 214748.4
    EXPECT_EQ(o.yen, 461168601413242LL); // x 2147483647 yen, rounded
}

// The best layout's order: the same arithmetic at its own count, on the
// block's cut and series; nothing where the grid's order would be refused.
TEST(Order, AtAnotherCount)
{
    // The arrays hold reamWeight and price per series, followed by the spares and the spare rate.
    const TOrderSettings settings = OrderSettingsOf({{"", "", "", "80"}, {"", "", "", "200"}, "10", "2.5"});
    // A eighth (block 16): ceil(3001 / 11) = 273 passes, 10 + ceil(6.825) = 17 spares,
    // 290 printed, 37 full sheets.
    const auto o = PaperOrderAtCount(3001, 11, 16, settings);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->passes, 273);
    EXPECT_EQ(o->printedSheets, 290);
    EXPECT_EQ(o->fullSheets, 37);
    // Block 16 is series 4 at cut 4, so its cost matches ComputePaperOrder at that cut and series.
    EXPECT_EQ(o->yen, ComputePaperOrder(3001, 11, 4, settings, 4).yen);
    // 37 x 80 / 1000 = 2.96 kg shows as 3.0, and 2.96 x 200 = 592 yen.
    EXPECT_EQ(BestOrderLine(*o, 11, settings), "最適 11丁で 全紙 37枚 (0.037連) 予備込み 3.0kg ¥592");

    EXPECT_FALSE(PaperOrderAtCount(std::nullopt, 11, 16, settings)); // no quantity
    EXPECT_FALSE(PaperOrderAtCount(-1, 11, 16, settings));
    EXPECT_FALSE(PaperOrderAtCount(3001, 0, 16, settings)); // nothing fits
    // Blocks run from 1 to 16.
    EXPECT_FALSE(PaperOrderAtCount(3001, 11, 17, settings));
    const TOrderSettings huge = OrderSettingsOf({{"214748364.7"}, {"2147483647"}, "2147483647", ""});
    EXPECT_FALSE(PaperOrderAtCount(2147483647, 1, 1, huge)); // overflow
}

TEST(OrderText, Formats)
{
    // Reams are full sheets in thousands with three decimals, weight is in tenths with one
    // decimal, and yen is grouped by thousands.
    EXPECT_EQ(ReamsText(0), "0.000");
    EXPECT_EQ(ReamsText(12345), "12.345");
    EXPECT_EQ(WeightText(0), "0.0");
    EXPECT_EQ(WeightText(123), "12.3");
    EXPECT_EQ(YenText(0), "0");
    EXPECT_EQ(YenText(999), "999");
    EXPECT_EQ(YenText(1000), "1,000");
    EXPECT_EQ(YenText(1234567), "1,234,567");

    TOrderSettings none;
    TPaperOrder o;
    o.fullSheets = 188;
    // Without weight or cost the line ends after the sheets and reams.
    EXPECT_EQ(OrderLine(o, none), "全紙 188枚 (0.188連)");
    TOrderSettings spares;
    spares.spareRate = 25;
    o.weight = 123;
    o.yen = 3210;
    EXPECT_EQ(OrderLine(o, spares), "全紙 188枚 (0.188連) 予備込み 12.3kg ¥3,210");
}

TEST(OrderSettingsFile, WrittenAndReadBackAndBadValuesNotSet)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    {
        TSettingsFile settings(path);
        // The ream weight "abc" and the price "1.5" (prices take no decimals) read back as empty
        // texts and unset settings.
        WriteOrderTexts(settings, {{"69.5", "", "70", "abc"}, {"280", "1.5", "", "300"}, "100", "2.5"});
    }
    TSettingsFile settings(path);
    EXPECT_EQ(settings.ReadText("Mitsumori", "renryo1", ""), "69.5");
    EXPECT_EQ(settings.ReadText("Mitsumori", "yobiritsu", ""), "2.5");
    const TOrderTexts texts = ReadOrderTexts(settings);
    EXPECT_EQ(texts.reamWeight, (std::array<std::string, 4>{"69.5", "", "70", ""}));
    EXPECT_EQ(texts.price, (std::array<std::string, 4>{"280", "", "", "300"}));
    EXPECT_EQ(texts.spares, "100");
    EXPECT_EQ(texts.spareRate, "2.5");
    const TOrderSettings s = ReadOrderSettings(settings);
    EXPECT_EQ(s.reamWeight[0], 695);
    EXPECT_EQ(s.reamWeight[2], 700);
    EXPECT_FALSE(s.reamWeight[3]);
    EXPECT_FALSE(s.price[1]);
    EXPECT_EQ(s.spares, 100);
    // The spare rate is held in tenths, so 2.5 is 25; ream weights are in tenths too, so 69.5 is
    // 695.
    EXPECT_EQ(s.spareRate, 25);
}

TEST(OrderSettingsFile, MissingOrBadSparesReadAsZero)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    // Negative spares and a rate with two decimals are refused and read as 0; no ream weight is
    // written at all.
    test::WriteSettings(path, {{"Mitsumori/yobi", "-5"}, {"Mitsumori/yobiritsu", "2.55"}});
    TSettingsFile settings(path);
    const TOrderSettings s = ReadOrderSettings(settings);
    EXPECT_EQ(s.spares, 0);
    EXPECT_EQ(s.spareRate, 0);
    EXPECT_FALSE(s.reamWeight[0]);
}

// Blocks 2 (4/6 half, 4-up), 6 (B half, 4-up) and 9 (菊 full, 8-up) take
// pieces; block 3 takes none; the rest are empty.
class TableOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int blocks[4] = {2, 6, 9, 3};
        const int32_t counts[4] = {4, 4, 8, 0};
        for (int i = 0; i < 4; ++i) {
            table_.Write(blocks[i], TCell::CountA, counts[i]);
            // A CountB of 0 makes CountA each block's number-up.
            table_.Write(blocks[i], TCell::CountB, 0);
        }
        texts_.reamWeight = {"50", "50", "100", ""};
        texts_.price = {"200", "200", "100", ""};
    }
    TLayoutTable table_;
    TOrderTexts texts_;
    // Series 1 to 3 are ticked; series 4 has no ream weight or price.
    std::array<bool, 4> ticked_{true, true, true, false};
};

TEST_F(TableOrders, OrdersForBlocksWithPiecesAndTheCheapest)
{
    // 1000 pieces: half 4-up = 250 printed = 125 full x 50 kg/1000 = 6.25 kg x 200 = 1250 yen;
    // full 8-up = 125 full x 100 kg/1000 = 12.5 kg x 100 = 1250 yen. A tie: the lower block.
    const TTableOrders r = OrdersOfTable(table_, 1000, OrderSettingsOf(texts_), ticked_);
    EXPECT_TRUE(r.orders[1] && r.orders[5] && r.orders[8]);
    EXPECT_FALSE(r.orders[2]); // no pieces
    EXPECT_FALSE(r.orders[0]); // empty
    EXPECT_EQ(r.orders[8]->yen, 1250);
    EXPECT_EQ(r.cheapest, 2);

    texts_.price[0] = "201";
    // Block 2 now costs 6.25 x 201 = 1256.25 yen, so block 6's 1250 ties with block 9's and the
    // lower block, 6, is chosen.
    EXPECT_EQ(OrdersOfTable(table_, 1000, OrderSettingsOf(texts_), ticked_).cheapest, 6);
    texts_.price[2] = "99";
    // Block 9 drops to 12.5 x 99 = 1237.5 yen, which is now the lowest.
    EXPECT_EQ(OrdersOfTable(table_, 1000, OrderSettingsOf(texts_), ticked_).cheapest, 9);
}

TEST_F(TableOrders, CheapestUnknownUnlessEveryTickedSeriesIsPriced)
{
    ticked_[3] = true; // series 4 has no price, even though no block of it takes pieces
    EXPECT_EQ(OrdersOfTable(table_, 1000, OrderSettingsOf(texts_), ticked_).cheapest, 0);
    ticked_[3] = false;
    texts_.reamWeight[1] = "";
    const TTableOrders r = OrdersOfTable(table_, 1000, OrderSettingsOf(texts_), ticked_);
    // A ticked series without a ream weight also leaves the cheapest unknown.
    EXPECT_EQ(r.cheapest, 0);
    EXPECT_TRUE(r.orders[5]); // still ordered, without weight and cost
    EXPECT_FALSE(r.orders[5]->weight);
}

TEST_F(TableOrders, OverflowingBlockHasNoOrderAndNoCheapest)
{
    texts_.reamWeight[2] = "214748364.7";
    texts_.price[2] = "2147483647";
    // Block 9's weight and cost overflow, so it gets no order and the cheapest is unknown, while
    // block 2 is still ordered.
    const TTableOrders r = OrdersOfTable(table_, 2147483647, OrderSettingsOf(texts_), ticked_);
    EXPECT_FALSE(r.orders[8]);
    EXPECT_TRUE(r.orders[1]);
    EXPECT_EQ(r.cheapest, 0);
}

} // namespace
} // namespace pel
