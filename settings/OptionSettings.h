// What the options dialog stores: its values, the ones its default buttons
// offer, and the order in which its Apply writes them. The first start
// stores the defaults through the same writers, so a new settings file
// holds what an Apply of the defaults would. Qt-free.
#pragma once

#include "settings/SettingsFile.h"

#include <array>
#include <cstdint>
#include <string>

namespace pel {

// Colour numbers of the skin's defaults (red in the lowest byte).
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kYellow = 0x00FFFF;

// The stored form of a colour number: "$00" and its 32-bit pattern in
// upper-case hexadecimal, at least six digits (so a system colour has eight).
std::string ColourNumberText(int32_t number);

// The sheet table: what the dialog shows for missing keys and what the
// page-1 default button sets.
struct TSheetDefault {
    const char* name;
    const char* shortSide;
    const char* longSide;
};
inline constexpr TSheetDefault kSheetDefaults[4] = {
    {"4/6", "788", "1091"}, {"B", "765", "1085"}, {"菊", "636", "939"}, {"A", "625", "880"}};

// The name of series 1..4 where the settings store none (Youshi).
inline const char* DefaultSeriesName(int series)
{
    return kSheetDefaults[series - 1].name;
}

// The dialog's values as Apply writes them: sizes, margins, trim width and
// passes ceiling as the fields' texts.
struct TOptionValues {
    struct Sheet {
        std::string name;
        std::string shortSide;
        std::string longSide;
    };
    struct Gripper {
        std::string front; // KuwaeF
        std::string tail;  // KuwaeB
        bool longSide = true;
    };
    std::array<Sheet, 4> sheets;     // series 1..4
    std::array<bool, 16> targets{};  // Check2 blocks 1..16
    std::array<Gripper, 4> grippers; // rows 1..4
    std::string trimWidth;           // tonbo
    std::string passesCeiling;       // tooshi
    std::string titlePath;
    std::string bodyPath;
    int32_t textColour = kBlue;
    int32_t backColour = kYellow;
};

// The values every page's default button puts into the dialog.
TOptionValues DefaultOptions();

// What the options dialog shows when it opens: each key's stored text, or
// the dialog's own default where it is missing (KuwaeF 12, KuwaeB 5, tonbo
// 3, tooshi 2000, the default buttons' sheets; a missing Check2 target
// counts as ticked, as the calculation treats it). tonbo and tooshi read as
// numbers, so a stored text that is none shows the default.
TOptionValues ReadOptionValues(TSettingsFile& ini);

// Apply's writes, in its order: first the sheet table (Youshi, Ssize,
// Lsize 1 to 4), then the rest (Check2 1 to 16, KuwaeF, KuwaeB, KuwaeHen
// 1 to 4, Other tonbo and tooshi, Form title, body, moji, mojiback). A
// failed write stops there; the keys before it stay written.
void WriteSheetOptions(TSettingsFile& ini, const TOptionValues& values);
void WriteOtherOptions(TSettingsFile& ini, const TOptionValues& values);
void WriteOptions(TSettingsFile& ini, const TOptionValues& values);

// The bytes a first start stores: the defaults written by Apply's writers
// into an empty file. Read where no settings file exists yet.
std::string DefaultSettingsText();

// The start-up's settings file: a missing one is created and given the
// defaults; an existing regular file, even an empty one, is left as it is.
// Raises EInOutError when the file cannot be created, or when something
// other than a file (a folder, say) holds its name; EIniFileError when the
// defaults cannot be written.
void PrepareSettingsFile(const std::string& path);

} // namespace pel
