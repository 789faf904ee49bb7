/*
 * Reads and writes the 32-bit integers of the fields, the calculation and the settings.
 * TryStrToInt does all the parsing; StrToInt and JobNumber turn its nullopt into the shared error
 * kinds. JobNumber first checks a plain digits text against the limit as text, so an oversized
 * size or quantity gets a message naming the largest value instead of the generic one.
 */
#include "base/Convert.h"

#include <string_view>

#include "base/Errors.h"

namespace pel {

std::optional<int32_t> TryStrToInt(const std::string& text, bool allowHex0x)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == '$') {
        hex = true;
        ++i;
    } else if (allowHex0x && i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    if (hex) {
        uint64_t v = 0;
        // Only digits from the first non-zero one count, so leading zeros are free. A ninth
        // significant digit is refused before v can pass 32 bits.
        int significant = 0;
        for (; i < n; ++i) {
            const char c = text[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return std::nullopt;
            if (v != 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            v = v * 16 + static_cast<uint64_t>(d);
        }
        uint32_t bits = static_cast<uint32_t>(v);
        // Negating in unsigned arithmetic wraps instead of overflowing: "-$1" gives 0xFFFFFFFF,
        // which reads as -1.
        if (negative)
            bits = 0u - bits;
        return static_cast<int32_t>(bits);
    }

    int64_t v = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // The bound is one above INT32_MAX so "-2147483648" can still be read; "2147483648"
        // without a sign is refused after the sign step.
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

int32_t StrToInt(const std::string& text)
{
    if (auto v = TryStrToInt(text, false))
        return *v;
    throw EConvertError(text);
}

std::string IntToStr(int32_t value)
{
    return std::to_string(value);
}

std::string JobNumberTooLarge(const std::string& digits)
{
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "";
    const std::string_view significant = std::string_view(digits).substr(first);
    const std::string largest = std::to_string(kLargestJobNumber);
    // Equal-length digit texts sort like their values. "2147483648" has the limit's length and
    // sorts after it, so it is too large.
    const bool fits = significant.size() < largest.size() ||
                      (significant.size() == largest.size() && significant <= largest);
    if (fits)
        return "";
    return "'" + digits + "' は大きすぎます (最大 " + largest + ")";
}

int32_t JobNumber(const std::string& text)
{
    // Texts with a sign, blanks or "$" skip the size message and take StrToInt's reading and
    // errors.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        if (std::string why = JobNumberTooLarge(text); !why.empty())
            throw ETooLarge(why);
    return StrToInt(text);
}

} // namespace pel
