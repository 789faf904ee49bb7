// The one part of CP932 that needs a converter: iconv's on the desktop
// (Cp932Iconv.cpp), a table of its own in the browser (web/Cp932Table.cpp),
// whose C library's iconv has no CP932. Everything else about CP932 (what
// to do with bad bytes, what the file can hold) is built on these two
// steps, so both builds behave alike. Qt-free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pel::cp932 {

// False when there is no converter at all.
bool Available();

// Converts the longest prefix of the input that it can, appending to out,
// and returns how many input bytes it took: all of them, or those before
// the first sequence that has no form on the other side or is cut short.
std::size_t DecodePrefix(std::string_view cp932, std::string& utf8);
std::size_t EncodePrefix(std::string_view utf8, std::string& cp932);

} // namespace pel::cp932
