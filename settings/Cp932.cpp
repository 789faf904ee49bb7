#include "settings/Cp932.h"

#include "settings/IniEngine.h"

#include <cerrno>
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

} // namespace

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
