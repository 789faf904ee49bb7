#include "base/Files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pel {

bool Fd::Close()
{
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

void Fd::Reset(int fd)
{
    Close();
    fd_ = fd;
}

int OpenRetry(const char* path, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string DirName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LinkTarget(const std::string& path)
{
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return target;
        link.resize(static_cast<std::size_t>(n));
        target = (!link.empty() && link.front() == '/') ? link : DirName(target) + "/" + link;
    }
    return target; // a loop of links: the open in ReplaceFile reports it
}

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A refusal that writing the file in place may get round: the folder takes
// no new file, but the file itself may still be writable. Never a lack of
// space: rewriting in place then cuts the file where the space runs out.
bool RefusedForPermission(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Rewrites the file in place, having first reserved its new size, so a file
// that cannot grow is left exactly as it was.
bool RewriteInPlace(Fd& existing, const std::string& bytes, bool sync)
{
    const off_t size = static_cast<off_t>(bytes.size());
    if (size > 0 && ::posix_fallocate(existing.Get(), 0, size) != 0)
        return false;
    if (::lseek(existing.Get(), 0, SEEK_SET) != 0)
        return false;
    return WriteAll(existing.Get(), bytes) && ::ftruncate(existing.Get(), size) == 0 &&
           (!sync || ::fsync(existing.Get()) == 0) && existing.Close();
}

// Keeps errno across the clean-up after a failure.
bool Failed(int error)
{
    errno = error;
    return false;
}

} // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes, bool sync)
{
    const std::string target = LinkTarget(path);
    struct stat st;
    Fd existing;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            return Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A file we may not write stays as it is, even where the folder
        // would let a rename replace it.
        existing.Reset(OpenRetry(target.c_str(), O_WRONLY));
        if (!existing.Valid())
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string dir = DirName(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    std::string temp;
    Fd fd;
    for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
        temp = dir + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
        fd.Reset(OpenRetry(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, exists ? 0600 : 0666));
        if (!fd.Valid() && errno != EEXIST)
            break;
    }

    int error = errno;
    if (fd.Valid()) {
        const bool written = (!exists || ::fchmod(fd.Get(), st.st_mode & 07777) == 0) &&
                             WriteAll(fd.Get(), bytes) && (!sync || ::fsync(fd.Get()) == 0) && fd.Close() &&
                             ::rename(temp.c_str(), target.c_str()) == 0;
        if (written) {
            if (sync) {
                Fd folder(OpenRetry(dir.c_str(), O_RDONLY | O_DIRECTORY));
                if (folder.Valid())
                    ::fsync(folder.Get());
            }
            return true;
        }
        error = errno;
        ::unlink(temp.c_str());
    }

    if (!existing.Valid() || !RefusedForPermission(error))
        return Failed(error);
    return RewriteInPlace(existing, bytes, sync);
}

} // namespace pel
