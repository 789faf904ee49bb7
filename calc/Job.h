// The job of the main window and the Calculate command without windows.
#pragma once

#include <array>
#include <string>

#include "calc/Grain.h"
#include "calc/LayoutTable.h"
#include "calc/Recommend.h"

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

// Everything the Calculate command does once the inputs passed the checks:
// reset, W and H, usable area, number-up, grain, filter, recommendation. Errors
// propagate with the table as far as it got; every settings object opened
// here is released first.
void RunCalculate(TLayoutTable& table, const TJobInput& job, const std::string& settingsPath,
                  IBlockSelection& selection);

} // namespace pel
