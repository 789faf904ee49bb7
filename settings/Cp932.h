// UTF-8 <-> Windows code page 932 (iconv's "CP932", not plain Shift-JIS),
// used only at the edge of the settings file. Pure ASCII passes without
// calling iconv. Neither direction fails or throws on bad input:
// - CP932 -> UTF-8: a byte sequence that is not CP932 becomes one U+FFFD;
//   a lead byte with a trail byte in range counts as one character, any
//   other bad byte as one character on its own.
// - UTF-8 -> CP932: a character with no CP932 form, and any byte that is
//   not valid UTF-8, becomes "?". The settings writer never lets it come to
//   that: it refuses such a text first (RequireCp932).
// Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pel {

// ASCII is the same bytes in both encodings.
bool IsAscii(std::string_view s);

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// The first character of utf8 that the file cannot hold exactly, or nullopt
// when it can hold them all. A character fails when it has no CP932 form or
// when its form reads back as another one: iconv gives "〜" (U+301C) the
// bytes of "～" (U+FF5E) and "¥" those of the backslash. A byte that is not
// UTF-8 fails on its own.
std::optional<std::string> FirstNotCp932(std::string_view utf8);

// "'é' (U+00E9)" for a character, "0xE9" for a byte that is not UTF-8.
std::string ShownCharacter(std::string_view character);

// Raises ENotCp932 naming the first character the file cannot hold.
void RequireCp932(std::string_view utf8);

} // namespace pel
