/*
 * Embeds a version record in the executable and reads such a record back from a file's bytes. The
 * record is a nested constant struct in the node layout, placed after a 16-byte marker in a
 * section of its own. Reading scans the whole file for the marker and accepts the first hit that
 * is followed by a well-formed VS_VERSION_INFO node. The size and copy functions each read and
 * scan the file again. VerQueryValueA then walks the copied block key by key, and every step is
 * bounded by the enclosing node's end.
 */
#include "platform/VersionInfo.h"

#include "base/Paths.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

namespace pel {

namespace {

constexpr size_t Pad4(size_t n)
{
    // Rounds up to a multiple of 4: 0 stays 0, and 5 and 8 both give 8.
    return (n + 3) / 4 * 4;
}

// ---- The record this build embeds: one translation, Japanese (0411) with
// code page 932 (03A4), and the project's version as FileVersion.

struct Header {
    uint8_t bytes[4];
};

constexpr Header MakeHeader(size_t length, size_t valueLength)
{
    // Both lengths are stored little-endian in 16 bits; the static_assert on RootNode's size keeps
    // them from losing high bits.
    return Header{{uint8_t(length), uint8_t(length >> 8), uint8_t(valueLength), uint8_t(valueLength >> 8)}};
}

constexpr char kFileVersion[] = PEL_VERSION_TEXT;

struct FileVersionNode {
    Header h;
    // Header plus key is 16 bytes, so the value begins exactly where ReadNode expects it: Pad4(4 +
    // 11 + 1) = 16.
    char key[12]; // "FileVersion"
    char value[Pad4(sizeof(kFileVersion))];
};
struct StringTableNode {
    Header h;
    char key[12]; // "041103A4"
    FileVersionNode fileVersion;
};
struct StringFileInfoNode {
    Header h;
    char key[16]; // "StringFileInfo"
    StringTableNode table;
};
struct TranslationNode {
    Header h;
    char key[12]; // "Translation"
    uint8_t value[4];
};
struct VarFileInfoNode {
    Header h;
    char key[12]; // "VarFileInfo"
    TranslationNode translation;
};
struct RootNode {
    Header h;
    char key[16]; // "VS_VERSION_INFO"
    StringFileInfoNode strings;
    VarFileInfoNode vars;
};
struct EmbeddedRecord {
    char marker[16];
    RootNode root;
};
static_assert(sizeof(RootNode) % 4 == 0 && sizeof(FileVersionNode) % 4 == 0, "nodes keep 4-byte steps");
static_assert(sizeof(RootNode) < 65536, "lengths are 16-bit");

// Kept in a section of its own so it can be found and dumped with the usual
// binary tools as well.
[[gnu::used, gnu::section(".pelver")]] const EmbeddedRecord kEmbeddedRecord = {
    {'P', 'E', 'L', 'M', 'I', 'N', 'A', 'R', '-', 'V', 'E', 'R', 'S', 'I', 'O', 'N'},
    {MakeHeader(sizeof(RootNode), 0),
     "VS_VERSION_INFO",
     {MakeHeader(sizeof(StringFileInfoNode), 0),
      "StringFileInfo",
      {MakeHeader(sizeof(StringTableNode), 0),
       "041103A4",
       {MakeHeader(sizeof(FileVersionNode), sizeof(kFileVersion)), "FileVersion", PEL_VERSION_TEXT}}},
     {MakeHeader(sizeof(VarFileInfoNode), 0),
      "VarFileInfo",
      {MakeHeader(sizeof(TranslationNode), 4), "Translation", {0x11, 0x04, 0xA4, 0x03}}}}};

// ---- Reading.

constexpr char kRootKey[] = "VS_VERSION_INFO";

uint16_t Word(const uint8_t* p)
{
    // A little-endian read: the bytes 0x34 and 0x12 give 0x1234.
    return uint16_t(p[0] | p[1] << 8);
}

struct Node {
    size_t end = 0;
    std::string_view key;
    size_t valueBegin = 0;
    size_t valueLength = 0;
    size_t childrenBegin = 0;
};

// The node at `at`, which must lie wholly before `limit`; false when damaged.
bool ReadNode(const uint8_t* data, size_t at, size_t limit, Node& node)
{
    // Requires room for the 4-byte header before reading it; the first test keeps limit - at from
    // wrapping below zero.
    if (at > limit || limit - at < 4)
        return false;
    const size_t length = Word(data + at);
    const size_t valueLength = Word(data + at + 2);
    // A length under 4 could not hold its own header, and a length running past limit would reach
    // beyond the parent.
    if (length < 4 || length > limit - at)
        return false;
    const size_t end = at + length;
    const auto* key = data + at + 4;
    // The key's zero must lie inside the node, so a key never runs past end.
    const auto* zero = static_cast<const uint8_t*>(std::memchr(key, 0, end - (at + 4)));
    if (!zero)
        return false;
    const size_t keyLength = size_t(zero - key);
    // The value starts after the header, the key and its zero, rounded to 4; the 11-letter
    // "Translation" gives at + Pad4(16) = at + 16.
    const size_t valueBegin = at + Pad4(4 + keyLength + 1);
    if (valueBegin > end || valueLength > end - valueBegin)
        return false;
    node.end = end;
    node.key = std::string_view(reinterpret_cast<const char*>(key), keyLength);
    node.valueBegin = valueBegin;
    node.valueLength = valueLength;
    // Children follow the value rounded up to 4 but never start past end, so a value that fills
    // the node leaves no children.
    node.childrenBegin = std::min(end, at + Pad4(valueBegin - at + valueLength));
    return true;
}

bool SameKey(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded; every other byte must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool FindChild(const uint8_t* data, const Node& parent, std::string_view key, Node& found)
{
    size_t at = parent.childrenBegin;
    Node child;
    while (ReadNode(data, at, parent.end, child)) {
        if (SameKey(child.key, key)) {
            found = child;
            return true;
        }
        // Each node is at least 4 long, so the loop always advances; it stops when ReadNode fails,
        // which includes reaching the parent's end.
        at += Pad4(child.end - at);
    }
    return false;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // An empty or unreadable file yields an empty vector, in which FindRecord finds no marker.
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

// Offset and length of the first well-formed record in the file's bytes.
bool FindRecord(const std::vector<uint8_t>& file, size_t& offset, size_t& length)
{
    const std::string text = VersionRecordMarker();
    const std::vector<uint8_t> marker(text.begin(), text.end());
    const std::boyer_moore_horspool_searcher find(marker.begin(), marker.end());
    auto from = file.begin();
    for (;;) {
        from = std::search(from, file.end(), find);
        if (from == file.end())
            return false;
        // The root node starts directly after the marker.
        const size_t at = size_t(from - file.begin()) + marker.size();
        Node root;
        if (ReadNode(file.data(), at, file.size(), root) && root.key == kRootKey) {
            offset = at;
            length = root.end - at;
            return true;
        }
        // A marker not followed by a valid root is passed over, and the search resumes one byte
        // further on.
        ++from;
    }
}

std::string& VersionFileForTests()
{
    static std::string path;
    return path;
}

} // namespace

uint32_t GetFileVersionInfoSizeA(const std::string& fileName, uint32_t* handle)
{
    if (handle)
        *handle = 0;
    size_t offset = 0;
    size_t length = 0;
    // The empty vector from a failed read makes FindRecord fail, so an unreadable file reports 0.
    if (!FindRecord(ReadFile(fileName), offset, length))
        return 0;
    return uint32_t(length);
}

bool GetFileVersionInfoA(const std::string& fileName, uint32_t, uint32_t length, void* data)
{
    const std::vector<uint8_t> file = ReadFile(fileName);
    size_t offset = 0;
    size_t recordLength = 0;
    // At least 4 bytes, so the two bytes of the rewritten root length always fit.
    if (!data || length < 4 || !FindRecord(file, offset, recordLength))
        return false;
    const size_t copied = std::min<size_t>(length, recordLength);
    auto* out = static_cast<uint8_t*>(data);
    std::memcpy(out, file.data() + offset, copied);
    // The root length becomes the count actually copied, so VerQueryValueA stays within the copy:
    // a 200-byte record copied into 100 bytes reads as 100 long.
    out[0] = uint8_t(copied);
    out[1] = uint8_t(copied >> 8);
    return true;
}

bool VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, uint32_t* length)
{
    if (buffer)
        *buffer = nullptr;
    if (length)
        *length = 0;
    if (!block || !buffer || !length)
        return false;
    const auto* data = static_cast<const uint8_t*>(block);
    Node node;
    // The root's own length word bounds the whole walk.
    if (!ReadNode(data, 0, Word(data), node))
        return false;
    std::string_view path(subBlock);
    // Splits on backslashes and skips empty pieces, so "", "\" and a doubled or trailing backslash
    // leave the walk where it is; an empty path returns the root's value.
    while (!path.empty()) {
        const size_t slash = path.find('\\');
        const std::string_view key = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!key.empty() && !FindChild(data, node, key, node))
            return false;
    }
    *buffer = data + node.valueBegin;
    *length = uint32_t(node.valueLength);
    return true;
}

std::string VersionRecordMarker()
{
    // Spelled backwards here so that this code's own bytes never look like a
    // record's start.
    std::string marker = "NOISREV-RANIMLEP";
    std::reverse(marker.begin(), marker.end());
    return marker;
}

std::string VersionFilePath()
{
    if (!VersionFileForTests().empty())
        return VersionFileForTests();
    return ExecutablePath();
}

void SetVersionFileForTests(const std::string& path)
{
    VersionFileForTests() = path;
}

} // namespace pel
