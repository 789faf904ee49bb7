// The settings file format as bytes in, bytes out: finding a value and
// writing one. Names and values are CP932 bytes here; nothing is decoded,
// so lines that a write does not touch keep every byte, valid CP932 or not.
// Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pel::ini {

// A value is read as at most this many bytes.
constexpr std::size_t kMaxValueBytes = 2047;

// True for a byte that opens a CP932 double-byte character.
inline bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Whether two names are the same to the profile functions: ASCII letters
// without regard to case, the trail byte of a double-byte character never
// folded.
bool SameName(std::string_view a, std::string_view b);
// A hash of a name that SameName names share, to compare names by it first.
uint32_t NameHash(std::string_view name);

// A key as a section holds it, in the file's bytes.
struct NamedValue {
    std::string_view name;
    std::string_view value;
    uint32_t hash = 0; // NameHash(name)
};

// The value of key in section, or nullopt when the section or the key is
// missing. Lines may end in CR LF, LF or CR. Names match without regard to
// ASCII letter case, blanks around them do not count, and only the first
// section of a name is searched, where the first key of a name wins. Blanks
// and tabs around the key, "=" and the value are ignored; a value wrapped in
// a matching pair of quotes loses them; lines starting with ";" are
// comments. The value is cut to kMaxValueBytes without splitting a
// double-byte character.
std::optional<std::string> FindValue(std::string_view file, std::string_view section, std::string_view key);

// The sections and keys of a file, parsed in one pass, for many lookups on
// the same bytes: Find(section, key) gives what FindValue(file, section,
// key) gives, searching the parsed names in the same order instead of
// parsing the file again. Lists rather than a hash table: a settings file
// has a few sections of a few keys, and building stays a single cheap pass.
// The index refers into the file, which must outlive it unchanged.
class Index {
public:
    explicit Index(std::string_view file);

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The keys and values of the section Find searches, in file order, for a
    // reader of many of its keys: the first entry whose key is SameName as
    // a key holds what Find gives for it. They point into the file.
    std::vector<NamedValue> SectionEntries(std::string_view section) const;

private:
    struct Section {
        std::string_view name;
        uint32_t hash = 0;
        std::size_t begin = 0; // its entries are entries_[begin, end)
        std::size_t end = 0;
    };

    std::vector<Section> sections_;   // in file order, every header
    std::vector<NamedValue> entries_; // values as read: unquoted and cut
};

// The file after setting key in section to value, byte for byte as the
// Windows profile functions write it. The value loses its leading blanks and
// tabs (trailing ones stay). An existing key is replaced on its own line,
// keeping the key's spelling, and a key that already holds the value keeps
// its line untouched; a missing key goes right after the last entry of its
// section, named as given less its leading blanks; a missing section goes to
// the end of the file. Every line written ends in CR LF and every other byte
// of the file stays as it was. CR and LF in the names or the value are
// dropped, so a write can never add lines, keys or sections.
std::string WriteValue(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value);

} // namespace pel::ini
