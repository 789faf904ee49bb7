// The job preferences every face starts from and keeps: the trim mode, the
// ticked series and the piece's grain, as the main window stores them when
// it ends. One reading and one writing, so the window, pelminar-calc and
// the page agree on a first start and on a stored file.
#pragma once

#include <array>

#include "calc/grid/Grain.h"

namespace pel {

class TSettingsFile;

// The trim radio pair can hold one cut, two cuts or neither (which counts
// as two cuts).
enum class TTrimChoice { One, Two, None };

// The defaults are a first start's: two cuts, every series ticked, no grain.
struct TJobPreferences {
    TTrimChoice trim = TTrimChoice::Two;
    std::array<bool, 4> ticked{true, true, true, true}; // by series - 1
    TJobGrain grain = TJobGrain::None;
};

// Check, Radio and Kamime/job, each missing key at its first-start value.
// Both radio keys set selects two cuts, as the window selects them in turn.
TJobPreferences ReadJobPreferences(TSettingsFile& settings);

// Writes the same keys, in the order the window always wrote them.
void StoreJobPreferences(TSettingsFile& settings, const TJobPreferences& preferences);

// "one", "two", "none".
const char* TrimChoiceText(TTrimChoice trim);

} // namespace pel
