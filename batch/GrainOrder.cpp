/*
 * Maps the grain option's three exact, case-sensitive words to TJobGrain and leaves grain
 * untouched on any other text.
 */
#include "batch/GrainOrder.h"

namespace pel {

bool ParseGrainOption(const std::string& text, TJobGrain& grain)
{
    if (text == "none")
        grain = TJobGrain::None;
    else if (text == "height")
        grain = TJobGrain::Height;
    else if (text == "width")
        grain = TJobGrain::Width;
    else
        return false;
    return true;
}

} // namespace pel
