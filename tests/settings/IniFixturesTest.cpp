// Replays the recorded scenarios through TSettingsFile: every write, every
// snapshot and the final file must match the recorded bytes, and every read
// the recorded result, except where a case states our own expectation.
#include "TestFiles.h"
#include "settings/Cp932.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace pel {
namespace {

using test::FixturePath;
using test::ReadFileBytes;

// Turns the script's escapes into bytes: \xHH gives that byte, \r, \n and \t their control
// characters, and any other escaped character stands for itself; a backslash at the very end is
// kept.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'x') {
            // The two characters after x are parsed as hex and then skipped by the i += 2 below.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

// Splits a script line on tabs; getline yields no field after a final tab, so an empty last field
// is appended.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.push_back("");
    return fields;
}

// Script line number -> what the recorded call returned, as text.
std::map<int, std::string> RecordedResults(const std::string& readsPath)
{
    // Each reads.txt line starts with its script line number, which atoi reads.
    std::map<int, std::string> results;
    std::istringstream in(ReadFileBytes(readsPath));
    std::string line;
    while (std::getline(in, line)) {
        const int number = std::atoi(line.c_str());
        const auto value = line.find(" value=\"");
        const auto end = line.rfind("\" strlen=");
        const auto integer = line.find(" -> ");
        // A text result lies between ` value="` (8 characters) and the last `" strlen=`; a line
        // with " I " instead takes the integer after " -> ", written back as decimal text.
        if (value != std::string::npos && end != std::string::npos)
            results[number] = line.substr(value + 8, end - value - 8);
        else if (line.find(" I ") != std::string::npos && integer != std::string::npos)
            results[number] = std::to_string(std::atoi(line.c_str() + integer + 4));
    }
    return results;
}

// folder is the fixture folder under ini/; the two optional fields replace the recorded final file
// or single reads.
struct Scenario {
    const char* folder;
    std::optional<std::string> finalBytes; // our own expectation instead of result.ini
    std::map<int, std::string> reads;      // our own expectation per script line
};

std::ostream& operator<<(std::ostream& os, const Scenario& s)
{
    return os << s.folder;
}

// UTF-8 text of 菊 repeated times times.
std::string Kiku(int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += "菊";
    return s;
}

const Scenario kScenarios[] = {
    {"a_new_file", std::nullopt, {}},
    {"b_youshi_japanese", std::nullopt, {}},
    {"c_hand_edited_reads",
     std::nullopt,
     {
         {9, "<default>"}, // ";comment=..." is a comment line for us
         {36, Kiku(1023)}, // the cut inside a double-byte character drops its lead byte
     }},
    // Lines the write does not touch keep their own line breaks.
    {"f_lf_cr_endings", std::string("[A]\nk1=1\n\n[B]\rk3=3\rk4=4\r\nk5=5\r\n"), {}},
    {"z_zero_byte_file", std::nullopt, {}},
};

// Runs ReplayMatchesRecording once per entry of kScenarios.
class IniFixtures : public testing::TestWithParam<Scenario> {};

TEST_P(IniFixtures, ReplayMatchesRecording)
{
    const Scenario& sc = GetParam();
    const std::string folder = FixturePath(std::string("ini/") + sc.folder) + "/";
    test::TempDir dir;
    const std::string ini = dir.File("Pelminar.ini");
    // The start file comes from input.ini, or else from the result.ini of the scenario named in
    // start_from, with trailing line breaks trimmed; with neither, the file does not exist yet.
    if (std::filesystem::exists(folder + "input.ini")) {
        test::WriteFileBytes(ini, ReadFileBytes(folder + "input.ini"));
    } else if (std::filesystem::exists(folder + "start_from")) {
        std::string from = ReadFileBytes(folder + "start_from");
        while (!from.empty() && (from.back() == '\n' || from.back() == '\r'))
            from.pop_back();
        test::WriteFileBytes(ini, ReadFileBytes(FixturePath("ini/" + from + "/result.ini")));
    }

    const auto recorded = RecordedResults(folder + "reads.txt");
    std::istringstream script(ReadFileBytes(folder + "script.tsv"));
    std::string line;
    int number = 0;
    int checkedReads = 0;
    // One writer serves the whole script, while each read opens its own TSettingsFile on the path.
    TSettingsFile writer(ini);
    while (std::getline(script, line)) {
        ++number;
        const auto f = SplitTabs(line);
        // Blank lines and lines starting with # are skipped, though still counted in number.
        if (f.empty() || f[0].empty() || f[0][0] == '#')
            continue;
        SCOPED_TRACE("script line " + std::to_string(number) + ": " + line);
        if (f[0] == "W") {
            // The recorded value is CP932 bytes and passes through Cp932ToUtf8 before WriteText.
            writer.WriteText(Unescape(f[1]), Unescape(f[2]), Cp932ToUtf8(Unescape(f[3])));
        } else if (f[0] == "P") {
            // P compares the file on disk with the snapshot file named in the second field.
            EXPECT_EQ(ReadFileBytes(ini), ReadFileBytes(folder + f[1]));
        } else if ((f[0] == "R" && (f[4] == "256" || f[4] == "2048") && f[1] != "@NULL" && f[2] != "@NULL") ||
                   f[0] == "I") {
            const auto ours = sc.reads.find(number);
            const std::string expected = ours != sc.reads.end() ? ours->second : recorded.at(number);
            TSettingsFile reader(ini);
            if (f[0] == "R")
                EXPECT_EQ(reader.ReadText(Unescape(f[1]), Unescape(f[2]), Unescape(f[3])), expected);
            else
                EXPECT_EQ(std::to_string(reader.ReadNumber(f[1], f[2], std::stoi(f[3]))), expected);
            ++checkedReads;
        }
    }
    // Fails when the script had no read that could be checked.
    EXPECT_GT(checkedReads, 0);
    const std::string finalBytes = sc.finalBytes ? *sc.finalBytes : ReadFileBytes(folder + "result.ini");
    EXPECT_EQ(ReadFileBytes(ini), finalBytes);
}

// Each instance is named after its fixture folder.
INSTANTIATE_TEST_SUITE_P(Recorded, IniFixtures, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.folder);
                         });

} // namespace
} // namespace pel
