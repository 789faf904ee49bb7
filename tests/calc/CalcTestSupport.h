// Shared fixtures of the calculation tests: a temporary folder with a real
// settings file, the worked-example settings, and a selection that records
// what the details window would show.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/grid/LayoutTable.h"
#include "calc/grid/Recommend.h"
#include "calc/grid/Selection.h"
#include "settings/SettingsFile.h"

namespace pel::test {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelcalc-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

using KeyValues = std::vector<std::pair<std::string, std::string>>; // "Section/Key", value

// Writes the keys through the real settings access, as the options dialog does.
inline void WriteSettings(const std::string& path, const KeyValues& values)
{
    TSettingsFile settings(path);
    for (const auto& [name, value] : values) {
        const auto slash = name.find('/');
        settings.WriteText(name.substr(0, slash), name.substr(slash + 1), value);
    }
}

inline void WriteEmptyFile(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}

// The sheet sizes the options dialog proposes, gripper 12 + 5 on the long
// edge, trim marks 3 and a ceiling of 3000 passes.
inline KeyValues WorkedExampleSettings()
{
    KeyValues kv;
    const char* shortSides[4] = {"788", "765", "636", "625"};
    const char* longSides[4] = {"1091", "1085", "939", "880"};
    for (int n = 1; n <= 4; ++n) {
        const std::string key = std::to_string(n);
        kv.push_back({"Ssize/" + key, shortSides[n - 1]});
        kv.push_back({"Lsize/" + key, longSides[n - 1]});
        kv.push_back({"KuwaeF/" + key, "12"});
        kv.push_back({"KuwaeB/" + key, "5"});
        kv.push_back({"KuwaeHen/" + key, "1"});
    }
    kv.push_back({"Other/tonbo", "3"});
    kv.push_back({"Other/tooshi", "3000"});
    return kv;
}

// What the details window's selection writes, with its start-up captions.
class RecordingSelection : public IBlockSelection {
public:
    RecordingSelection(const TLayoutTable& table, std::string quantity)
        : table_(table), quantity_(std::move(quantity))
    {
    }
    void SelectRecommended(int block) override
    {
        static const char* const captions[4] = {"4/6 判", "B 判", "菊 判", "A 判"};
        pressed = block;
        ++calls;
        SelectBlockResult(table_, block, SheetNameOfCaption(captions[SeriesOf(block) - 1]), quantity_,
                          result);
    }
    void NoBlockTakesAPiece() override
    {
        pressed = 0;
        ++calls;
        noBlock = true;
    }

    int pressed = -1; // -1: never touched
    int calls = 0;
    bool noBlock = false;
    TJobResult result;

private:
    const TLayoutTable& table_;
    std::string quantity_;
};

} // namespace pel::test
