#include "settings/Cp932.h"

#include "base/Errors.h"
#include "settings/Cp932Codec.h"
#include "settings/IniEngine.h"

#include <cstdint>
#include <cstdio>

namespace pel {

namespace {

bool IsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Length of the bad CP932 character at the start of s.
std::size_t BadCp932Length(std::string_view s)
{
    if (s.size() >= 2 && ini::IsLeadByte(static_cast<unsigned char>(s[0])) &&
        IsTrailByte(static_cast<unsigned char>(s[1])))
        return 2;
    return 1;
}

// Length of the UTF-8 character at the start of s when it is well formed
// (it then merely lacks a CP932 form), else 1 so that the bad byte alone
// is replaced.
std::size_t BadUtf8Length(std::string_view s)
{
    const unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    if (c >= 0xF5 || n > s.size())
        return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 1;
    return n;
}

// Converts with one of the codec's steps, putting the replacement for each
// sequence the step cannot take.
template <typename Step, typename BadLength>
std::string Convert(Step step, std::string_view in, std::string_view replacement, BadLength badLength)
{
    if (!cp932::Available())
        return std::string(in); // no converter: better the raw bytes than nothing
    std::string out;
    out.reserve(in.size() * 3 / 2);
    while (!in.empty()) {
        in.remove_prefix(step(in, out));
        if (in.empty())
            break;
        out.append(replacement);
        in.remove_prefix(badLength(in));
    }
    return out;
}

// Length of the well-formed UTF-8 character at the start of s, 0 when the
// bytes there are not one.
uint32_t CodePoint(std::string_view ch)
{
    const unsigned char lead = static_cast<unsigned char>(ch[0]);
    uint32_t cp = ch.size() == 1   ? lead
                  : ch.size() == 2 ? lead & 0x1F
                  : ch.size() == 3 ? lead & 0x0F
                                   : lead & 0x07;
    for (std::size_t i = 1; i < ch.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
    return cp;
}

std::size_t Utf8Length(std::string_view s)
{
    const std::size_t n = BadUtf8Length(s);
    if (n == 1)
        return static_cast<unsigned char>(s[0]) < 0x80 ? 1 : 0;
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    static const uint32_t lowest[5] = {0, 0, 0x80, 0x800, 0x10000};
    const uint32_t cp = CodePoint(s.substr(0, n));
    return cp < lowest[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ? 0 : n;
}

// The whole of in converted by one step, or nullopt when the step stops
// short.
template <typename Step> std::optional<std::string> Strictly(Step step, std::string_view in)
{
    std::string out;
    if (step(in, out) != in.size())
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> FirstNotCp932(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::nullopt;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(utf8.substr(i));
        if (n == 0)
            return std::string(utf8.substr(i, 1));
        const std::string_view ch = utf8.substr(i, n);
        // Without converters nothing can be checked: better refuse than guess.
        if (!cp932::Available())
            return std::string(ch);
        const auto bytes = Strictly(cp932::EncodePrefix, ch);
        if (!bytes || Strictly(cp932::DecodePrefix, *bytes) != std::optional<std::string>(std::string(ch)))
            return std::string(ch);
        i += n;
    }
    return std::nullopt;
}

std::string ShownCharacter(std::string_view character)
{
    char code[16];
    if (character.empty() || Utf8Length(character) != character.size()) {
        std::snprintf(code, sizeof code, "0x%02X",
                      character.empty() ? 0u : static_cast<unsigned char>(character[0]));
        return code;
    }
    std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(CodePoint(character)));
    return "'" + std::string(character) + "'" + code;
}

void RequireCp932(std::string_view utf8)
{
    if (const auto bad = FirstNotCp932(utf8))
        throw ENotCp932(ShownCharacter(*bad));
}

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    if (IsAscii(cp932))
        return std::string(cp932);
    return Convert(cp932::DecodePrefix, cp932, "\xEF\xBF\xBD", BadCp932Length);
}

std::string Utf8ToCp932(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    return Convert(cp932::EncodePrefix, utf8, "?", BadUtf8Length);
}

} // namespace pel
