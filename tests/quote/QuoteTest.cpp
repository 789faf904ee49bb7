// Quotes worked out by hand, the shapes they price (cuts, turns) from real
// layouts, and the cheapest block by total.
#include "calc/costing/Quote.h"
#include "calc/best/BestDrawing.h"
#include "calc/grid/Selection.h"
#include "calc/job/Job.h"
#include "calc/job/JobFigures.h"
#include "calc/press/CutPlan.h"
#include "calc/press/WorkAndTurn.h"
#include "settings/OptionSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace pel;

namespace {

// Series 1 at 50.0 kg a ream and 200 yen/kg; fixed spares 100 and 1 %.
TOrderSettings Order()
{
    TOrderSettings o;
    o.reamWeight[0] = 500;
    o.price[0] = 200;
    o.spares = 100;
    o.spareRate = 10;
    return o;
}

// A 全判 press and a 菊半 press; cutting, 白紙断ち, a light-paper surcharge
// (below 55.5 kg) and one extra line.
TQuoteSettings Shop()
{
    TQuoteSettings q;
    q.presses = {{"全判機", 1100, 800, 5000, 12000, 2500, 30, 20000},
                 {"菊半機", 660, 520, 2500, 6000, 1200, 20, 9000}};
    q.spotSurcharge = 3000;
    q.cutBase = 1500;
    q.cutPerCut = 20;
    q.liftSheets = 500;
    q.blankCutPer1000 = 800;
    q.lightLimit = 555;
    q.lightSurcharge = 700;
    q.extras[0] = {"データ処理", 5000};
    return q;
}

TQuoteJob Colours(int front, int spotFront, int back, int spotBack, TTwoSided twoSided)
{
    TQuoteJob job;
    job.coloursFront = front;
    job.spotFront = spotFront;
    job.coloursBack = back;
    job.spotBack = spotBack;
    job.twoSided = twoSided;
    return job;
}

// Block 2 (series 1, half: two printed sheets a full sheet) on a 500 x 640
// cut, which the 菊半 press takes turned; 8 up, 10 cuts, and its turn.
TQuoteShape Shape(bool turnAllowed = true)
{
    TQuoteShape s;
    s.cutWidth = 640;
    s.cutHeight = 500;
    s.count = 8;
    s.cuts = 10;
    s.turnAllowed = turnAllowed;
    s.turnWhy = turnAllowed ? "" : kTurnOddColumns;
    s.turnCount = turnAllowed ? 8 : 0;
    s.turnCuts = turnAllowed ? 10 : 0;
    return s;
}

struct QuoteCase {
    const char* name;
    TQuoteJob job;
    int64_t quantity;
    bool turnAllowed;
    // Expected, by hand.
    bool turned;
    int64_t plates, passes, spoilage, plateYen, pressYen, paperYen, cuttingYen, otherYen, subtotal, tax,
        total;
    const char* perPiece;
};

// Every case on the 菊半 press: 2,500 a plate; 6,000 per colour per side
// for the first 1,000 passes, 1,200 more per further 1,000 or part; 20
// make-ready sheets per colour per side; minimum 9,000. Paper: printed =
// passes + spoilage + ceil(1 % of passes); full = ceil(printed / 2); yen =
// full x 50 kg / 1000 x 200. Cutting 1,500 + 20 x 10 cuts x lifts (500
// sheets) + 白紙断ち 800 per 1,000 full sheets. Other: 700 light paper per
// 1,000 full sheets + 5,000 extra (+ 3,000 per spot colour per side).
const QuoteCase kCases[] = {
    // 1000 passes; spoilage 80 + 10; 1090 printed, 545 full = 5450; 3 lifts.
    {"OneSided4_0", Colours(4, 0, 0, 0, TTwoSided::Cheaper), 8000, true, false, 4, 1000, 90, 10000, 24000,
     5450, 2100 + 800, 5700, 48050, 4805, 52855, "6.61"},
    // 1001 passes: one further 1,000 started; spoilage 80 + 11; 1092, 546.
    {"Passes1001", Colours(4, 0, 0, 0, TTwoSided::Cheaper), 8001, true, false, 4, 1001, 91, 10000, 28800,
     5460, 2900, 5700, 52860, 5286, 58146, "7.27"},
    // 表裏別版 4/1: 5 plates, 5 colour-sides; spoilage 100 + 10; 1110, 555.
    {"Sheetwise4_1", Colours(4, 0, 1, 0, TTwoSided::Sheetwise), 8000, true, false, 5, 1000, 110, 12500, 30000,
     5550, 2900, 5700, 56650, 5665, 62315, "7.79"},
    // 4/1 turned: 4 plates run on both passes, 8 colour-sides; spoilage
    // 160 + 10; 1170, 585.
    {"Turned4_1", Colours(4, 0, 1, 0, TTwoSided::Turn), 8000, true, true, 4, 1000, 170, 10000, 48000, 5850,
     2900, 5700, 72450, 7245, 79695, "9.96"},
    // The cheaper of the two on 4/1 is the sheetwise one above.
    {"Cheaper4_1IsSheetwise", Colours(4, 0, 1, 0, TTwoSided::Cheaper), 8000, true, false, 5, 1000, 110, 12500,
     30000, 5550, 2900, 5700, 56650, 5665, 62315, "7.79"},
    // 4/4: sheetwise 8 plates (20,000) and 48,000; turned 4 plates and the
    // same 48,000 and spoilage: the turn is cheaper by 10,000.
    {"Cheaper4_4IsTurned", Colours(4, 0, 4, 0, TTwoSided::Cheaper), 8000, true, true, 4, 1000, 170, 10000,
     48000, 5850, 2900, 5700, 72450, 7245, 79695, "9.96"},
    // A turn asked for where the layout cannot turn: sheetwise.
    {"TurnRefused", Colours(4, 0, 1, 0, TTwoSided::Turn), 8000, false, false, 5, 1000, 110, 12500, 30000,
     5550, 2900, 5700, 56650, 5665, 62315, "7.79"},
    // A spot colour: a plate, a colour-side and 3,000 more.
    {"Spot4Plus1", Colours(4, 1, 0, 0, TTwoSided::Cheaper), 8000, true, false, 5, 1000, 110, 12500, 30000,
     5550, 2900, 8700, 59650, 5965, 65615, "8.20"},
    // 1/0 for 800: 100 passes, 6,000 below the minimum 9,000; spoilage 20 +
    // 1; 121 printed, 61 full = 610; 1 lift.
    {"MinimumCharge", Colours(1, 0, 0, 0, TTwoSided::Cheaper), 800, true, false, 1, 100, 21, 2500, 9000, 610,
     1700 + 800, 5700, 20310, 2031, 22341, "27.93"},
};

void PrintTo(const QuoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuoteByHand : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteByHand, Figures)
{
    const QuoteCase& c = GetParam();
    const TQuote q = QuoteOfBlock(2, Shape(c.turnAllowed), c.quantity, Order(), Shop(), c.job);
    ASSERT_TRUE(q.priced) << q.why;
    EXPECT_EQ(q.machine, "菊半機");
    EXPECT_EQ(q.turned, c.turned);
    EXPECT_EQ(q.plates, c.plates);
    EXPECT_EQ(q.passes, c.passes);
    EXPECT_EQ(q.spoilageSheets, c.spoilage);
    EXPECT_EQ(q.plateYen, c.plateYen);
    EXPECT_EQ(q.pressYen, c.pressYen);
    EXPECT_EQ(q.paperYen, c.paperYen);
    EXPECT_EQ(q.cuttingYen, c.cuttingYen);
    EXPECT_EQ(q.otherYen, c.otherYen);
    EXPECT_EQ(q.subtotal, c.subtotal);
    EXPECT_EQ(q.tax, c.tax);
    EXPECT_EQ(q.total, c.total);
    EXPECT_EQ(q.perPiece, c.perPiece);
    EXPECT_EQ(q.turnWhy, c.turnAllowed ? "" : kTurnOddColumns);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuoteByHand, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quote, SpoilageGoesToThePaperNotThePress)
{
    // More make-ready sheets change the paper and nothing the press charges.
    TQuoteSettings more = Shop();
    more.presses[1].spoilage = 220; // 880 sheets for 4/0: 1000 + 880 + 10 printed, 945 full
    const TQuote base =
        QuoteOfBlock(2, Shape(), 8000, Order(), Shop(), Colours(4, 0, 0, 0, TTwoSided::Cheaper));
    const TQuote q = QuoteOfBlock(2, Shape(), 8000, Order(), more, Colours(4, 0, 0, 0, TTwoSided::Cheaper));
    EXPECT_EQ(q.pressYen, base.pressYen);
    EXPECT_EQ(q.passes, base.passes);
    EXPECT_EQ(q.spoilageSheets, 890);
    EXPECT_EQ(q.paper.fullSheets, 945);
    EXPECT_EQ(q.paperYen, 9450);
    // A press without spoilage leaves the paper order's fixed spares.
    more.presses[1].spoilage = 0;
    EXPECT_EQ(
        QuoteOfBlock(2, Shape(), 8000, Order(), more, Colours(4, 0, 0, 0, TTwoSided::Cheaper)).spoilageSheets,
        110);
}

TEST(Quote, PressChosenByTheCutSheetOrNone)
{
    const TQuoteSettings shop = Shop();
    EXPECT_EQ(PressFor(shop, 500, 640), 1);  // turned onto 660 x 520
    EXPECT_EQ(PressFor(shop, 545, 788), 0);  // 四六半裁: only the 全判 press
    EXPECT_EQ(PressFor(shop, 900, 900), -1); // none
    TQuoteShape big = Shape();
    big.cutWidth = big.cutHeight = 900;
    const TQuote q = QuoteOfBlock(2, big, 8000, Order(), shop, Colours(4, 0, 0, 0, TTwoSided::Cheaper));
    EXPECT_FALSE(q.priced);
    EXPECT_EQ(q.why, kQuoteNoPress);
}

TEST(Quote, TaxRoundedOnceAsSet)
{
    // Nothing but the paper: 1110 printed, 555 full, 5,550 yen.
    struct Case {
        int64_t rate;
        TTaxRounding rounding;
        int64_t tax;
    };
    const Case cases[] = {{85, TTaxRounding::Down, 471},   {85, TTaxRounding::Up, 472},
                          {85, TTaxRounding::HalfUp, 472}, {90, TTaxRounding::HalfUp, 500},
                          {90, TTaxRounding::Down, 499},   {100, TTaxRounding::Up, 555}};
    for (const Case& c : cases) {
        TQuoteSettings s;
        s.taxRate = c.rate;
        s.taxRounding = c.rounding;
        const TQuote q = QuoteOfBlock(2, Shape(), 8000, Order(), s, Colours(4, 0, 0, 0, TTwoSided::Cheaper));
        EXPECT_EQ(q.subtotal, 5550);
        EXPECT_EQ(q.tax, c.tax) << c.rate;
        EXPECT_EQ(q.total, 5550 + c.tax);
    }
}

TEST(Quote, OverflowIsAnUnpricedQuoteNeverAWrap)
{
    TQuoteSettings s = Shop();
    s.presses[1].platePrice = std::numeric_limits<int64_t>::max() / 3;
    const TQuote q = QuoteOfBlock(2, Shape(), 8000, Order(), s, Colours(4, 0, 0, 0, TTwoSided::Cheaper));
    EXPECT_FALSE(q.priced);
    EXPECT_EQ(q.why, kQuoteTooLarge);
    EXPECT_THROW(PerPieceText(std::numeric_limits<int64_t>::max() / 10, 3), EIntOverflow);
}

TEST(Quote, PricePerPieceInSenRoundedHalfUp)
{
    const struct {
        int64_t total, quantity;
        const char* text;
    } cases[] = {{0, 1, "0.00"},    {1, 3, "0.33"},         {2, 3, "0.67"},     {5, 1000, "0.01"},
                 {4, 1000, "0.00"}, {35710, 10000, "3.57"}, {100, 1, "100.00"}, {1234567, 10, "123456.70"},
                 {1000, 0, "-"}};
    for (const auto& c : cases)
        EXPECT_EQ(PerPieceText(c.total, c.quantity), c.text) << c.total << " / " << c.quantity;
}

TEST(Quote, WithoutAPaperPriceNoQuote)
{
    TOrderSettings o = Order();
    o.price[0].reset();
    const TQuote q = QuoteOfBlock(2, Shape(), 8000, o, Shop(), Colours(4, 0, 0, 0, TTwoSided::Cheaper));
    EXPECT_FALSE(q.priced);
    EXPECT_EQ(q.why, kQuoteNoPaperPrice);
}

TEST(QuoteColours, ParsedOrRefusedInJapanese)
{
    TQuoteJob job;
    ASSERT_TRUE(ParseColours("4/1", job, nullptr));
    EXPECT_EQ(ColoursText(job), "4/1");
    ASSERT_TRUE(ParseColours("4+1/0+2", job, nullptr));
    EXPECT_EQ(job.spotFront, 1);
    EXPECT_EQ(job.spotBack, 2);
    EXPECT_EQ(ColoursText(job), "4+1/0+2");
    for (const char* bad : {"", "4", "9/0", "4/", "4/4/4", "4 /4", "-1/0", "4+/0", "４/４"}) {
        std::string why;
        EXPECT_FALSE(ParseColours(bad, job, &why)) << bad;
        EXPECT_NE(why.find("色数は"), std::string::npos) << bad;
    }
}

// Real layouts from the default settings, for what the shapes count.
class QuoteOfJob : public ::testing::Test {
protected:
    // A job of random piece sizes from lo to hi mm, with trim strips of 0
    // to 4 mm and grippers of 0 to 15 mm (0 one time in three more).
    void CalculateRandom(std::mt19937& rng, bool oneCut, int lo, int hi)
    {
        const auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        const std::string w = std::to_string(pick(lo, hi));
        const std::string h = std::to_string(pick(lo, hi));
        const int32_t tonbo = pick(0, 4);
        const int32_t gripper = pick(0, 2) ? pick(0, 15) : 0;
        Calculate(w.c_str(), h.c_str(), "1000", oneCut, tonbo, gripper);
    }
    void Calculate(const char* w, const char* h, const char* quantity, bool oneCut, int32_t tonbo = 3,
                   int32_t gripper = -1)
    {
        TSettingsFile file = TSettingsFile::InMemory(DefaultSettingsText());
        settings_ = ReadJobSettings(file);
        settings_.tonbo = tonbo;
        if (gripper >= 0)
            for (auto& sheet : settings_.usable.series)
                sheet.front = sheet.back = gripper;
        settings_.order.reamWeight = {500, 600, 700, 800};
        settings_.order.price = {200, 190, 180, 170};
        job_ = TJobInput{w, h, quantity, oneCut, {true, true, true, true}, TJobGrain::None};
        TRecordingSelection sel;
        CalculateJob(table_, job_, settings_, sel);
        layout_ = LayoutSettingsOf(settings_, oneCut);
    }
    struct TRecordingSelection : IBlockSelection {
        void SelectRecommended(int) override {}
        void NoBlockTakesAPiece() override {}
    };
    // The first block whose grid has more than one piece and, when columns
    // is 1 or 0, an odd or even count of columns.
    TLayoutDrawing GridWith(int columns = -1)
    {
        for (int block = 1; block <= kBlockCount; ++block) {
            if (table_.IsEmpty(block) || table_.BlockNumberUp(block) < 2)
                continue;
            TLayoutDrawing d = BuildLayoutDrawing(table_, block, layout_);
            if (columns < 0 || d.columns % 2 == columns)
                return d;
        }
        ADD_FAILURE() << "no such block";
        return {};
    }
    TGridGeometry Geometry(const TLayoutDrawing& grid) { return GridGeometryOf(table_, grid.block, layout_); }
    TJobSettings settings_;
    TJobInput job_;
    TLayoutTable table_;
    TLayoutSettings layout_;
};

TEST_F(QuoteOfJob, GridCutsWithBothTrims)
{
    // Four margins, a split between each pair of neighbours, and with two
    // cuts the gap strip taken off at each split.
    for (bool oneCut : {false, true}) {
        Calculate("100", "70", "1000", oneCut);
        const TLayoutDrawing grid = GridWith();
        ASSERT_GT(grid.numberUp, 1);
        const TQuoteShape shape = ShapeOfGrid(Geometry(grid), true, false);
        const int64_t splits = grid.numberUp - 1;
        EXPECT_EQ(shape.cuts, 4 + (oneCut ? splits : 2 * splits)) << oneCut;
        EXPECT_EQ(shape.count, grid.numberUp);
    }
}

TEST_F(QuoteOfJob, GridCutsCountedAsThePlanCutsThem)
{
    // The closed form against the plan of the drawing, grid and turned, on
    // random jobs: margins from none (pieces at the sheet's edges) to wide,
    // one cut and two, grids too large to draw.
    std::mt19937 rng(29);
    int checked = 0, turned = 0, edges = 0;
    for (int round = 0; round < 120; ++round) {
        const bool small = round % 7 == 0;
        CalculateRandom(rng, round % 2, small ? 3 : 20, small ? 12 : 400);
        for (int block = 1; block <= kBlockCount; ++block) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " block " << block);
            const TLayoutDrawing grid = BuildLayoutDrawing(table_, block, layout_);
            const TGridGeometry g = GridGeometryOf(table_, block, layout_);
            ASSERT_EQ(g.drawn, !grid.pieces.empty());
            EXPECT_EQ(g.numberUp, grid.numberUp);
            EXPECT_EQ(g.columns, grid.columns);
            EXPECT_EQ(g.cutWidth, grid.cutWidth);
            EXPECT_EQ(g.cutHeight, grid.cutHeight);
            EXPECT_EQ(GridCutCount(g, false), static_cast<int64_t>(PlanCutsOf(grid).cuts.size()));
            const TTurnLayout turn = TurnOfGrid(grid);
            if (turn.allowed) {
                EXPECT_EQ(GridCutCount(g, true),
                          static_cast<int64_t>(PlanCutsOf(TurnDrawing(grid, turn)).cuts.size()));
            }
            checked += g.drawn;
            turned += g.drawn && turn.allowed;
            edges += g.drawn && g.usable.x == 0;
        }
    }
    // The rounds reached what the count must cover.
    EXPECT_GT(checked, 500);
    EXPECT_GT(turned, 100);
    EXPECT_GT(edges, 50);
}

TEST_F(QuoteOfJob, BestCutsCountedAsThePlanCutsThem)
{
    // A best layout's cuts and its turn's, counted in the grid's frame,
    // against the plans of the drawings the imposed sheet is made from, on
    // random jobs: one grid (closed form) and several regions (planned).
    std::mt19937 rng(30);
    int oneGrid = 0, regions = 0, turns = 0;
    for (int round = 0; round < 40; ++round) {
        CalculateRandom(rng, round % 2, 30, 400);
        const auto best = BestLayoutsOfTable(table_, layout_);
        for (int block = 1; block <= kBlockCount; ++block) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " block " << block);
            if (table_.IsEmpty(block) || best[block - 1].count < 1)
                continue;
            const TLayoutDrawing grid = BuildLayoutDrawing(table_, block, layout_);
            const TBestLayout half = BestLayoutOfHalf(table_, grid, layout_);
            const TQuoteShape shape = ShapeOfBest(Geometry(grid), best[block - 1], &half, true, true);
            EXPECT_EQ(shape.cuts,
                      static_cast<int64_t>(PlanCutsOf(BestDrawing(grid, best[block - 1])).cuts.size()));
            const TTurnLayout turn = TurnOfBest(grid, half);
            ASSERT_EQ(shape.turnAllowed, turn.allowed);
            if (turn.allowed) {
                EXPECT_EQ(shape.turnCount, turn.count);
                EXPECT_EQ(shape.turnCuts,
                          static_cast<int64_t>(PlanCutsOf(TurnDrawing(grid, turn)).cuts.size()));
                ++turns;
            }
            (best[block - 1].regions.size() == 1 ? oneGrid : regions) += 1;
        }
    }
    EXPECT_GT(oneGrid, 100);
    EXPECT_GT(regions, 50);
    EXPECT_GT(turns, 100);
}

TEST_F(QuoteOfJob, TurnOfGridAndOfBest)
{
    Calculate("100", "70", "1000", false);
    const TLayoutDrawing even = GridWith(0);
    ASSERT_EQ(even.columns % 2, 0);
    TQuoteShape s = ShapeOfGrid(Geometry(even), true, true);
    EXPECT_TRUE(s.turnAllowed);
    EXPECT_EQ(s.turnCount, even.numberUp);
    EXPECT_EQ(s.turnCuts, s.cuts); // the same pieces, only read as fronts and backs

    Calculate("200", "100", "1000", false);
    const TLayoutDrawing odd = GridWith(1);
    ASSERT_EQ(odd.columns % 2, 1);
    s = ShapeOfGrid(Geometry(odd), false, true);
    EXPECT_FALSE(s.turnAllowed);
    EXPECT_EQ(s.turnWhy, kTurnOddColumns);
    // The best of the half sheet, mirrored, turns where the grid cannot.
    const TBestLayout best = BestLayoutOfBlock(table_, odd, layout_);
    const TBestLayout half = BestLayoutOfHalf(table_, odd, layout_);
    s = ShapeOfBest(Geometry(odd), best, &half, false, true);
    EXPECT_EQ(s.count, best.count);
    ASSERT_TRUE(s.turnAllowed);
    EXPECT_EQ(s.turnCount, 2 * half.count);
    // The cuts it counts are the cutting order's: the plans of the drawings
    // the imposed sheet is made from.
    const TQuoteShape cut = ShapeOfBest(Geometry(odd), best, &half, true, true);
    EXPECT_EQ(cut.cuts, static_cast<int64_t>(PlanCutsOf(BestDrawing(odd, best)).cuts.size()));
    EXPECT_EQ(cut.turnCuts,
              static_cast<int64_t>(PlanCutsOf(TurnDrawing(odd, TurnOfBest(odd, half))).cuts.size()));
    EXPECT_GT(cut.cuts, 0);

    // A job asking to turn gets the turn on the best layout, at its count.
    TQuoteSettings shop;
    shop.presses = {{"全判機", 1100, 800, 5000, 12000, 2500, 30, 20000}};
    const TQuote q =
        QuoteOfBlock(odd.block, s, 1000, settings_.order, shop, Colours(4, 0, 4, 0, TTwoSided::Turn));
    ASSERT_TRUE(q.priced);
    EXPECT_TRUE(q.turned);
    EXPECT_EQ(q.count, 2 * half.count);
    EXPECT_EQ(q.plates, 4);
    EXPECT_EQ(q.passes, (1000 + q.count - 1) / q.count);
}

TEST_F(QuoteOfJob, NothingBeyondPaperGivesTodaysFigures)
{
    Calculate("91", "55", "3000", false);
    const TTableQuotes quotes = QuotesOfTable(table_, layout_, 3000, settings_.order, TQuoteSettings{},
                                              TQuoteJob{}, job_.seriesTicked);
    const TTableOrders orders = OrdersOfTable(table_, 3000, settings_.order, job_.seriesTicked);
    ASSERT_NE(orders.cheapest, 0);
    EXPECT_EQ(quotes.cheapest, orders.cheapest);
    for (int block = 1; block <= kBlockCount; ++block) {
        SCOPED_TRACE(block);
        ASSERT_EQ(bool(quotes.grid[block - 1]), bool(orders.orders[block - 1]));
        if (!orders.orders[block - 1])
            continue;
        const TQuote& q = *quotes.grid[block - 1];
        EXPECT_EQ(q.paper.printedSheets, orders.orders[block - 1]->printedSheets);
        EXPECT_EQ(q.paper.fullSheets, orders.orders[block - 1]->fullSheets);
        EXPECT_EQ(q.subtotal, *orders.orders[block - 1]->yen);
        EXPECT_EQ(q.plateYen + q.pressYen + q.cuttingYen + q.otherYen, 0);
        EXPECT_EQ(q.machine, "");
    }
}

TEST_F(QuoteOfJob, CheapestIsTheLowestTotalOnRandomSettings)
{
    std::mt19937 rng(29);
    const auto pick = [&](int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Calculate(std::to_string(pick(40, 300)).c_str(), std::to_string(pick(40, 300)).c_str(), "5000",
                  round % 2);
        TQuoteSettings s;
        const int presses = static_cast<int>(pick(0, 3));
        for (int i = 0; i < presses; ++i)
            s.presses.push_back({"P" + std::to_string(i), int32_t(pick(300, 1200)), int32_t(pick(300, 1200)),
                                 pick(0, 9000), pick(0, 20000), pick(0, 5000), pick(0, 50), pick(0, 30000)});
        s.cutBase = pick(0, 3000);
        s.cutPerCut = pick(0, 1) * pick(1, 50);
        s.blankCutPer1000 = pick(0, 1500);
        s.taxRounding = static_cast<TTaxRounding>(pick(0, 2));
        const TQuoteJob job =
            Colours(int(pick(0, 4)), 0, int(pick(0, 4)), 0, static_cast<TTwoSided>(pick(0, 2)));
        const TTableQuotes quotes =
            QuotesOfTable(table_, layout_, 5000, settings_.order, s, job, job_.seriesTicked);
        int want = 0;
        for (int block = 1; block <= kBlockCount; ++block) {
            const auto& q = quotes.grid[block - 1];
            if (q && q->priced && (want == 0 || q->total < quotes.grid[want - 1]->total))
                want = block;
        }
        EXPECT_EQ(quotes.cheapest, want);
        if (want) {
            EXPECT_TRUE(quotes.grid[want - 1]->priced);
        }
    }
}

TEST_F(QuoteOfJob, BreaksNameTheWinnerAtEachQuantity)
{
    Calculate("91", "55", "2500", false);
    TQuoteSettings s = Shop();
    const TQuoteJob job = Colours(4, 0, 0, 0, TTwoSided::Cheaper);
    const TTableQuotes quotes =
        QuotesOfTable(table_, layout_, 2500, settings_.order, s, job, job_.seriesTicked);
    const std::vector<TQuoteBreak> rows =
        QuoteBreaks(quotes, 2500, settings_.order, s, job, job_.seriesTicked);
    const std::vector<int64_t> want = {1000, 2000, 2500, 3000, 5000, 10000};
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i]);
        EXPECT_EQ(rows[i].quantity, want[i]);
        EXPECT_EQ(rows[i].job, want[i] == 2500);
        // The winner is the cheapest of the table quoted at that quantity.
        const TTableQuotes at =
            QuotesOfTable(table_, layout_, want[i], settings_.order, s, job, job_.seriesTicked);
        EXPECT_EQ(rows[i].block, at.cheapest);
        ASSERT_NE(rows[i].block, 0);
        EXPECT_EQ(rows[i].total, at.grid[rows[i].block - 1]->total);
        EXPECT_EQ(rows[i].perPiece, at.grid[rows[i].block - 1]->perPiece);
    }
    EXPECT_EQ(rows[2].block, quotes.cheapest);
}

} // namespace

TEST_F(QuoteOfJob, BestQuotesOfMarksSearchTheHalfSheetThemselves)
{
    // Every face passes only the table, the marks and the best layouts; a
    // job that prints a back gets the best layout's turn priced all the same.
    Calculate("200", "100", "3000", false);
    settings_.quote = Shop();
    const TQuoteJob job = Colours(4, 0, 4, 0, TTwoSided::Turn);
    TJobFigures marks = JobFiguresOf(table_, job_, settings_, &job);
    const auto best = BestLayoutsOfTable(table_, layout_);
    AddBestQuotesOfFigures(marks, table_, best);
    int turned = 0;
    for (int block = 1; block <= kBlockCount; ++block) {
        SCOPED_TRACE(block);
        const auto& got = marks.quotes.best[block - 1];
        ASSERT_EQ(bool(got), !table_.IsEmpty(block) && best[block - 1].count > 0);
        if (!got)
            continue;
        const TLayoutDrawing grid = BuildLayoutDrawing(table_, block, layout_);
        const TBestLayout half = BestLayoutOfHalf(table_, grid, layout_);
        const TQuote want =
            QuoteOfBlock(block, ShapeOfBest(Geometry(grid), best[block - 1], &half, true, true), 3000,
                         settings_.order, settings_.quote, job);
        EXPECT_EQ(got->priced, want.priced);
        EXPECT_EQ(got->turned, want.turned);
        EXPECT_EQ(got->turnWhy, want.turnWhy);
        EXPECT_EQ(got->count, want.count);
        EXPECT_EQ(got->cuts, want.cuts);
        EXPECT_EQ(got->total, want.total);
        turned += got->turned;
    }
    EXPECT_GT(turned, 0);
}
