/*
 * Finds the settings file: the test folder when one is set, otherwise the executable's folder,
 * read through the /proc/self/exe link.
 */
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace pel {

namespace {
std::string& TestDir()
{
    static std::string dir;
    return dir;
}
}  // namespace

std::string ExecutablePath()
{
    std::error_code ec;
    // On failure, ec is set and the result is empty.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutableDir()
{
    const std::string exe = ExecutablePath();
    // Falls back to ".", so the file is then resolved against the working directory.
    if (exe.empty())
        return ".";
    return std::filesystem::path(exe).parent_path().string();
}

std::string SettingsPath()
{
    const std::string& dir = TestDir().empty() ? ExecutableDir() : TestDir();
    return dir + "/Pelminar.ini";
}

void SetSettingsDirForTests(const std::string& dir)
{
    TestDir() = dir;
}

}  // namespace pel
