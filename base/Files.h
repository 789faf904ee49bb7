// The one safe way a file of ours is replaced: the settings file, the
// pictures pelminar-calc writes and those the layout window saves. Qt-free.
#pragma once

#include <string>
#include <sys/types.h>

namespace pel {

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close went well.
    bool Close();
    void Reset(int fd = -1);

private:
    int fd_;
};

// open(2) with O_CLOEXEC, retried when a signal interrupts it.
int OpenRetry(const char* path, int flags, mode_t mode = 0);

// The folder part of a path: "." when it has none.
std::string DirName(const std::string& path);

// The file a path names: a symbolic link is followed to its target even
// when that target does not exist yet, so a write creates the target and
// the link stays a link.
std::string LinkTarget(const std::string& path);

// Makes bytes the whole content of the file path names, through a new file
// in the same folder renamed over the old one, so a program killed at any
// moment leaves either the old or the new file. A symbolic link is written
// through to its target; an existing file keeps its permissions, a new one
// gets those of a plain new file. Where the folder refuses the new file for
// lack of permission but the file itself is writable, writes the file in
// place. sync: the new content reaches the disk before the rename and the
// folder after it (the settings file syncs once, when its access ends).
// False with errno set when the file could not be written; the old file is
// then as it was and no new file is left behind.
bool ReplaceFile(const std::string& path, const std::string& bytes, bool sync = false);

} // namespace pel
