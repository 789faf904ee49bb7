// UTF-8 <-> Windows code page 932 (iconv's "CP932", not plain Shift-JIS),
// used only at the edge of the settings file. Pure ASCII passes without
// calling iconv. Neither direction fails or throws on bad input:
// - CP932 -> UTF-8: a byte sequence that is not CP932 becomes one U+FFFD;
//   a lead byte with a trail byte in range counts as one character, any
//   other bad byte as one character on its own.
// - UTF-8 -> CP932: a character with no CP932 form, and any byte that is
//   not valid UTF-8, becomes "?".
// Qt-free.
#pragma once

#include <string>
#include <string_view>

namespace pel {

// ASCII is the same bytes in both encodings.
bool IsAscii(std::string_view s);

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

} // namespace pel
