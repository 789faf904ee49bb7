// JSON text of pelminar-calc's output. Qt-free.
#pragma once

#include <string>

namespace pel {

// A quoted JSON string. Valid UTF-8 passes through; any other byte becomes
// U+FFFD, so the output is always well-formed whatever the arguments, the
// settings or a batch file hold.
std::string JsonString(const std::string& text);

} // namespace pel
