#include "settings/SettingsFile.h"

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "settings/Cp932.h"
#include "settings/IniEngine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pel {

namespace {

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
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void Reset(int fd = -1)
    {
        Close();
        fd_ = fd;
    }

private:
    int fd_;
};

int OpenRetry(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool ReadAll(int fd, std::string& out)
{
    out.clear();
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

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

// The file as it stands now; a missing file is empty. False when it exists
// but cannot be read: writing then would lose what is in it.
bool ReadCurrent(const std::string& path, std::string& out)
{
    out.clear();
    Fd fd(OpenRetry(path.c_str(), O_RDONLY));
    if (!fd.Valid())
        return errno == ENOENT;
    return ReadAll(fd.Get(), out);
}

std::string DirName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncPath(const std::string& path, int flags)
{
    Fd fd(OpenRetry(path.c_str(), flags));
    if (fd.Valid())
        ::fsync(fd.Get());
}

// The file a path names: a symbolic link is followed to its target even
// when that target does not exist yet, so a write creates the target and
// the link stays a link.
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
    return target; // a loop of links: the open below reports it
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
bool RewriteInPlace(Fd& existing, const std::string& bytes)
{
    const off_t size = static_cast<off_t>(bytes.size());
    if (size > 0 && ::posix_fallocate(existing.Get(), 0, size) != 0)
        return false;
    if (::lseek(existing.Get(), 0, SEEK_SET) != 0)
        return false;
    return WriteAll(existing.Get(), bytes) && ::ftruncate(existing.Get(), size) == 0 && existing.Close();
}

// Writes through a new file in the same folder renamed over the old one, so
// a program killed at any moment leaves either the old or the new file. The
// disk is synced once when the access object is released, not per key: an
// Apply writes dozens of keys. Where the folder refuses the new file for
// lack of permission but the file itself is writable, writes the file in
// place.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    const std::string target = LinkTarget(path);
    struct stat st;
    Fd existing;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            return false;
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
                             WriteAll(fd.Get(), bytes) && fd.Close() &&
                             ::rename(temp.c_str(), target.c_str()) == 0;
        if (written)
            return true;
        error = errno;
        ::unlink(temp.c_str());
    }

    if (!existing.Valid() || !RefusedForPermission(error))
        return false;
    return RewriteInPlace(existing, bytes);
}

} // namespace

TSettingsFile::TSettingsFile(std::string path) : path_(std::move(path)) {}

TSettingsFile::TSettingsFile(TSettingsFile&& other) noexcept
    : path_(std::move(other.path_)), bytes_(std::move(other.bytes_)), wrote_(other.wrote_),
      inMemory_(other.inMemory_), gathering_(other.gathering_), pending_(other.pending_)
{
    // The index points into the other object's bytes: built again on demand.
    // What is pending is this object's to write now, never the other's.
    other.wrote_ = false;
    other.pending_ = false;
}

TSettingsFile TSettingsFile::InMemory(std::string bytes)
{
    TSettingsFile file({});
    file.bytes_ = std::move(bytes);
    file.inMemory_ = true;
    return file;
}

const std::string& TSettingsFile::Bytes()
{
    Find({}, {}); // loads the bytes once
    return *bytes_;
}

TSettingsFile::~TSettingsFile()
{
    if (pending_ && ReplaceFile(path_, *bytes_))
        wrote_ = true;
    if (!wrote_)
        return;
    // Best effort: every write has already reached the file; this only
    // hurries it from the system's cache to the disk.
    std::string target = path_;
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    SyncPath(target, O_RDONLY);
    SyncPath(DirName(target), O_RDONLY | O_DIRECTORY);
}

std::optional<std::string> TSettingsFile::Find(const std::string& section, const std::string& key)
{
    if (!bytes_) {
        std::string content;
        // Missing, unreadable or not a file: every reader gets its default.
        if (!ReadCurrent(path_, content))
            content.clear();
        bytes_ = std::move(content);
    }
    if (!index_)
        index_.emplace(*bytes_);
    // ASCII names, the usual case, are the same bytes in CP932.
    if (IsAscii(section) && IsAscii(key))
        return index_->Find(section, key);
    return index_->Find(Utf8ToCp932(section), Utf8ToCp932(key));
}

std::string TSettingsFile::ReadText(const std::string& section, const std::string& key,
                                    const std::string& def)
{
    const auto value = Find(section, key);
    return value ? Cp932ToUtf8(*value) : def;
}

int32_t TSettingsFile::ReadNumber(const std::string& section, const std::string& key, int32_t def)
{
    const auto value = Find(section, key);
    if (!value)
        return def;
    return TryStrToInt(*value, true).value_or(def);
}

bool TSettingsFile::ReadFlag(const std::string& section, const std::string& key, bool def)
{
    return ReadNumber(section, key, def ? 1 : 0) != 0;
}

bool TSettingsFile::HasKey(const std::string& section, const std::string& key)
{
    return Find(section, key).has_value();
}

void TSettingsFile::WriteText(const std::string& section, const std::string& key, const std::string& value)
{
    // A text the file cannot hold is refused, never stored changed.
    RequireCp932(section);
    RequireCp932(key);
    RequireCp932(value);
    if (gathering_) {
        std::string updated =
            ini::WriteValue(*bytes_, Utf8ToCp932(section), Utf8ToCp932(key), Utf8ToCp932(value));
        if (updated != *bytes_) {
            index_.reset();
            bytes_ = std::move(updated);
            pending_ = true;
        }
        return;
    }
    std::string current;
    if (inMemory_)
        current = *bytes_;
    else if (!ReadCurrent(path_, current))
        throw EIniFileError(path_);
    std::string updated =
        ini::WriteValue(current, Utf8ToCp932(section), Utf8ToCp932(key), Utf8ToCp932(value));
    // The key already holds the value: like the Windows functions, leave the
    // file alone (a read-only file then takes the write too).
    if (!inMemory_ && updated != current && !ReplaceFile(path_, updated))
        throw EIniFileError(path_);
    index_.reset(); // it refers into the old bytes
    bytes_ = std::move(updated);
    wrote_ = !inMemory_;
}

void TSettingsFile::Gather()
{
    if (gathering_ || inMemory_) // in memory every write is gathered already
        return;
    std::string current;
    // A file that exists but cannot be read would lose its content.
    if (!ReadCurrent(path_, current))
        throw EIniFileError(path_);
    index_.reset();
    bytes_ = std::move(current);
    gathering_ = true;
}

void TSettingsFile::Flush()
{
    gathering_ = false;
    if (!pending_)
        return;
    pending_ = false;
    if (!ReplaceFile(path_, *bytes_)) {
        bytes_.reset(); // the next read sees the file as it is
        index_.reset();
        throw EIniFileError(path_);
    }
    wrote_ = true;
}

void TSettingsFile::WriteNumber(const std::string& section, const std::string& key, int32_t value)
{
    WriteText(section, key, IntToStr(value));
}

void TSettingsFile::WriteFlag(const std::string& section, const std::string& key, bool value)
{
    WriteText(section, key, value ? "1" : "0");
}

} // namespace pel
