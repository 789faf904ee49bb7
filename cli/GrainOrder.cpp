/*
 * Reads the grain option's word into a job grain and writes a paper order as a one-line JSON
 * object for the command's output.
 */
#include "cli/GrainOrder.h"

namespace pel {

bool ParseGrainOption(const std::string& text, TJobGrain& grain)
{
    // On an unknown word grain is left as it was and false is returned.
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

std::string OrderJson(const TPaperOrder& order)
{
    // printedSheets and fullSheets are always written as numbers. reams is a quoted string from
    // ReamsText of the full sheets, and kg is quoted text too; kg and yen appear only when their
    // optionals hold a value.
    std::string out = "{\"printedSheets\": " + std::to_string(order.printedSheets) +
                      ", \"fullSheets\": " + std::to_string(order.fullSheets) + ", \"reams\": \"" +
                      ReamsText(order.fullSheets) + "\"";
    if (order.weight)
        out += ", \"kg\": \"" + WeightText(*order.weight) + "\"";
    if (order.yen)
        out += ", \"yen\": " + std::to_string(*order.yen);
    return out + "}";
}

} // namespace pel
