/*
 * Builds, reads and writes the options dialog's values over a TSettingsFile. DefaultOptions gives
 * the default buttons' values, and ReadOptionValues takes each field from its key or from a
 * per-key fallback, which for the margins and tooshi differs from DefaultOptions. WriteOptions
 * writes the sheet table and then the rest, in Apply's order. DefaultSettingsText runs those
 * writers on an in-memory file. PrepareSettingsFile runs them on a newly created empty file
 * between Gather and Flush, so the defaults reach the disk in one write.
 */
#include "settings/OptionSettings.h"

#include "base/Convert.h"
#include "base/Errors.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <sys/stat.h>

namespace pel {

std::string ColourNumberText(int32_t number)
{
    char text[16];
    // The unsigned cast makes a negative number print its 32-bit pattern, and %06 pads to six
    // digits: kBlue gives "$00FF0000", kYellow "$0000FFFF", and 0x80000005 gives "$0080000005",
    // which fits in the 16 bytes.
    std::snprintf(text, sizeof text, "$00%06" PRIX32, static_cast<uint32_t>(number));
    return text;
}

TOptionValues DefaultOptions()
{
    TOptionValues v;
    for (int n = 0; n < 4; ++n)
        v.sheets[n] = {kSheetDefaults[n].name, kSheetDefaults[n].shortSide, kSheetDefaults[n].longSide};
    // Every block but the full sheets of series 1 and 2.
    v.targets.fill(true);
    // Indexes 0 and 4 are Check2 keys 1 and 5, as WriteOtherOptions maps targets[k - 1] to key k.
    v.targets[0] = false;
    v.targets[4] = false;
    // Front margins of rows 1 to 4; every row gets tail "0" and the long side.
    const char* const front[4] = {"10", "10", "6", "4"};
    for (int n = 0; n < 4; ++n)
        v.grippers[n] = {front[n], "0", true};
    v.trimWidth = "3";
    v.passesCeiling = "3000";
    return v;
}

TOptionValues ReadOptionValues(TSettingsFile& ini)
{
    TOptionValues v;
    for (int n = 1; n <= 4; ++n) {
        const std::string key = std::to_string(n);
        const TSheetDefault& sheet = kSheetDefaults[n - 1];
        v.sheets[n - 1] = {ini.ReadText("Youshi", key, sheet.name),
                           ini.ReadText("Ssize", key, sheet.shortSide),
                           ini.ReadText("Lsize", key, sheet.longSide)};
        v.grippers[n - 1] = {ini.ReadText("KuwaeF", key, "12"), ini.ReadText("KuwaeB", key, "5"),
                             ini.ReadFlag("KuwaeHen", key, true)};
    }
    for (int k = 1; k <= 16; ++k) {
        const std::string key = std::to_string(k);
        // A present key is read as a number, so "0" or a text that is not a number leaves the
        // block unticked.
        v.targets[k - 1] = !ini.HasKey("Check2", key) || ini.ReadFlag("Check2", key, false);
    }
    // The key is read as "Tonbo" but written as "tonbo"; names match without regard to case. It is
    // read as a number and written back as text, so "03" shows as "3".
    v.trimWidth = IntToStr(ini.ReadNumber("Other", "Tonbo", 3));
    v.passesCeiling = IntToStr(ini.ReadNumber("Other", "tooshi", 2000));
    v.titlePath = ini.ReadText("Form", "title", "");
    v.bodyPath = ini.ReadText("Form", "Body", "");
    // ReadNumber accepts "$" hexadecimal, so the "$00FF0000" that ColourNumberText writes reads
    // back as 0xFF0000.
    v.textColour = ini.ReadNumber("Form", "moji", kBlue);
    v.backColour = ini.ReadNumber("Form", "mojiback", kYellow);
    return v;
}

void WriteSheetOptions(TSettingsFile& ini, const TOptionValues& values)
{
    for (int n = 1; n <= 4; ++n)
        ini.WriteText("Youshi", std::to_string(n), values.sheets[n - 1].name);
    for (int n = 1; n <= 4; ++n)
        ini.WriteText("Ssize", std::to_string(n), values.sheets[n - 1].shortSide);
    for (int n = 1; n <= 4; ++n)
        ini.WriteText("Lsize", std::to_string(n), values.sheets[n - 1].longSide);
}

void WriteOtherOptions(TSettingsFile& ini, const TOptionValues& values)
{
    for (int k = 1; k <= 16; ++k)
        ini.WriteFlag("Check2", std::to_string(k), values.targets[k - 1]);
    for (int n = 1; n <= 4; ++n)
        ini.WriteText("KuwaeF", std::to_string(n), values.grippers[n - 1].front);
    for (int n = 1; n <= 4; ++n)
        ini.WriteText("KuwaeB", std::to_string(n), values.grippers[n - 1].tail);
    for (int n = 1; n <= 4; ++n)
        ini.WriteFlag("KuwaeHen", std::to_string(n), values.grippers[n - 1].longSide);
    // An existing key keeps its spelling in the file; a missing key is added in the lower case
    // given here.
    ini.WriteText("Other", "tonbo", values.trimWidth);
    ini.WriteText("Other", "tooshi", values.passesCeiling);
    ini.WriteText("Form", "title", values.titlePath);
    ini.WriteText("Form", "body", values.bodyPath);
    ini.WriteText("Form", "moji", ColourNumberText(values.textColour));
    ini.WriteText("Form", "mojiback", ColourNumberText(values.backColour));
}

void WriteOptions(TSettingsFile& ini, const TOptionValues& values)
{
    WriteSheetOptions(ini, values);
    WriteOtherOptions(ini, values);
}

std::string DefaultSettingsText()
{
    TSettingsFile ini = TSettingsFile::InMemory();
    WriteOptions(ini, DefaultOptions());
    return ini.Bytes();
}

void PrepareSettingsFile(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        // A folder or a device by that name can never be the file: say so
        // now, as for a file that cannot be created.
        if (!S_ISREG(st.st_mode))
            throw EInOutError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // An existing regular file is kept as it is, even when it is empty.
        return;
    }
    // Created empty first (opened for writing, nothing written, closed),
    // then given what an Apply of the defaults stores, in one write.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw EInOutError(errno);
    if (std::fclose(f) != 0)
        throw EInOutError(errno);
    // Gather reads the empty file just created, the writes collect in memory, and Flush writes
    // once; if Flush throws, the empty file stays on disk.
    TSettingsFile ini(path);
    ini.Gather();
    WriteOptions(ini, DefaultOptions());
    ini.Flush();
}

} // namespace pel
