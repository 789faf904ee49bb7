#include "settings/SettingsFile.h"

#include "base/Convert.h"
#include "base/Errors.h"
#include "base/Files.h"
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

void SyncPath(const std::string& path, int flags)
{
    Fd fd(OpenRetry(path.c_str(), flags));
    if (fd.Valid())
        ::fsync(fd.Get());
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

const ini::Index& TSettingsFile::Loaded()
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
    return *index_;
}

std::optional<std::string> TSettingsFile::Find(const std::string& section, const std::string& key)
{
    const ini::Index& index = Loaded();
    // ASCII names, the usual case, are the same bytes in CP932.
    if (IsAscii(section) && IsAscii(key))
        return index.Find(section, key);
    return index.Find(Utf8ToCp932(section), Utf8ToCp932(key));
}

TSettingsSection TSettingsFile::ReadSection(const std::string& section)
{
    const ini::Index& index = Loaded();
    TSettingsSection out;
    out.entries_ = index.SectionEntries(IsAscii(section) ? section : Utf8ToCp932(section));
    return out;
}

std::string TSettingsSection::ReadText(const std::string& key, const std::string& def) const
{
    // As the file's lookup: blanks around the name do not count, the first
    // key of a name wins.
    std::string_view name = key;
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    const std::string cp932 = IsAscii(name) ? std::string(name) : Utf8ToCp932(name);
    const uint32_t hash = ini::NameHash(cp932);
    for (const ini::NamedValue& e : entries_)
        if (e.hash == hash && ini::SameName(e.name, cp932))
            return Cp932ToUtf8(e.value);
    return def;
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
