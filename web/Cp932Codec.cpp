// The browser build's CP932 converter: the generated table in place of
// iconv.
#include "settings/Cp932Codec.h"
#include "web/Cp932Table.h"

namespace pel::cp932 {

bool Available()
{
    return true;
}

std::size_t DecodePrefix(std::string_view cp932, std::string& utf8)
{
    return cp932_table::DecodePrefix(cp932, utf8);
}

std::size_t EncodePrefix(std::string_view utf8, std::string& cp932)
{
    return cp932_table::EncodePrefix(utf8, cp932);
}

} // namespace pel::cp932
