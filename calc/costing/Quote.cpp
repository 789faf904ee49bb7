#include "calc/costing/Quote.h"

#include <algorithm>

#include "base/Errors.h"
#include "calc/best/BestDrawing.h"
#include "calc/grid/Arith.h"
#include "calc/press/CutPlan.h"
#include "calc/press/WorkAndTurn.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

// Amounts, sizes and sheets are stored as the digits the options page
// takes; tenths (連量 limits, the tax rate) as one-decimal texts like the
// Mitsumori section's. A missing or invalid text gives the default.
// Each section is read at once: a Calculate reads some fifty of these keys.
int64_t ReadWhole(const TSettingsSection& section, const std::string& key, int64_t def)
{
    return ParseOrderNumber(section.ReadText(key, ""), 0).value_or(def);
}

int64_t ReadTenths(const TSettingsSection& section, const std::string& key, int64_t def)
{
    return ParseOrderNumber(section.ReadText(key, ""), 1).value_or(def);
}

void WriteWhole(TSettingsFile& settings, const std::string& section, const std::string& key, int64_t value)
{
    settings.WriteText(section, key, std::to_string(value));
}

// "10" for 100 tenths, "69.5" for 695: what a user would type.
std::string TenthsText(int64_t tenths)
{
    return tenths % 10 == 0 ? std::to_string(tenths / 10) : WeightText(tenths);
}

const char* const kTaxRoundingKeys[] = {"down", "halfup", "up"};
const char* const kTwoSidedKeys[] = {"sheetwise", "turn", "cheaper"};

int ReadColours(const TSettingsSection& section, const std::string& key, int def)
{
    const auto value = ParseOrderNumber(section.ReadText(key, ""), 0);
    return value && *value <= kMaxColours ? static_cast<int>(*value) : def;
}

} // namespace

std::string PressSection(int n)
{
    return "Press" + std::to_string(n);
}

TQuoteSettings ReadQuoteSettings(TSettingsFile& settings)
{
    TQuoteSettings q;
    for (int n = 1; n <= kPressCount; ++n) {
        const TSettingsSection section = settings.ReadSection(PressSection(n));
        TPress p;
        p.name = section.ReadText("name", "");
        if (p.name.empty())
            continue;
        p.maxWidth = static_cast<int32_t>(ReadWhole(section, "width", 0));
        p.maxHeight = static_cast<int32_t>(ReadWhole(section, "height", 0));
        p.platePrice = ReadWhole(section, "plate", 0);
        p.baseCharge = ReadWhole(section, "base", 0);
        p.runCharge = ReadWhole(section, "run", 0);
        p.spoilage = ReadWhole(section, "spoilage", 0);
        p.minimumCharge = ReadWhole(section, "minimum", 0);
        q.presses.push_back(p);
    }
    const TSettingsSection s = settings.ReadSection("Quote");
    q.spotSurcharge = ReadWhole(s, "spot", 0);
    q.cutBase = ReadWhole(s, "cutBase", 0);
    q.cutPerCut = ReadWhole(s, "cutPerCut", 0);
    q.liftSheets = ReadWhole(s, "liftSheets", 500);
    if (q.liftSheets < 1)
        q.liftSheets = 500;
    q.blankCutPer1000 = ReadWhole(s, "blankCut", 0);
    q.lightLimit = ReadTenths(s, "lightLimit", 0);
    q.lightSurcharge = ReadWhole(s, "lightSurcharge", 0);
    q.heavyLimit = ReadTenths(s, "heavyLimit", 0);
    q.heavySurcharge = ReadWhole(s, "heavySurcharge", 0);
    for (int i = 0; i < kExtraLineCount; ++i) {
        q.extras[i].text = s.ReadText("extra" + std::to_string(i + 1), "");
        q.extras[i].yen = ReadWhole(s, "extraYen" + std::to_string(i + 1), 0);
    }
    q.taxRate = ReadTenths(s, "taxRate", 100);
    const std::string rounding = s.ReadText("taxRounding", "");
    for (int i = 0; i < 3; ++i)
        if (rounding == kTaxRoundingKeys[i])
            q.taxRounding = static_cast<TTaxRounding>(i);
    q.shop = s.ReadText("shop", "");
    q.staff = s.ReadText("staff", "");
    q.validity = s.ReadText("validity", "");
    q.payment = s.ReadText("payment", "");
    return q;
}

void WriteQuoteSettings(TSettingsFile& settings, const TQuoteSettings& quote)
{
    // Every press section is written, so a press taken off the list
    // leaves an empty name behind and reads as not listed.
    for (int n = 1; n <= kPressCount; ++n) {
        const std::string section = PressSection(n);
        const TPress p = n <= static_cast<int>(quote.presses.size()) ? quote.presses[n - 1] : TPress{};
        settings.WriteText(section, "name", p.name);
        WriteWhole(settings, section, "width", p.maxWidth);
        WriteWhole(settings, section, "height", p.maxHeight);
        WriteWhole(settings, section, "plate", p.platePrice);
        WriteWhole(settings, section, "base", p.baseCharge);
        WriteWhole(settings, section, "run", p.runCharge);
        WriteWhole(settings, section, "spoilage", p.spoilage);
        WriteWhole(settings, section, "minimum", p.minimumCharge);
    }
    const std::string s = "Quote";
    WriteWhole(settings, s, "spot", quote.spotSurcharge);
    WriteWhole(settings, s, "cutBase", quote.cutBase);
    WriteWhole(settings, s, "cutPerCut", quote.cutPerCut);
    WriteWhole(settings, s, "liftSheets", quote.liftSheets);
    WriteWhole(settings, s, "blankCut", quote.blankCutPer1000);
    settings.WriteText(s, "lightLimit", TenthsText(quote.lightLimit));
    WriteWhole(settings, s, "lightSurcharge", quote.lightSurcharge);
    settings.WriteText(s, "heavyLimit", TenthsText(quote.heavyLimit));
    WriteWhole(settings, s, "heavySurcharge", quote.heavySurcharge);
    for (int i = 0; i < kExtraLineCount; ++i) {
        settings.WriteText(s, "extra" + std::to_string(i + 1), quote.extras[i].text);
        WriteWhole(settings, s, "extraYen" + std::to_string(i + 1), quote.extras[i].yen);
    }
    settings.WriteText(s, "taxRate", TenthsText(quote.taxRate));
    settings.WriteText(s, "taxRounding", kTaxRoundingKeys[static_cast<int>(quote.taxRounding)]);
    settings.WriteText(s, "shop", quote.shop);
    settings.WriteText(s, "staff", quote.staff);
    settings.WriteText(s, "validity", quote.validity);
    settings.WriteText(s, "payment", quote.payment);
}

bool SameQuoteJob(const TQuoteJob& a, const TQuoteJob& b)
{
    return a.coloursFront == b.coloursFront && a.coloursBack == b.coloursBack && a.spotFront == b.spotFront &&
           a.spotBack == b.spotBack && a.twoSided == b.twoSided && a.number == b.number &&
           a.customer == b.customer && a.title == b.title && a.delivery == b.delivery;
}

TQuoteJob ReadQuoteJob(TSettingsFile& settings)
{
    TQuoteJob job;
    const TSettingsSection s = settings.ReadSection("QuoteJob");
    job.coloursFront = ReadColours(s, "front", 4);
    job.coloursBack = ReadColours(s, "back", 0);
    job.spotFront = ReadColours(s, "spotFront", 0);
    job.spotBack = ReadColours(s, "spotBack", 0);
    const std::string twoSided = s.ReadText("twoSided", "");
    for (int i = 0; i < 3; ++i)
        if (twoSided == kTwoSidedKeys[i])
            job.twoSided = static_cast<TTwoSided>(i);
    job.number = s.ReadText("number", "");
    job.customer = s.ReadText("customer", "");
    job.title = s.ReadText("title", "");
    job.delivery = s.ReadText("delivery", "");
    return job;
}

void StoreQuoteJob(TSettingsFile& settings, const TQuoteJob& job)
{
    WriteWhole(settings, "QuoteJob", "front", job.coloursFront);
    WriteWhole(settings, "QuoteJob", "back", job.coloursBack);
    WriteWhole(settings, "QuoteJob", "spotFront", job.spotFront);
    WriteWhole(settings, "QuoteJob", "spotBack", job.spotBack);
    settings.WriteText("QuoteJob", "twoSided", TwoSidedText(job.twoSided));
    settings.WriteText("QuoteJob", "number", job.number);
    settings.WriteText("QuoteJob", "customer", job.customer);
    settings.WriteText("QuoteJob", "title", job.title);
    settings.WriteText("QuoteJob", "delivery", job.delivery);
}

const char* TwoSidedText(TTwoSided twoSided)
{
    return kTwoSidedKeys[static_cast<int>(twoSided)];
}

const char* TaxRoundingText(TTaxRounding rounding)
{
    return kTaxRoundingKeys[static_cast<int>(rounding)];
}

bool QuotesBeyondPaper(const TQuoteSettings& quote)
{
    if (!quote.presses.empty())
        return true;
    if (quote.spotSurcharge != 0 || quote.cutBase != 0 || quote.cutPerCut != 0 || quote.blankCutPer1000 != 0)
        return true;
    if ((quote.lightLimit != 0 && quote.lightSurcharge != 0) ||
        (quote.heavyLimit != 0 && quote.heavySurcharge != 0))
        return true;
    for (const auto& e : quote.extras)
        if (!e.text.empty() && e.yen != 0)
            return true;
    return false;
}

namespace {

// a / b rounded up, for a >= 0 and b > 0.
int64_t CeilDiv(int64_t a, int64_t b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

// a / b rounded half up, for a >= 0 and b > 0.
int64_t RoundDiv(int64_t a, int64_t b)
{
    return a / b + (a % b >= b - a % b ? 1 : 0);
}

int64_t Tax(int64_t subtotal, int64_t rate, TTaxRounding rounding)
{
    const int64_t exact = MulChecked(subtotal, rate); // thousandths of a yen
    switch (rounding) {
    case TTaxRounding::HalfUp:
        return RoundDiv(exact, 1000);
    case TTaxRounding::Up:
        return CeilDiv(exact, 1000);
    case TTaxRounding::Down:
        break;
    }
    return exact / 1000;
}

// The cuts of pieces placed from the grid's usable corner, counted as their
// drawing's plan would count them (the same pieces on the same cut sheet).
int64_t CutsOfPieces(const TGridGeometry& grid, std::vector<TMmRect> pieces)
{
    for (TMmRect& p : pieces) {
        p.x += grid.usable.x;
        p.y += grid.usable.y;
    }
    return CutCount(grid.cutWidth, grid.cutHeight, std::move(pieces));
}

// The grid of a layout that is one region at the usable corner (count
// columns, the pieces as the region lays them), or nullopt: its cuts then
// have the grid's closed form.
std::optional<TGridGeometry> OneGridOf(const TGridGeometry& frame, const TBestLayout& layout, int32_t columns)
{
    if (layout.regions.size() != 1)
        return std::nullopt;
    const TBestRegion& r = layout.regions.front();
    if (r.x != 0 || r.y != 0)
        return std::nullopt;
    TGridGeometry g = frame;
    g.columns = columns;
    g.rows = r.rows;
    g.pieceWidth = r.turned ? layout.pieceHeight : layout.pieceWidth;
    g.pieceHeight = r.turned ? layout.pieceWidth : layout.pieceHeight;
    g.gap = layout.gap;
    g.drawn = true;
    return g;
}

// The best layout's cuts; none where its drawing shows no pieces.
int64_t BestCuts(const TGridGeometry& grid, const TBestLayout& best)
{
    if (best.count < 1 || best.count > kMostDrawnPieces)
        return 0;
    if (const auto one = OneGridOf(grid, best, best.regions.front().columns))
        return GridCutCount(*one, false);
    return CutsOfPieces(grid, LayoutPieces(best));
}

// The turn of the half sheet's best layout, as TurnOfBest lays it.
void AddBestTurn(TQuoteShape& shape, const TGridGeometry& grid, const TBestLayout& half, bool withCuts)
{
    const char* why = BestTurnRefusal(half);
    shape.turnAllowed = !why;
    shape.turnWhy = why ? why : "";
    if (why)
        return;
    shape.turnCount = 2 * half.count;
    if (!withCuts || shape.turnCount > kMostDrawnPieces)
        return;
    // One grid on the half, mirrored, is the grid of twice its columns
    // turned: the strip between the halves is the same.
    if (const auto one = OneGridOf(grid, half, 2 * half.regions.front().columns))
        shape.turnCuts = GridCutCount(*one, true);
    else
        shape.turnCuts = CutsOfPieces(grid, BestTurnPieces(grid.usable.width, half));
}

// One quote at one layout, 表裏別版 or 打ち返し; raises EIntOverflow.
// press: the one that takes the sheet, nullptr where none is listed or
// none takes it.
void QuoteAt(TQuote& q, const TPress* press, int block, const TQuoteShape& shape, bool turned,
             int64_t quantity, const TOrderSettings& order, const TQuoteSettings& qs, const TQuoteJob& job)
{
    q.turned = turned;
    q.count = turned ? shape.turnCount : shape.count;
    q.cuts = turned ? shape.turnCuts : shape.cuts;
    const int64_t front = job.coloursFront + job.spotFront;
    const int64_t back = job.coloursBack + job.spotBack;
    q.sides = back > 0 ? 2 : 1;
    int64_t spotSides = 0;
    if (turned) {
        // One plate set holds both sides' inks and runs on both passes.
        q.plates = std::max(job.coloursFront, job.coloursBack) + std::max(job.spotFront, job.spotBack);
        q.colourSides = 2 * q.plates;
        spotSides = 2 * std::max(job.spotFront, job.spotBack);
    } else {
        q.plates = front + back;
        q.colourSides = front + back;
        spotSides = job.spotFront + job.spotBack;
    }
    if (!press && !qs.presses.empty()) {
        q.why = kQuoteNoPress;
        return;
    }
    if (press)
        q.machine = press->name;
    q.passes = CeilDiv(quantity, q.count);
    TOrderSettings paper = order;
    if (press) {
        q.plateYen = MulChecked(q.plates, press->platePrice);
        const int64_t further = CeilDiv(std::max<int64_t>(0, q.passes - 1000), 1000);
        const int64_t perColourSide = AddChecked(press->baseCharge, MulChecked(press->runCharge, further));
        q.pressYen = std::max(MulChecked(perColourSide, q.colourSides), press->minimumCharge);
        // The press's make-ready sheets stand in for the fixed spares.
        if (press->spoilage > 0)
            paper.spares = MulChecked(press->spoilage, q.colourSides);
    } else {
        q.plates = 0;
    }
    q.paper = ComputePaperOrder(quantity, q.count, CutOf(block), paper, SeriesOf(block));
    if (!q.paper.yen) {
        q.why = kQuoteNoPaperPrice;
        return;
    }
    q.paperYen = *q.paper.yen;
    q.spoilageSheets = q.paper.printedSheets - q.paper.passes;

    q.lifts = CeilDiv(q.paper.printedSheets, std::max<int64_t>(1, qs.liftSheets));
    if (qs.cutBase != 0 || qs.cutPerCut != 0)
        q.knifeYen = AddChecked(qs.cutBase, MulChecked(qs.cutPerCut, MulChecked(q.cuts, q.lifts)));
    const int64_t thousands = CeilDiv(q.paper.fullSheets, 1000);
    if (CutOf(block) > 1)
        q.blankCutYen = MulChecked(qs.blankCutPer1000, thousands);
    q.cuttingYen = AddChecked(q.knifeYen, q.blankCutYen);

    q.spotYen = MulChecked(qs.spotSurcharge, spotSides);
    if (const auto& weight = order.reamWeight[SeriesOf(block) - 1]) {
        if (qs.lightLimit > 0 && *weight < qs.lightLimit)
            q.weightYen = MulChecked(qs.lightSurcharge, thousands);
        if (qs.heavyLimit > 0 && *weight > qs.heavyLimit)
            q.weightYen = MulChecked(qs.heavySurcharge, thousands);
    }
    for (const TExtraLine& e : qs.extras)
        if (!e.text.empty())
            q.extraYen = AddChecked(q.extraYen, e.yen);
    q.otherYen = AddChecked(AddChecked(q.spotYen, q.weightYen), q.extraYen);

    q.subtotal = AddChecked(
        AddChecked(AddChecked(q.plateYen, q.pressYen), AddChecked(q.paperYen, q.cuttingYen)), q.otherYen);
    q.tax = Tax(q.subtotal, qs.taxRate, qs.taxRounding);
    q.total = AddChecked(q.subtotal, q.tax);
    q.priced = true;
    return;
}

TQuote Unpriced(const char* why)
{
    TQuote q;
    q.why = why;
    return q;
}

// One quote in q, a quote as made (a quote is filled where it is kept:
// copying one costs as much as a batch row's arithmetic).
void SafeQuoteAt(TQuote& q, const TPress* press, int block, const TQuoteShape& shape, bool turned,
                 int64_t quantity, const TOrderSettings& order, const TQuoteSettings& qs,
                 const TQuoteJob& job)
{
    try {
        QuoteAt(q, press, block, shape, turned, quantity, order, qs, job);
    } catch (const EIntOverflow&) {
        q = Unpriced(kQuoteTooLarge);
        q.turned = turned;
        q.count = turned ? shape.turnCount : shape.count;
    }
}

// 表裏別版 or 打ち返し as the job asks, the cheaper where it leaves the
// choice (表裏別版 on a tie); the price per piece is not yet written.
void ChosenQuote(TQuote& q, int block, const TQuoteShape& shape, int64_t quantity,
                 const TOrderSettings& order, const TQuoteSettings& quote, const TQuoteJob& job)
{
    // Both layouts print the same cut sheet: one press for both.
    const int n = quote.presses.empty() ? -1 : PressFor(quote, shape.cutWidth, shape.cutHeight);
    const TPress* press = n >= 0 ? &quote.presses[size_t(n)] : nullptr;
    const bool weighs = WantsTurn(job);
    if (!weighs || !shape.turnAllowed || job.twoSided == TTwoSided::Turn) {
        const bool turned = weighs && shape.turnAllowed;
        SafeQuoteAt(q, press, block, shape, turned, quantity, order, quote, job);
        if (weighs && !shape.turnAllowed)
            q.turnWhy = shape.turnWhy;
        return;
    }
    // The cheaper of the two, 表裏別版 on a tie. The turn, with its one plate
    // set, is the cheaper mostly: it is made in q, 表裏別版 beside it.
    SafeQuoteAt(q, press, block, shape, true, quantity, order, quote, job);
    TQuote sheetwise;
    SafeQuoteAt(sheetwise, press, block, shape, false, quantity, order, quote, job);
    if (!(q.priced && (!sheetwise.priced || q.total < sheetwise.total)))
        q = std::move(sheetwise);
}

void QuoteOfBlockIn(TQuote& q, int block, const TQuoteShape& shape, int64_t quantity,
                    const TOrderSettings& order, const TQuoteSettings& quote, const TQuoteJob& job)
{
    if (shape.count < 1 || quantity < 0) {
        q.why = kQuoteNoPaperPrice;
        return;
    }
    ChosenQuote(q, block, shape, quantity, order, quote, job);
    if (q.priced)
        q.perPiece = PerPieceText(q.total, quantity);
}

// The lowest total among priced quotes, the lower block on a tie; 0 when
// a ticked series has no paper price or a block overflowed.
int CheapestOf(const std::array<std::optional<TQuote>, kBlockCount>& quotes, const TOrderSettings& order,
               const std::array<bool, 4>& seriesTicked)
{
    if (!UnpricedSeries(order, seriesTicked).empty())
        return 0;
    int cheapest = 0;
    for (int block = 1; block <= kBlockCount; ++block) {
        const auto& q = quotes[block - 1];
        if (!q)
            continue;
        if (q->why == kQuoteTooLarge)
            return 0;
        if (q->priced && (cheapest == 0 || q->total < quotes[cheapest - 1]->total))
            cheapest = block;
    }
    return cheapest;
}

} // namespace

std::string PerPieceText(int64_t total, int64_t quantity)
{
    if (quantity <= 0)
        return "-";
    // Sen: total x 100 / quantity, rounded half up; written by hand, as a
    // batch writes one a row.
    int64_t sen = RoundDiv(MulChecked(total, 100), quantity);
    char text[32];
    char* p = text + sizeof text;
    for (int i = 0; i < 2; ++i, sen /= 10)
        *--p = static_cast<char>('0' + sen % 10);
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + sen % 10);
        sen /= 10;
    } while (sen > 0);
    return std::string(p, text + sizeof text);
}

bool PrintsBack(const TQuoteJob& job)
{
    return job.coloursBack + job.spotBack > 0;
}

bool WantsTurn(const TQuoteJob& job)
{
    return PrintsBack(job) && job.twoSided != TTwoSided::Sheetwise;
}

int PressFor(const TQuoteSettings& quote, int32_t width, int32_t height)
{
    int best = -1;
    int64_t bestArea = 0;
    for (size_t i = 0; i < quote.presses.size(); ++i) {
        const TPress& p = quote.presses[i];
        const bool fits =
            (width <= p.maxWidth && height <= p.maxHeight) || (height <= p.maxWidth && width <= p.maxHeight);
        const int64_t area = int64_t{p.maxWidth} * p.maxHeight;
        if (fits && (best < 0 || area < bestArea)) {
            best = static_cast<int>(i);
            bestArea = area;
        }
    }
    return best;
}

TQuoteShape ShapeOfGrid(const TGridGeometry& grid, bool withCuts, bool withTurn)
{
    TQuoteShape s;
    s.cutWidth = grid.cutWidth;
    s.cutHeight = grid.cutHeight;
    s.count = grid.numberUp;
    if (withCuts)
        s.cuts = GridCutCount(grid, false);
    if (withTurn) {
        const char* why = GridTurnRefusal(grid.numberUp, grid.columns);
        s.turnAllowed = !why;
        s.turnWhy = why ? why : "";
        if (!why) {
            // The same pieces, the right half's read as backs.
            s.turnCount = grid.numberUp;
            if (withCuts)
                s.turnCuts = GridCutCount(grid, true);
        }
    }
    return s;
}

TQuoteShape ShapeOfBest(const TGridGeometry& grid, const TBestLayout& best, const TBestLayout* half,
                        bool withCuts, bool withTurn)
{
    TQuoteShape s;
    s.cutWidth = grid.cutWidth;
    s.cutHeight = grid.cutHeight;
    s.count = best.count;
    if (withCuts)
        s.cuts = BestCuts(grid, best);
    if (withTurn && half)
        AddBestTurn(s, grid, *half, withCuts);
    return s;
}

TQuote QuoteOfBlock(int block, const TQuoteShape& shape, int64_t quantity, const TOrderSettings& order,
                    const TQuoteSettings& quote, const TQuoteJob& job)
{
    TQuote q;
    QuoteOfBlockIn(q, block, shape, quantity, order, quote, job);
    return q;
}

void GridQuoteOfBlock(std::optional<TQuote>& out, const TLayoutTable& table, const TLayoutSettings& layout,
                      int block, int64_t quantity, const TOrderSettings& order, const TQuoteSettings& quote,
                      const TQuoteJob& job, TQuoteShape* shapeOut)
{
    out.reset();
    if (quantity < 0 || table.IsEmpty(block) || table.BlockNumberUp(block) <= 0)
        return;
    const bool withCuts = quote.cutPerCut != 0;
    const bool withTurn = WantsTurn(job);
    // Only a press, a cut or a turn needs the grid's geometry; the paper
    // alone needs the count.
    TQuoteShape shape;
    if (withCuts || withTurn || !quote.presses.empty()) {
        shape = ShapeOfGrid(GridGeometryOf(table, block, layout), withCuts, withTurn);
    } else {
        shape.count = table.BlockNumberUp(block);
    }
    QuoteOfBlockIn(out.emplace(), block, shape, quantity, order, quote, job);
    if (shapeOut)
        *shapeOut = std::move(shape);
}

TTableQuotes QuotesOfTable(const TLayoutTable& table, const TLayoutSettings& layout, int64_t quantity,
                           const TOrderSettings& order, const TQuoteSettings& quote, const TQuoteJob& job,
                           const std::array<bool, 4>& seriesTicked)
{
    TTableQuotes out;
    for (int block = 1; block <= kBlockCount; ++block) {
        TQuoteShape shape;
        GridQuoteOfBlock(out.grid[block - 1], table, layout, block, quantity, order, quote, job, &shape);
        if (out.grid[block - 1])
            out.gridShapes[block - 1] = std::move(shape);
    }
    // With nothing beyond the paper the mark stays exactly the paper's.
    out.cheapest = QuotesBeyondPaper(quote) ? CheapestOf(out.grid, order, seriesTicked)
                   : quantity < 0           ? 0
                                            : OrdersOfTable(table, quantity, order, seriesTicked).cheapest;
    return out;
}

void AddBestQuotes(TTableQuotes& quotes, const TLayoutTable& table, const TLayoutSettings& layout,
                   const std::array<TBestLayout, kBlockCount>& best, int64_t quantity,
                   const TOrderSettings& order, const TQuoteSettings& quote, const TQuoteJob& job)
{
    const bool withCuts = quote.cutPerCut != 0;
    const bool withTurn = WantsTurn(job);
    // The half sheets' searches share one budget of steps, as the whole
    // sheets' do, so small pieces on large sheets cannot stall a Calculate.
    TBestJob halves;
    for (int block = 1; block <= kBlockCount; ++block) {
        if (quantity < 0 || table.IsEmpty(block) || best[block - 1].count < 1)
            continue;
        // The grid's numbers frame the best layout: no drawing is composed.
        const TGridGeometry grid = GridGeometryOf(table, block, layout);
        std::optional<TBestLayout> half;
        if (withTurn)
            half = BestLayoutOfHalf(table, grid, layout, &halves);
        TQuoteShape shape = ShapeOfBest(grid, best[block - 1], half ? &*half : nullptr, withCuts, withTurn);
        quotes.best[block - 1] = QuoteOfBlock(block, shape, quantity, order, quote, job);
        quotes.bestShapes[block - 1] = std::move(shape);
    }
}

std::vector<TQuoteBreak> QuoteBreaks(const TTableQuotes& quotes, int64_t jobQuantity,
                                     const TOrderSettings& order, const TQuoteSettings& quote,
                                     const TQuoteJob& job, const std::array<bool, 4>& seriesTicked)
{
    std::vector<int64_t> quantities = {1000, 2000, 3000, 5000, 10000};
    if (std::find(quantities.begin(), quantities.end(), jobQuantity) == quantities.end() && jobQuantity > 0)
        quantities.insert(std::upper_bound(quantities.begin(), quantities.end(), jobQuantity), jobQuantity);
    std::vector<TQuoteBreak> rows;
    for (int64_t n : quantities) {
        std::array<std::optional<TQuote>, kBlockCount> at;
        for (int block = 1; block <= kBlockCount; ++block)
            if (const auto& shape = quotes.gridShapes[block - 1])
                at[block - 1] = QuoteOfBlock(block, *shape, n, order, quote, job);
        TQuoteBreak row;
        row.quantity = n;
        row.job = n == jobQuantity;
        row.block = CheapestOf(at, order, seriesTicked);
        if (row.block) {
            row.total = at[row.block - 1]->total;
            row.perPiece = at[row.block - 1]->perPiece;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string QuoteYenText(int64_t yen)
{
    return (yen < 0 ? "-¥" : "¥") + YenText(yen < 0 ? -yen : yen);
}

std::string TaxRateText(int64_t tenths)
{
    return TenthsText(tenths) + "%";
}

std::string ColoursText(const TQuoteJob& job)
{
    const auto side = [](int colours, int spots) {
        return std::to_string(colours) + (spots ? "+" + std::to_string(spots) : "");
    };
    return side(job.coloursFront, job.spotFront) + "/" + side(job.coloursBack, job.spotBack);
}

bool ParseColours(const std::string& text, TQuoteJob& job, std::string* why)
{
    // Each number is one digit 0..8; "F/B", "F+S/B+S".
    std::array<int, 4> n{0, 0, 0, 0}; // front, spot front, back, spot back
    size_t i = 0;
    const auto digit = [&](int& out) {
        if (i >= text.size() || text[i] < '0' || text[i] > '8')
            return false;
        out = text[i++] - '0';
        return true;
    };
    bool ok = digit(n[0]);
    if (ok && i < text.size() && text[i] == '+')
        ok = (++i, digit(n[1]));
    ok = ok && i < text.size() && text[i++] == '/' && digit(n[2]);
    if (ok && i < text.size() && text[i] == '+')
        ok = (++i, digit(n[3]));
    if (!ok || i != text.size()) {
        if (why)
            *why = "色数は 表/裏 の形で 0 から 8 までの数字で指定してください (例: 4/4、特色は 4+1/0): '" +
                   text + "'";
        return false;
    }
    job.coloursFront = n[0];
    job.spotFront = n[1];
    job.coloursBack = n[2];
    job.spotBack = n[3];
    return true;
}

} // namespace pel
