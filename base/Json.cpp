/*
 * Wraps text in JSON quotes and escapes quote, backslash and control characters. Each well-formed
 * UTF-8 sequence is copied unchanged, and each byte that cannot start one becomes U+FFFD.
 */
#include "base/Json.h"

#include <cstdint>
#include <cstdio>

namespace pel {

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // Length and lowest code point of a sequence led by c.
        size_t len = 0;
        uint32_t cp = 0, min = 0;
        // Lead bytes 0x80–0xc1 and 0xf5–0xff leave len at 0, so they count as invalid.
        if (c >= 0xc2 && c <= 0xdf)
            len = 2, cp = c & 0x1f, min = 0x80;
        else if (c >= 0xe0 && c <= 0xef)
            len = 3, cp = c & 0x0f, min = 0x800;
        else if (c >= 0xf0 && c <= 0xf4)
            len = 4, cp = c & 0x07, min = 0x10000;
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (s[i + k] & 0xc0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // Rejects overlong forms, surrogates and values past U+10FFFF. For example, c3 a9 gives cp
        // 0xe9, which is at least 0x80 and passes; e0 80 80 gives 0, below 0x800, and fails.
        ok = ok && cp >= min && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            // Only the lead byte is replaced, so the bytes after it are examined again as possible
            // starts.
            out += "\xef\xbf\xbd";
            ++i;
        }
    }
    return out + "\"";
}

} // namespace pel
