/*
 * Finds the settings file by gathering facts about the executable's folder and the environment
 * into a TSettingsPlace. It passes them to the plain rule ChooseSettingsPath and optionally
 * creates the chosen folder. A non-empty folder set through SetSettingsDirForTests overrides all
 * of this.
 */
#include "base/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pel {

namespace {
std::string& TestDir()
{
    // Function-local static, built on first use; empty means the rule applies.
    static std::string dir;
    return dir;
}

const char kFileName[] = "Pelminar.ini";

std::string HomeDir()
{
    // HOME wins when set and non-empty, then the password entry of the real user, then an empty
    // string.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "";
}

// Each missing folder of the chain, private to the user as configuration
// folders are meant to be.
void MakeFolders(const std::filesystem::path& dir)
{
    std::error_code ec;
    // Recursion climbs to the first existing folder or an empty path, then creates folders on the
    // way back down, parents before children.
    if (dir.empty() || std::filesystem::is_directory(dir, ec))
        return;
    MakeFolders(dir.parent_path());
    ::mkdir(dir.c_str(), 0700);
}
} // namespace

std::string ExecutablePath()
{
    std::error_code ec;
    // Reads the Linux link to the running program; on any error the result is empty.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutableDir()
{
    const std::string exe = ExecutablePath();
    if (exe.empty())
        return ".";
    return std::filesystem::path(exe).parent_path().string();
}

bool IsInstalledProgramDir(const std::string& exeDir)
{
    const auto endsWith = [&exeDir](const std::string& tail) {
        return exeDir.size() >= tail.size() &&
               exeDir.compare(exeDir.size() - tail.size(), tail.size(), tail) == 0;
    };
#ifdef PEL_INSTALL_BINDIR
    if (exeDir == PEL_INSTALL_BINDIR)
        return true;
#endif
    // The suffix tests also match staged trees such as /tmp/stage/usr/bin, while /bin must match
    // whole.
    return exeDir == "/bin" || endsWith("/usr/bin") || endsWith("/usr/local/bin");
}

std::string ChooseSettingsPath(const TSettingsPlace& place)
{
    // An installed copy always goes to the configuration folder, even when exeDir holds a settings
    // file or is writable.
    if (!place.installed && (place.fileBesideExe || place.exeDirWritable))
        return place.exeDir + "/" + kFileName;
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
    const std::string base = !place.xdgConfigHome.empty() && place.xdgConfigHome[0] == '/'
                                 ? place.xdgConfigHome
                                 : place.home + "/.config";
    return base + "/pelminar/" + kFileName;
}

std::string SettingsPath(bool createFolder)
{
    // The test folder skips the rule and never creates a folder.
    if (!TestDir().empty())
        return TestDir() + "/" + kFileName;
    TSettingsPlace place;
    place.exeDir = ExecutableDir();
    place.installed = IsInstalledProgramDir(place.exeDir);
    std::error_code ec;
    // An error while checking counts as no file.
    place.fileBesideExe = std::filesystem::exists(place.exeDir + "/" + kFileName, ec);
    place.exeDirWritable = ::access(place.exeDir.c_str(), W_OK) == 0;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"))
        place.xdgConfigHome = xdg;
    place.home = HomeDir();
    const std::string path = ChooseSettingsPath(place);
    // Creating the folder may fail (a read-only home); the first write then
    // reports the file as usual.
    if (createFolder)
        MakeFolders(std::filesystem::path(path).parent_path());
    return path;
}

void SetSettingsDirForTests(const std::string& dir)
{
    TestDir() = dir;
}

} // namespace pel
