#include "settings/SettingsCheck.h"

#include "settings/SettingsFile.h"

namespace pel {

namespace {

// Control bytes no INI text holds; CP932 uses none of them inside a
// character.
bool HasBinaryByte(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return true;
    return false;
}

// Well-formed UTF-8 with at least one character beyond ASCII. CP932 text
// with Japanese in it almost never is: its lead bytes 81-9F are UTF-8
// continuation bytes, and its trail bytes rarely follow a UTF-8 lead.
bool IsUtf8BeyondAscii(std::string_view bytes)
{
    bool beyond = false;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = bytes[i];
        const int more = c < 0x80             ? 0
                         : (c & 0xE0) == 0xC0 ? 1
                         : (c & 0xF0) == 0xE0 ? 2
                         : (c & 0xF8) == 0xF0 ? 3
                                              : -1;
        if (more < 0 || (more == 1 && c < 0xC2) || i + more >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        beyond = beyond || more > 0;
        i += 1 + more;
    }
    return beyond;
}

bool HasSheetSize(std::string_view bytes)
{
    TSettingsFile ini = TSettingsFile::InMemory(std::string(bytes));
    for (int n = 1; n <= 4; ++n) {
        const std::string key = std::to_string(n);
        if (ini.HasKey("Ssize", key) && ini.HasKey("Lsize", key) && ini.ReadNumber("Ssize", key, 0) > 0 &&
            ini.ReadNumber("Lsize", key, 0) > 0)
            return true;
    }
    return false;
}

} // namespace

std::string SettingsFileFault(std::string_view bytes)
{
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return "ファイルが空です";
    if (HasBinaryByte(bytes))
        return "テキストのファイルではありません";
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" || IsUtf8BeyondAscii(bytes))
        return "UTF-8 で保存されています (設定ファイルは Shift_JIS (CP932) で読み書きします)";
    if (!HasSheetSize(bytes))
        return "用紙サイズ ([Ssize] と [Lsize]) がありません";
    return "";
}

std::string SettingsFileRefusal(const std::string& name, std::string_view bytes)
{
    const std::string fault = SettingsFileFault(bytes);
    return fault.empty() ? "" : "'" + name + "' は設定ファイルとして使えません: " + fault;
}

} // namespace pel
