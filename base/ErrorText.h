// How an error's text is shown: the standard error box adds a full stop
// when the text's last character sorts after it (every Japanese character
// does); the tool and the page print it after "エラー: ". Qt-free, so the
// windows, the tool and the page share it.
#pragma once

#include <string>

namespace pel {

inline std::string StandardErrorText(const std::string& text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        return text + ".";
    return text;
}

inline std::string ErrorLine(const std::string& text)
{
    return "エラー: " + StandardErrorText(text);
}

} // namespace pel
