// pelminar-calc's grain option and the paper order in its output.
#pragma once

#include <string>

#include "calc/Grain.h"
#include "calc/PaperOrder.h"

namespace pel {

// "none", "height" or "width"; false for anything else.
bool ParseGrainOption(const std::string& text, TJobGrain& grain);

// {"printedSheets": 3175, "fullSheets": 397, "reams": "0.397", "kg": "27.8", "yen": 5558}:
// kg only with a ream weight, yen only with a weight and a price.
std::string OrderJson(const TPaperOrder& order);

} // namespace pel
