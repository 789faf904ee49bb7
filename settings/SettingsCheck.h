// Whether bytes from elsewhere (a file the user imports) are a settings file
// the program can use, before they replace the ones in use. Qt-free.
#pragma once

#include <string>
#include <string_view>

namespace pel {

// The reason the bytes cannot serve as the settings, or "": empty, not text
// (a picture, any binary), text in UTF-8 (its names would read as other
// characters: the file is CP932), or no sheet size at all.
std::string SettingsFileFault(std::string_view bytes);

// The message that refuses a file by its name: "'x.ini' は設定ファイルとして
// 使えません: ファイルが空です", or "" when the file is usable.
std::string SettingsFileRefusal(const std::string& name, std::string_view bytes);

} // namespace pel
