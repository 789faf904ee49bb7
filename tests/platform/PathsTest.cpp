// The settings location rule: beside the executable when it can be, else the
// user's configuration folder.
#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace pel {
namespace {

struct PlaceCase {
    const char* name;
    bool fileBesideExe;
    bool exeDirWritable;
    const char* xdgConfigHome;
    const char* expected;
};

const PlaceCase kPlaces[] = {
    {"BesideWritableWithoutFile", false, true, "/x/cfg", "/opt/pel/Pelminar.ini"},
    {"BesideWritableWithFile", true, true, "", "/opt/pel/Pelminar.ini"},
    {"BesideReadOnlyWithFile", true, false, "/x/cfg", "/opt/pel/Pelminar.ini"},
    {"ReadOnlyWithoutFileXdgSet", false, false, "/x/cfg", "/x/cfg/pelminar/Pelminar.ini"},
    {"ReadOnlyWithoutFileXdgUnset", false, false, "", "/home/u/.config/pelminar/Pelminar.ini"},
    {"ReadOnlyWithoutFileXdgRelative", false, false, "cfg", "/home/u/.config/pelminar/Pelminar.ini"},
};

class SettingsPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlace, PicksTheFileOfTheRule)
{
    const PlaceCase& c = GetParam();
    TSettingsPlace place;
    place.exeDir = "/opt/pel";
    place.fileBesideExe = c.fileBesideExe;
    place.exeDirWritable = c.exeDirWritable;
    place.xdgConfigHome = c.xdgConfigHome;
    place.home = "/home/u";
    EXPECT_EQ(ChooseSettingsPath(place), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rule, SettingsPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pel
