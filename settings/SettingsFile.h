// Scoped access to the settings file for one operation. Reads see the file
// as it stands when the object first reads it (and after its own writes);
// every write reaches the file before the call returns, so keys written
// before a failing one stay written. Names and values are UTF-8 here and
// CP932 in the file. Qt-free.
#pragma once

#include "settings/IniEngine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pel {

// One section's keys read at once, for a reader of many of them: the file
// is searched for the section once. ReadText gives what the file's
// ReadText gives for the same section and key. It refers to the file
// object's bytes: read it before the object is written or gone.
class TSettingsSection {
public:
    std::string ReadText(const std::string& key, const std::string& def) const;

private:
    friend class TSettingsFile;
    std::vector<ini::NamedValue> entries_; // CP932, in file order
};

class TSettingsFile {
public:
    // OpenSettings: touches nothing on disk.
    explicit TSettingsFile(std::string path);
    // CloseSettings: syncs what this object wrote to the disk. Writes still
    // gathered (see Gather) are written first, as far as they can be.
    ~TSettingsFile();
    TSettingsFile(const TSettingsFile&) = delete;
    TSettingsFile& operator=(const TSettingsFile&) = delete;

    // Settings held in memory only: reads see the text, writes change it and
    // never touch a disk. For settings that have no file (the defaults a
    // first start would store) and for texts that come from elsewhere.
    static TSettingsFile InMemory(std::string bytes = {});
    TSettingsFile(TSettingsFile&& other) noexcept;
    // The file's bytes as this object sees them (CP932, as on disk).
    const std::string& Bytes();

    const std::string& Path() const { return path_; }

    std::string ReadText(const std::string& section, const std::string& key, const std::string& def);
    int32_t ReadNumber(const std::string& section, const std::string& key, int32_t def);
    bool ReadFlag(const std::string& section, const std::string& key, bool def);
    // Whether the key is present at all, whatever its value.
    bool HasKey(const std::string& section, const std::string& key);
    // The section's keys, for reading many of them.
    TSettingsSection ReadSection(const std::string& section);

    // Raise EIniFileError naming the file when the write fails, and
    // ENotCp932 (writing nothing) for a text the file cannot hold exactly.
    void WriteText(const std::string& section, const std::string& key, const std::string& value);
    void WriteNumber(const std::string& section, const std::string& key, int32_t value);
    void WriteFlag(const std::string& section, const std::string& key, bool value);

    // From now on the writes change the file's bytes in memory only (from the
    // file as it is now) until Flush writes them, so many keys cost one write
    // of the file. A refused text still raises at its own write.
    void Gather();
    // Writes what was gathered, once, and goes back to writing each key;
    // raises EIniFileError naming the file when that write fails.
    void Flush();

private:
    std::optional<std::string> Find(const std::string& section, const std::string& key);
    const ini::Index& Loaded();

    std::string path_;
    std::optional<std::string> bytes_; // file content, loaded on first read
    std::optional<ini::Index> index_;  // over bytes_, built on first read after a load or write
    bool wrote_ = false;               // sync the disk on release
    bool inMemory_ = false;            // no file behind bytes_
    bool gathering_ = false;           // writes go to bytes_ only
    bool pending_ = false;             // bytes_ holds writes not yet in the file
};

} // namespace pel
