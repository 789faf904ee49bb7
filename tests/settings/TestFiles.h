// Scratch folders and whole-file helpers for the settings tests.
#pragma once

#include <string>

namespace pel::test {

// A fresh folder under the test temp folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string FixturePath(const std::string& relative);

// Root ignores permission bits. Tests of read-only files and folders give
// the files to an ordinary user with OwnByTestUser and act under
// RunAsTestUser; without root both do nothing.
void OwnByTestUser(const std::string& path);
class RunAsTestUser {
public:
    RunAsTestUser();
    ~RunAsTestUser();
    RunAsTestUser(const RunAsTestUser&) = delete;
    RunAsTestUser& operator=(const RunAsTestUser&) = delete;

private:
    bool switched_ = false;
};

} // namespace pel::test
