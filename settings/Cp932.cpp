#include "settings/Cp932.h"

#include "platform/Errors.h"
#include "settings/IniEngine.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>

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

template <typename BadLength>
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement,
                    BadLength badLength)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in); // no converter: better the raw bytes than nothing
    std::string out;
    std::string buf(4 * in.size() + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (rc != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (cut short at the end): replace and go on.
        const std::size_t skip = badLength(std::string_view(src, srcLeft));
        out.append(replacement);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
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

// One direction of iconv that fails rather than replaces.
class StrictConverter {
public:
    StrictConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~StrictConverter()
    {
        if (Valid())
            iconv_close(cd_);
    }
    StrictConverter(const StrictConverter&) = delete;
    StrictConverter& operator=(const StrictConverter&) = delete;
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> Convert(std::string_view in)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return std::nullopt;
        return std::string(buf, sizeof buf - dstLeft);
    }

private:
    iconv_t cd_;
};

} // namespace

std::optional<std::string> FirstNotCp932(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::nullopt;
    StrictConverter to("CP932", "UTF-8");
    StrictConverter back("UTF-8", "CP932");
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
        if (!to.Valid() || !back.Valid())
            return std::string(ch);
        const auto bytes = to.Convert(ch);
        if (!bytes || back.Convert(*bytes) != std::optional<std::string>(std::string(ch)))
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
    return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", BadCp932Length);
}

std::string Utf8ToCp932(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    return Convert("CP932", "UTF-8", utf8, "?", BadUtf8Length);
}

} // namespace pel
