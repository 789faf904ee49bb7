// Which colourant names are the artwork's spot colours: the one rule both
// PDF readers (qpdf's and the page's pdf-lib) hand their names to.
#include <gtest/gtest.h>

#include "calc/press/ArtworkFacts.h"

namespace pel {
namespace {

TEST(SpotInks, AreTheColourantsLessProcessAllAndNoneEachOnceInTheOrderMet)
{
    using Names = std::vector<std::string>;
    const struct {
        const char* what;
        Names colourants;
        Names spots;
    } cases[] = {
        {"none met", {}, {}},
        {"process, All, None", {"Cyan", "Magenta", "Yellow", "Black", "All", "None"}, {}},
        {"a spot among process inks", {"Cyan", "Gold", "Black"}, {"Gold"}},
        {"met again", {"Silver", "Gold", "Silver", "Cyan", "Gold", "Copper"}, {"Silver", "Gold", "Copper"}},
        {"an empty name", {"", "Gold", ""}, {"Gold"}},
        // Names are case-sensitive and kept byte for byte.
        {"not quite process",
         {"cyan", "BLACK", "all", "Cyan ", "None2"},
         {"cyan", "BLACK", "all", "Cyan ", "None2"}},
        {"as named", {"PANTONE 871 C", "DIC 156*", "金赤"}, {"PANTONE 871 C", "DIC 156*", "金赤"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpotInksOf(c.colourants), c.spots) << c.what;
}

} // namespace
} // namespace pel
