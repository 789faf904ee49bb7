/*
 * Supports the settings tests with scratch folders made by mkdtemp under gtest's temp folder,
 * whole-file byte reads and writes that throw on failure, fixture paths, and a switch of the
 * effective user id to an unprivileged uid. The ownership and user changes act only when running
 * as root.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace pel::test {

namespace {
constexpr uid_t kTestUser = 65534; // nobody
}

TempDir::TempDir()
{
    std::string pattern = testing::TempDir() + "pel_settings_XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer, so path_ holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Owner permissions are restored first so folders a test set to 0555 can be emptied; errors
    // are ignored.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after the write, so a failed open or a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string FixturePath(const std::string& relative)
{
    return std::string(PEL_TEST_FIXTURES) + "/" + relative;
}

void OwnByTestUser(const std::string& path)
{
    // Only root can chown, so without root ownership is left as it is; gid -1 keeps the group.
    if (geteuid() == 0 && chown(path.c_str(), kTestUser, static_cast<gid_t>(-1)) != 0)
        throw std::runtime_error("chown failed for " + path);
}

RunAsTestUser::RunAsTestUser()
{
    if (geteuid() == 0) {
        // Only the effective uid changes, so the destructor can return to root.
        if (seteuid(kTestUser) != 0)
            throw std::runtime_error("seteuid failed");
        switched_ = true;
    }
}

RunAsTestUser::~RunAsTestUser()
{
    if (switched_ && seteuid(0) != 0)
        std::abort();
}

} // namespace pel::test
