#include "calc/grid/Recommend.h"

#include "base/Convert.h"
#include "base/Errors.h"
#include "calc/grid/Arith.h"
#include "calc/grid/UsableArea.h"
#include "settings/SettingsFile.h"

namespace pel {

TRecommendSettings ReadRecommendSettings(const std::string& settingsPath)
{
    TSettingsFile settings(settingsPath);
    return ReadRecommendSettings(settings);
}

TRecommendSettings ReadRecommendSettings(TSettingsFile& settings)
{
    TRecommendSettings result;
    result.ceiling = settings.ReadNumber("Other", "Tooshi", 3000);
    for (int series = 1; series <= 4; ++series) {
        const std::string key = std::to_string(series);
        result.shortSide[series - 1] = settings.ReadNumber("Ssize", key, 1);
        result.longSide[series - 1] = settings.ReadNumber("Lsize", key, 1);
    }
    return result;
}

int64_t NominalCutArea(int32_t shortSide, int32_t longSide, int cut)
{
    const TCutSides sides = CutSides(shortSide, longSide, cut);
    return int64_t(sides.plain) * sides.gripper;
}

TRecommendFigures RecommendFigures(const TLayoutTable& table, int32_t w, int32_t h,
                                   const TRecommendSettings& settings)
{
    TRecommendFigures f;
    for (int block = 1; block <= kBlockCount; ++block)
        f.numberUp[block - 1] = table.IsEmpty(block) ? 0 : table.BlockNumberUp(block);

    for (int cut = 1; cut <= 4; ++cut) {
        int best = 1;
        for (int series = 1; series <= 4; ++series) {
            const int block = BlockOf(series, cut);
            TCoverage coverage = 0;
            if (table.HasValue(block, TCell::Usable1)) {
                const int64_t area =
                    NominalCutArea(settings.shortSide[series - 1], settings.longSide[series - 1], cut);
                if (area == 0)
                    throw EDivByZero();
                coverage = TCoverage(w) * h * f.numberUp[block - 1] * 100 / area;
            }
            f.coverage[block - 1] = coverage;
            if (coverage >= f.coverage[BlockOf(best, cut) - 1])
                best = series;
        }
        f.bestSeries[cut - 1] = best;
    }
    return f;
}

namespace {

// The best series of a cut among the series that take pieces there (ties to
// the higher series, as the plain best series), or 0 when none does.
int BestSeriesWithPieces(const TRecommendFigures& f, int cut)
{
    int best = 0;
    for (int series = 1; series <= 4; ++series) {
        const int block = BlockOf(series, cut);
        if (f.numberUp[block - 1] == 0)
            continue;
        if (best == 0 || f.coverage[block - 1] >= f.coverage[BlockOf(best, cut) - 1])
            best = series;
    }
    return best;
}

// The same decision for a job whose grain has removed pieces: a larger cut
// whose count the grain set to 0 fails its test like one that needs too many
// passes, and the full cut without pieces gives way to the largest cut that
// has some. The plain best series is kept wherever it takes pieces.
int DecideUnderGrain(const TRecommendFigures& f, int32_t quantity, int32_t ceiling, int top)
{
    const auto choose = [&](int cut) {
        const int plain = f.bestSeries[cut - 1];
        const int series = f.numberUp[BlockOf(plain, cut) - 1] != 0 ? plain : BestSeriesWithPieces(f, cut);
        return series ? BlockOf(series, cut) : 0;
    };
    const int tested = SeriesOf(choose(top)); // the top cut has pieces, so a series
    for (int cut = top; cut >= 2; --cut) {
        const int32_t n = f.numberUp[BlockOf(tested, cut) - 1];
        if (n != 0 && Div32(quantity, n) <= ceiling)
            return choose(cut);
    }
    for (int cut = 1; cut <= top; ++cut)
        if (const int block = choose(cut))
            return block;
    return 0;
}

} // namespace

int DecideRecommendation(const TRecommendFigures& f, int32_t quantity, int32_t ceiling, bool grainInForce)
{
    const auto numberUp = [&](int series, int cut) { return f.numberUp[BlockOf(series, cut) - 1]; };
    const auto bestBlock = [&](int cut) { return BlockOf(f.bestSeries[cut - 1], cut); };

    // The smallest cut in which any series takes a piece.
    int top = 0;
    for (int cut = 4; cut >= 1 && top == 0; --cut)
        for (int series = 1; series <= 4; ++series)
            if (numberUp(series, cut) != 0)
                top = cut;
    if (top == 0)
        return 0;

    if (grainInForce)
        return DecideUnderGrain(f, quantity, ceiling, top);

    // Only the best series of the top cut is tested, never the full cut;
    // an accepted larger cut still goes to that cut's own best series.
    const int tested = f.bestSeries[top - 1];
    for (int cut = top; cut >= 2; --cut) {
        const int32_t n = numberUp(tested, cut);
        if (n == 0)
            throw EDivByZero();
        if (Div32(quantity, n) <= ceiling)
            return bestBlock(cut);
    }
    return bestBlock(1);
}

void RecommendBlock(const TLayoutTable& table, const std::string& quantityText, const std::string& widthText,
                    const std::string& heightText, const std::string& settingsPath,
                    IBlockSelection& selection)
{
    RecommendBlock(table, quantityText, widthText, heightText, ReadRecommendSettings(settingsPath),
                   selection);
}

void RecommendBlock(const TLayoutTable& table, const std::string& quantityText, const std::string& widthText,
                    const std::string& heightText, const TRecommendSettings& settings,
                    IBlockSelection& selection, bool grainInForce)
{
    const int32_t q = JobNumber(quantityText);
    const int32_t w = JobNumber(widthText);
    const int32_t h = JobNumber(heightText);
    const int block =
        DecideRecommendation(RecommendFigures(table, w, h, settings), q, settings.ceiling, grainInForce);
    if (block == 0)
        selection.NoBlockTakesAPiece();
    else
        selection.SelectRecommended(block);
}

} // namespace pel
