// The settings location rule: an installed copy keeps the file in the user's
// configuration folder; any other copy beside the executable when it can be.
#include <gtest/gtest.h>

#include "base/Paths.h"

namespace pel {
namespace {

const char kXdg[] = "/home/u/.config/pelminar/Pelminar.ini";

struct PlaceCase {
    const char* name;
    const char* exeDir;
    bool exeDirWritable; // root can write every folder
    bool fileBesideExe;
    const char* xdgConfigHome;
    const char* expected; // nullptr: beside the executable
};

const PlaceCase kPlaces[] = {
    // Installed, root or not, file or not: never beside the program.
    {"InstalledRootNoFile", "/usr/bin", true, false, "", kXdg},
    {"InstalledRootWithFile", "/usr/bin", true, true, "", kXdg},
    {"InstalledUserNoFile", "/usr/bin", false, false, "", kXdg},
    {"InstalledUserWithFileLeftBehind", "/usr/bin", false, true, "", kXdg},
    {"InstalledXdgSet", "/usr/bin", true, false, "/x/cfg", "/x/cfg/pelminar/Pelminar.ini"},
    {"InstalledXdgRelative", "/usr/bin", true, false, "cfg", kXdg},
    {"LocalInstallRoot", "/usr/local/bin", true, false, "", kXdg},
    {"UnpackedPackageRoot", "/tmp/root.x1/usr/bin", true, false, "", kXdg},
    {"MergedBin", "/bin", true, true, "", kXdg},
    // The archive: beside the programs when the folder is writable or has
    // the file, otherwise the configuration folder.
    {"ArchiveRootNoFile", "/opt/pelminar-1.00-linux-x86_64", true, false, "", nullptr},
    {"ArchiveUserWritableNoFile", "/home/u/pelminar-1.00-linux-x86_64", true, false, "/x/cfg", nullptr},
    {"ArchiveUserReadOnlyWithFile", "/opt/pelminar-1.00-linux-x86_64", false, true, "/x/cfg", nullptr},
    {"ArchiveUserReadOnlyNoFile", "/opt/pelminar-1.00-linux-x86_64", false, false, "/x/cfg",
     "/x/cfg/pelminar/Pelminar.ini"},
    // A build folder follows the archive's rule; "bin" alone is not usr/bin.
    {"BuildFolderWithFile", "/home/u/src/pelminar/build/release", true, true, "", nullptr},
    {"BuildFolderReadOnlyNoFile", "/home/u/src/pelminar/build/release", false, false, "", kXdg},
    {"OwnBinFolder", "/home/u/bin", true, false, "", nullptr},
    {"NameEndingInUsrBin", "/home/u/notusr/bin", true, false, "", nullptr},
};

class SettingsPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlace, PicksTheFileOfTheRule)
{
    const PlaceCase& c = GetParam();
    TSettingsPlace place;
    place.exeDir = c.exeDir;
    place.installed = IsInstalledProgramDir(c.exeDir);
    place.fileBesideExe = c.fileBesideExe;
    place.exeDirWritable = c.exeDirWritable;
    place.xdgConfigHome = c.xdgConfigHome;
    place.home = "/home/u";
    EXPECT_EQ(ChooseSettingsPath(place), c.expected ? c.expected : std::string(c.exeDir) + "/Pelminar.ini");
}

INSTANTIATE_TEST_SUITE_P(Rule, SettingsPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pel
