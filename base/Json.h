// JSON text for every writer of the core. Qt-free.
#pragma once

#include <string>

namespace pel {

// A quoted JSON string. Valid UTF-8 passes through; any other byte becomes
// U+FFFD, so the output is always well-formed whatever the inputs hold.
std::string JsonString(const std::string& text);

} // namespace pel
