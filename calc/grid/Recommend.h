// The recommendation: picks one block of the filled table and selects it
// through the details window, or reports that no size takes a piece.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calc/grid/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

// What the recommendation does to the details window.
class IBlockSelection {
public:
    virtual ~IBlockSelection() = default;
    // Press the block's button (releasing the others) and run its selection.
    virtual void SelectRecommended(int block) = 0;
    // Release all sixteen buttons and show "\r1丁も取れるサイズがありません!!".
    virtual void NoBlockTakesAPiece() = 0;
};

// The recommendation's own settings and defaults.
struct TRecommendSettings {
    int32_t ceiling = 3000;                       // Other/Tooshi
    std::array<int32_t, 4> shortSide{1, 1, 1, 1}; // Ssize "1".."4"
    std::array<int32_t, 4> longSide{1, 1, 1, 1};  // Lsize "1".."4"
};

// Reads Tooshi, then Ssize/Lsize of series 1..4, and releases the file.
TRecommendSettings ReadRecommendSettings(const std::string& settingsPath);
TRecommendSettings ReadRecommendSettings(TSettingsFile& settings);

// Area of a cut before any margin, from the nominal sheet sides. Formed in
// 64 bits: the 32-bit product of two large sides would wrap.
int64_t NominalCutArea(int32_t shortSide, int32_t longSide, int cut);

// W x H x N x 100 needs up to 101 bits.
using TCoverage = __int128;

struct TRecommendFigures {
    std::array<int32_t, kBlockCount> numberUp{};   // 0 for an empty block
    std::array<TCoverage, kBlockCount> coverage{}; // whole percent, 0 without Usable1
    std::array<int, 4> bestSeries{};               // per cut 1..4; ties go to the higher series
};

// Number-ups, coverages and best series of the table. Raises EDivByZero for
// a nominal area of 0 in a block that has a Usable1.
TRecommendFigures RecommendFigures(const TLayoutTable& table, int32_t w, int32_t h,
                                   const TRecommendSettings& settings);

// The block to select (1..16), or 0 when no block takes a piece. A test that
// meets a number-up of 0 raises EDivByZero, except while the job's grain is
// in force: there a block whose pieces the grain removed cannot print the job,
// so its test fails and the rule goes on, and a block without pieces is never
// chosen (the largest cut that has pieces stands in for the full cut).
int DecideRecommendation(const TRecommendFigures& figures, int32_t quantity, int32_t ceiling,
                         bool grainInForce = false);

// The whole stage: settings first (file released), then Q, W, H as integers,
// then the decision, then the selection or the no-block report.
void RecommendBlock(const TLayoutTable& table, const std::string& quantityText, const std::string& widthText,
                    const std::string& heightText, const std::string& settingsPath,
                    IBlockSelection& selection);

// The same stage from settings already read.
void RecommendBlock(const TLayoutTable& table, const std::string& quantityText, const std::string& widthText,
                    const std::string& heightText, const TRecommendSettings& settings,
                    IBlockSelection& selection, bool grainInForce = false);

} // namespace pel
