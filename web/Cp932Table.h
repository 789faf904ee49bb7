// CP932 <-> UTF-8 from a table generated at build time from the host's
// iconv (web/cp932_gen.cpp): the browser build's converter, with the same
// steps as settings/Cp932Codec.h. Qt-free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pel::cp932_table {

std::size_t DecodePrefix(std::string_view cp932, std::string& utf8);
std::size_t EncodePrefix(std::string_view utf8, std::string& cp932);

} // namespace pel::cp932_table
