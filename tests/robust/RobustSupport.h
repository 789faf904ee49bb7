// Scratch folders, whole-file helpers and an ordinary user for the fault
// tests. The tests run as root, which ignores permission bits, so a
// read-only fault is made real by acting as "nobody".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace pel::robust {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class ScratchDir {
public:
    ScratchDir()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must end in exactly those
        // six characters and its buffer must be writable.
        std::string pattern = testing::TempDir() + "pel_robust_XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        // Tests may leave the folder at 0555, so owner rights are restored before removal; the
        // error_code keeps a failure from throwing out of the destructor.
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        // Sorted so that comparing two listings does not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reads the whole file, NUL bytes and line ends included.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so this catches a failed open as well as a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline void GiveToNobody(const std::string& path)
{
    // A group id of -1 leaves the group unchanged.
    if (chown(path.c_str(), kNobody, static_cast<gid_t>(-1)) != 0)
        throw std::runtime_error("chown failed for " + path);
}

// Acts as nobody for its lifetime (only the effective user changes).
class AsNobody {
public:
    explicit AsNobody(bool switchNow = true)
    {
        // Switches only when running as root; otherwise, or with switchNow false, the current user
        // stays.
        if (switchNow && geteuid() == 0) {
            if (seteuid(kNobody) != 0)
                throw std::runtime_error("seteuid failed");
            switched_ = true;
        }
    }
    ~AsNobody()
    {
        // A destructor cannot throw, and going on as nobody would wrongly run later tests
        // unprivileged, so it aborts.
        if (switched_ && seteuid(0) != 0)
            std::abort();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    bool switched_ = false;
};

} // namespace pel::robust
