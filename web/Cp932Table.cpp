/*
 * Converts between CP932 and UTF-8 with lookup tables from the included data, stopping at the
 * first input it cannot convert and returning how many input bytes it consumed. Decoding tries a
 * single-byte table, then a pair table indexed by lead and trail byte. Encoding parses one UTF-8
 * character at a time, skips dropped ranges, and binary-searches a code-point table for the output
 * bytes.
 */
#include "web/Cp932Table.h"

#include <algorithm>
#include <cstdint>

namespace pel::cp932_table {

namespace {

#include "Cp932Data.inc"

// Marks a table entry that has no mapping.
constexpr uint16_t kNone = 0xFFFF;

void AppendUtf8(uint32_t cp, std::string& out)
{
    // Writes at most three bytes, which covers every value the 16-bit tables can pass in.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point of the well-formed UTF-8 character at the start of s and
// its length, or length 0 when the bytes there are not one.
uint32_t NextCodePoint(std::string_view s, std::size_t& length)
{
    const unsigned char c = static_cast<unsigned char>(s[0]);
    // Lead bytes 0xC0, 0xC1 and above 0xF4 get length 0, since they can only start overlong or
    // out-of-range sequences.
    length = c < 0x80                 ? 1
             : c >= 0xC2 && c <= 0xDF ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
    // A sequence cut off by the end of s also reports length 0, so the encoder stops before it.
    if (length == 0 || length > s.size()) {
        length = 0;
        return 0;
    }
    uint32_t cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char t = static_cast<unsigned char>(s[i]);
        if ((t & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    static const uint32_t lowest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, e.g. E0 80 80 gives cp 0, below lowest[3] 0x800, so length becomes
    // 0.
    if (cp < lowest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        length = 0;
    return cp;
}

// Characters iconv takes without writing anything (the language tags).
bool Dropped(uint32_t cp)
{
    // The array holds inclusive low and high bounds in pairs.
    for (std::size_t i = 0; i + 1 < sizeof kDroppedRanges / sizeof kDroppedRanges[0]; i += 2)
        if (cp >= kDroppedRanges[i] && cp <= kDroppedRanges[i + 1])
            return true;
    return false;
}

} // namespace

std::size_t DecodePrefix(std::string_view cp932, std::string& utf8)
{
    std::size_t i = 0;
    while (i < cp932.size()) {
        const unsigned char lead = static_cast<unsigned char>(cp932[i]);
        if (kSingle[lead] != kNone) {
            AppendUtf8(kSingle[lead], utf8);
            ++i;
            continue;
        }
        // A lead byte with no trail left ends the prefix, leaving it for the caller's next input.
        if (lead < 0x80 || i + 1 >= cp932.size())
            break;
        const unsigned char trail = static_cast<unsigned char>(cp932[i + 1]);
        // For lead 0x82 and trail 0xA0 the index is 2 * 256 + 0xA0 = 0x2A0.
        const uint16_t cp = kPairs[(lead - 0x80) * 256 + trail];
        if (cp == kNone)
            break;
        AppendUtf8(cp, utf8);
        i += 2;
    }
    return i;
}

std::size_t EncodePrefix(std::string_view utf8, std::string& cp932)
{
    const uint16_t* const begin = kEncodeCp;
    const uint16_t* const end = kEncodeCp + sizeof kEncodeCp / sizeof kEncodeCp[0];
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = 0;
        const uint32_t cp = NextCodePoint(utf8.substr(i), length);
        if (length == 0)
            break;
        if (Dropped(cp)) {
            i += length;
            continue;
        }
        if (cp > 0xFFFF)
            break;
        // std::lower_bound needs kEncodeCp in ascending order.
        const uint16_t* at = std::lower_bound(begin, end, static_cast<uint16_t>(cp));
        if (at == end || *at != cp)
            break;
        const uint16_t bytes = kEncodeBytes[at - begin];
        // Values above 0xFF are two-byte codes, written high byte first.
        if (bytes > 0xFF)
            cp932 += static_cast<char>(bytes >> 8);
        cp932 += static_cast<char>(bytes & 0xFF);
        i += length;
    }
    return i;
}

} // namespace pel::cp932_table
