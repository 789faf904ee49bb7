// pelminar-calc's grain option.
#pragma once

#include <string>

#include "calc/Grain.h"
#include "calc/PaperOrder.h"

namespace pel {

// "none", "height" or "width"; false for anything else.
bool ParseGrainOption(const std::string& text, TJobGrain& grain);

} // namespace pel
