// The job of the main window and the Calculate command without windows.
#pragma once

#include <array>
#include <string>

#include "calc/costing/PaperOrder.h"
#include "calc/costing/Quote.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/Grain.h"
#include "calc/grid/LayoutTable.h"
#include "calc/grid/Recommend.h"
#include "calc/grid/UsableArea.h"

namespace pel {

struct TJobInput {
    std::string width; // the field texts exactly as they stand
    std::string height;
    std::string quantity;
    bool oneCut = false;                // anything but one cut counts as two cuts
    std::array<bool, 4> seriesTicked{}; // indexed by series - 1
    TJobGrain grain = TJobGrain::None;
};

// The fault lines, each preceded by "\r"; empty when the job can be
// calculated. Compares texts: only exactly "0" is zero. Never raises.
std::string InputFaults(const TJobInput& job);

// Every setting the calculation reads, each with its stage's own default.
// Reading never fails: a missing or unreadable file gives the defaults.
struct TJobSettings {
    int32_t tonbo = 3; // Other/tonbo
    TUsableAreaSettings usable;
    std::array<bool, kBlockCount> targets{}; // Check2 by block
    TRecommendSettings recommend;
    std::array<TSheetGrain, 4> sheetGrains{}; // Kamime "1".."4"
    TOrderSettings order;                     // Mitsumori, for the paper order beside the result
    std::array<std::string, 4> seriesNames;   // Youshi, DefaultSeriesName where none is stored
    TQuoteSettings quote;                     // Press1..8, Quote
    TQuoteJob quoteJob;                       // QuoteJob: the colours and sides last stored
};

TJobSettings ReadJobSettings(TSettingsFile& settings);

// Per series whether the gripper row is the long edge, as the usable area
// takes it.
std::array<bool, 4> LongEdgeGrippers(const TJobSettings& settings);

// What the layout picture needs, from the same reading as the Calculate,
// so the picture always matches the table.
TLayoutSettings LayoutSettingsOf(const TJobSettings& settings, bool oneCut);

// Reads the settings once for the picture alone (a test, a tool without a
// Calculate of its own).
TLayoutSettings ReadLayoutSettings(const std::string& settingsPath, bool oneCut);
TLayoutSettings ReadLayoutSettings(TSettingsFile& settings, bool oneCut);

// One job from settings already read, so many jobs can share one reading:
// reset, W and H, usable area, number-up, grain, filter, recommendation.
// Errors propagate with the table as far as it got.
void CalculateJob(TLayoutTable& table, const TJobInput& job, const TJobSettings& settings,
                  IBlockSelection& selection);

// Everything the Calculate command does once the inputs passed the checks:
// the settings as they stand when the command runs, then CalculateJob.
void RunCalculate(TLayoutTable& table, const TJobInput& job, const std::string& settingsPath,
                  IBlockSelection& selection);

} // namespace pel
