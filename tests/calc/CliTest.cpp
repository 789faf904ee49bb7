// Runs the real pelminar-calc and checks its output and exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CalcProcess.h"
#include "settings/OptionSettings.h"

namespace pel {
namespace {

using CliRun = test::CalcRun;

// Reads a whole file as bytes; the SVG tests use it to compare what the program wrote.
std::string ReadAll(const std::string& path)
{
    return test::ReadFileBytes(path);
}

// Runs the program with an empty standard input. Unlike Cli::Run it adds no --settings option, so
// the usage and settings tests call it directly.
CliRun RunCli(const test::TempDir& dir, std::vector<std::string> args)
{
    return test::RunCalcProcess(dir, std::move(args));
}

// Each test gets its own temporary folder whose settings file holds the worked-example sheet
// sizes; tests needing other keys write them on top before running.
class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini_ = dir_.File("Pelminar.ini");
        test::WriteEmptyFile(ini_);
        test::WriteSettings(ini_, test::WorkedExampleSettings());
    }
    // Prepends --settings with the fixture's file, so every run reads that file wherever the
    // options appear.
    CliRun Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--settings", ini_});
        return RunCli(dir_, args);
    }
    test::TempDir dir_;
    std::string ini_;
};

TEST_F(Cli, JsonOfASelection)
{
    // Youshi/2 stores a name for series 2's sheet, and the result for block 6, a series 2 block,
    // must carry that stored name.
    test::WriteSettings(ini_, {{"Youshi/2", "B列本判"}});
    const CliRun run = Run({"--json", "100", "148", "30000"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("result": {"block": 6, "sheet": "B列本判", "cut": "半切", "numberUp": "25", )"
                           R"("passes": "1200"})"),
              std::string::npos)
        << run.out;
    // Cell values are strings in the JSON, and the order's printedSheets is 30000 pieces over
    // CountB 50 = 600.
    EXPECT_NE(
        run.out.find(R"({"block": 1, "Usable1": "1085", "Usable2": "765", "PieceWidth": "100", )"
                     R"("FitW1": "10", "FitW2": "7", "CountA": "49", "PieceHeight": "148", "FitH1": "7", )"
                     R"("FitH2": "5", "CountB": "50", "order": {"printedSheets": 600, )"),
        std::string::npos)
        << run.out;
    // A successful selection's JSON holds none of the message, error or faults keys.
    EXPECT_EQ(run.out.find("\"message\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"error\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"faults\""), std::string::npos);
}

TEST_F(Cli, JsonWhenNoSizeTakesAPiece)
{
    // Only series 3 is searched and a 2000 × 2000 piece fits none of its cuts: exit 1, a null
    // block and empty result strings.
    const CliRun run = Run({"--json", "--series", "3", "2000", "2000", "10"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(
        run.out.find(R"("result": {"block": null, "sheet": "", "cut": "", "numberUp": "", "passes": ""})"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"("message": "1丁も取れるサイズがありません!!")"), std::string::npos) << run.out;
    // Block 1, outside the chosen series, reads "-", while block 9 of series 3 is still computed.
    EXPECT_NE(run.out.find(R"({"block": 1, "Usable1": "-", )"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"({"block": 9, "Usable1": "933", )"), std::string::npos) << run.out;
}

TEST_F(Cli, JsonOfInputFaultsHoldsOnlyTheFaults)
{
    // Empty series, zero width, empty height and quantity 5 give three faults at once; exit 2 and
    // the JSON holds only version and faults.
    const CliRun run = Run({"--json", "--series", "", "0", "", "5"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "{\n  \"version\": 1,\n  \"faults\": [\"・仕上げサイズが未入力です\", "
                       "\"・仕上げサイズか印刷枚数に0[ゼロ]があります\", \"・判が未選択です\"]\n}\n");
}

TEST_F(Cli, JsonOfAnErrorKeepsTheTableAsFarAsItGot)
{
    // "00" passes the digits check but is a zero width, and with trim one the calculation stops on
    // a division by zero. The run exits 3 with the cells filled as far as they got, "-" after that
    // point, and a null block.
    const CliRun run = Run({"--json", "--trim", "one", "00", "297", "3000"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find(R"("error": "ゼロによる除算")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("Usable1": "1085", "Usable2": "765", "PieceWidth": "0", "FitW1": "-")"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"("result": {"block": null, )"), std::string::npos);
}

TEST_F(Cli, ErrorTextsStayValidJson)
{
    // An argument that is not UTF-8 is quoted in the refusal.
    const CliRun run = Run({"--json", "1\xff\"\\", "297", "3000"});
    // Byte 0xFF is not UTF-8, so the refusal carries U+FFFD (EF BF BD) in its place and escapes
    // the quote and backslash, keeping the output parseable JSON.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("\"error\": \"幅: '1\xef\xbf\xbd\\\"\\\\' 整数のみ入力できます\""),
              std::string::npos)
        << run.out;
}

TEST_F(Cli, TextOutputShowsTheTableAndTheResultLine)
{
    // 3001 passes is over the worked-example ceiling of 3000, so the selection lands on series 3's
    // half cut at 4-up: 3001 / 4 rounded up is 751 passes.
    const CliRun run = Run({"210", "297", "3001"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Detalils"), std::string::npos);
    EXPECT_NE(run.out.find("[半切]"), std::string::npos);
    EXPECT_NE(run.out.find("⇒"), std::string::npos);
    EXPECT_NE(run.out.find("推奨丁付: 菊判 半切 4丁 751通し"), std::string::npos) << run.out;
    // A successful text run writes nothing to standard error.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(Cli, ASelectionThatFailsPartWayPrintsTheErrorOnly)
{
    // No full cut is a target: every test fails, series 4's empty full block
    // is pressed and its number-up cannot be read.
    test::WriteSettings(ini_, {{"Check2/1", "0"}, {"Check2/5", "0"}, {"Check2/9", "0"}, {"Check2/13", "0"}});
    // Exit 3 and no recommendation line, yet the full-cut button is shown pressed; standard error
    // holds the single error line.
    const CliRun run = Run({"210", "297", "30000"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out.find("推奨丁付"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[全判]"), std::string::npos) << run.out; // the button is down all the same
    EXPECT_EQ(run.err, "エラー: '-' は整数ではありません.\n");

    // Block 13 is series 4's full cut, and its number-up and passes stay empty because reading
    // them failed.
    const CliRun json = Run({"--json", "210", "297", "30000"});
    EXPECT_EQ(json.status, 3);
    EXPECT_NE(json.out.find(R"("result": {"block": 13, "sheet": "A", "cut": "全判", "numberUp": "", )"
                            R"("passes": ""})"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(R"("error": "'-' は整数ではありません")"), std::string::npos) << json.out;
}

// The passes ceiling and the trim-mark width away from their defaults (3000,
// 3), worked by hand from the usable-area, number-up and recommendation rules.
TEST_F(Cli, CeilingAndTrimMarkWidthTakeTheStoredValues)
{
    struct Case {
        const char* name;
        test::KeyValues settings;
        const char* quantity;
        const char* line;
    };
    const Case cases[] = {
        // Ceiling 2000: eighth (3000 passes) and quarter (3000) of series 3
        // fail, its half (4-up, 750) passes. At 3000 the eighth would do.
        {"tooshi 2000", {{"Other/tooshi", "2000"}}, "3000", "推奨丁付: 菊判 半切 4丁 750通し"},
        // No trim strips and no gap: series 3's quarter (469 x 301) takes
        // 2-up, so 3001 passes it at 1501 where trim 3 needed the half cut.
        {"tonbo 0", {{"Other/tonbo", "0"}}, "3001", "推奨丁付: 菊判 四才 2丁 1501通し"},
        // Strips of 5 and gap 5: series 3's eighth (308 x 207) no longer
        // takes a piece, so series 2 (coverage 60 over 58) wins the eighth.
        {"tonbo 5", {{"Other/tonbo", "5"}}, "3000", "推奨丁付: B判 八才 1丁 3000通し"},
    };
    // WorkedExampleSettings includes both Other/tooshi and Other/tonbo, so rewriting it before
    // each case undoes the key the previous case changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteSettings(ini_, test::WorkedExampleSettings());
        test::WriteSettings(ini_, c.settings);
        const CliRun run = Run({"210", "297", c.quantity});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
    // Trim 0 leaves series 1's full sheet whole but for the gripper.
    test::WriteSettings(ini_, {{"Other/tonbo", "0"}});
    // Series 1's sheet is 1091 × 788; with trim 0 only the gripper 12 + 5 comes off the 788 side,
    // 788 − 17 = 771, and 1091 stays whole.
    const CliRun json = Run({"--json", "210", "297", "3001"});
    EXPECT_NE(json.out.find(R"({"block": 1, "Usable1": "1091", "Usable2": "771", )"), std::string::npos)
        << json.out;
}

TEST(CliUsage, HelpSaysWhichSheetNameIsPrinted)
{
    test::TempDir dir;
    // --help needs no settings file and exits 0.
    const CliRun run = RunCli(dir, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("(Youshi)"), std::string::npos) << run.out;
}

TEST(CliSettings, ANamedSettingsFileMustExist)
{
    test::TempDir dir;
    const std::string ini = dir.File("absent.ini");
    // An absent file and the folder path itself both count as an unusable settings file: exit 4,
    // empty standard output, the path quoted on standard error.
    for (const std::string& path : {ini, dir.File("")}) {
        const CliRun run = RunCli(dir, {"--settings", path, "--json", "210", "297", "3000"});
        EXPECT_EQ(run.status, 4) << path;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find("設定ファイル '" + path + "'"), std::string::npos) << run.err;
    }
    // Naming a missing settings file must not create it, in a single run or in batch mode.
    EXPECT_FALSE(std::filesystem::exists(ini));
    const CliRun batch = RunCli(dir, {"--settings", ini, "--batch", "-"});
    EXPECT_EQ(batch.status, 4);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

// A program folder without a settings file (the window never ran) and an
// empty home: the calculator answers with what the first start would store,
// exactly as a run over that file, and creates nothing anywhere.
TEST(CliSettings, NoSettingsFileAnswersWithTheFirstStartDefaults)
{
    // The executable is copied into its own folder, which is then made read-only. HOME points at
    // an empty folder with XDG_CONFIG_HOME unset, so the checks below see any file created in
    // either place.
    test::TempDir dir;
    const std::string bin = dir.File("bin"), home = dir.File("home");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(home);
    const std::string exe = bin + "/pelminar-calc";
    std::filesystem::copy_file(PEL_CALC_EXE, exe);
    std::filesystem::permissions(bin,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    // posix_spawn is given this process's environ, so the child sees the HOME and XDG_CONFIG_HOME
    // changed here.
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const CliRun text = test::RunCalcProcess(dir, {"210", "297", "3000"}, "", exe);
    const CliRun json =
        test::RunCalcProcess(dir, {"--json", "--grain", "width", "91", "55", "20000"}, "", exe);
    // Restored right after the two runs, before any check; bin is made writable again so TempDir
    // can remove it.
    setenv("HOME", oldHome.c_str(), 1);
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    std::filesystem::permissions(bin, std::filesystem::perms::owner_all);

    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("推奨丁付: A判 八才 1丁 3000通し\n"), std::string::npos) << text.out;
    EXPECT_TRUE(std::filesystem::is_empty(home));
    // The copied executable must be the only entry left in bin.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bin), {}), 1);

    const std::string firstStart = dir.File("first.ini");
    // PrepareSettingsFile writes what a first start stores; runs over that file must print exactly
    // what the runs without any file printed.
    PrepareSettingsFile(firstStart);
    EXPECT_EQ(RunCli(dir, {"--settings", firstStart, "210", "297", "3000"}).out, text.out);
    EXPECT_EQ(RunCli(dir, {"--settings", firstStart, "--json", "--grain", "width", "91", "55", "20000"}).out,
              json.out);
}

// Only digits 0-9, as the window's key filter lets into the fields: no
// sign, blank, exponent or full-width digit becomes a negative or odd job.
TEST_F(Cli, SizesAndQuantityAreDigitsOnly)
{
    // Each refused text is tried in each of the three positions in turn; "--" keeps texts that
    // begin with a dash from being read as options.
    const char* const refused[] = {"-5", "+210", " 210", "210 ", "1e2", "２１Ｏ", "0x10", "2,10", "21.0"};
    const char* const fields[] = {"幅", "高さ", "印刷枚数"};
    for (const char* text : refused) {
        for (int field = 0; field < 3; ++field) {
            std::vector<std::string> job = {"210", "297", "3000"};
            job[field] = text;
            std::vector<std::string> args = {"--"};
            args.insert(args.end(), job.begin(), job.end());
            const CliRun run = Run(args);
            const std::string name = std::string(fields[field]) + " '" + text + "'";
            EXPECT_EQ(run.status, 2) << name;
            // A refusal writes nothing to standard output and names both the field and the text on
            // standard error.
            EXPECT_TRUE(run.out.empty()) << name << ": " << run.out;
            EXPECT_NE(run.err.find(std::string(fields[field]) + ": '" + text + "'"), std::string::npos)
                << name << ": " << run.err;
        }
    }
    // With --json the refusal goes to standard output as a JSON object with only version and
    // error.
    const CliRun json = Run({"--json", "--", "-5", "100", "100"});
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.out, "{\n  \"version\": 1,\n  \"error\": \"幅: '-5' 整数のみ入力できます\"\n}\n");
    EXPECT_EQ(Run({"0210", "297", "3000"}).status, 0); // leading zeros are digits too
    // An input method's full-width digits are the digits they show.
    const CliRun wide = Run({"--json", "２１０", "２９７", "３０００"});
    // Full-width digits must give output identical byte for byte to the ASCII run.
    EXPECT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.out, Run({"--json", "210", "297", "3000"}).out);
    // A number beyond the calculation's range is refused as too large.
    const CliRun large = Run({"210", "297", "9999999999"});
    // 9999999999 exceeds 2147483647, the largest 32-bit signed int, and is refused with exit 2,
    // naming that maximum.
    EXPECT_EQ(large.status, 2);
    EXPECT_NE(large.err.find("印刷枚数: '9999999999' は大きすぎます (最大 2147483647)"), std::string::npos)
        << large.err;
}

// Grain that empties a larger cut of the tested series used to end in a
// division by zero past the ceiling.
TEST_F(Cli, GrainAnswersPastTheCeiling)
{
    test::WriteSettings(ini_, {{"Kamime/1", "T"}, {"Kamime/2", "T"}, {"Kamime/3", "T"}, {"Kamime/4", "T"}});
    // Kamime is set to T for all four series, and the run at 3001 passes goes past the ceiling of
    // 3000. It must end with a recommendation and without the division-by-zero message.
    const CliRun run = Run({"--grain", "width", "210", "297", "3001"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("推奨丁付: "), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("ゼロによる除算"), std::string::npos) << run.err;
}

TEST(CliUsage, BadUsageExits64WithTheUsageOnStderr)
{
    test::TempDir dir;
    // Each case is bad usage: too few or too many numbers, a bad trim or series value, an unknown
    // option, a --settings without its path, a value on a flag, a block outside 1 to 16, an empty
    // SVG path, and SVG to standard output together with --json.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"210", "297"},
        {"210", "297", "3000", "4"},
        {"--trim", "three", "210", "297", "3000"},
        {"--series", "1,5", "210", "297", "3000"},
        {"--series", "1,", "210", "297", "3000"},
        {"--bogus", "210", "297", "3000"},
        {"210", "297", "3000", "--settings"},
        {"--json=yes", "210", "297", "3000"},
        {"--block", "0", "210", "297", "3000"},
        {"--block", "17", "210", "297", "3000"},
        {"--block=x", "210", "297", "3000"},
        {"--svg", "", "210", "297", "3000"},
        {"--svg", "-", "--json", "210", "297", "3000"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunCli(dir, args);
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_EQ(run.status, 64) << shown;
        // Usage goes to standard error and standard output stays empty, so nothing meant for a
        // reader of the output is mixed with it.
        EXPECT_NE(run.err.find("usage: pelminar-calc"), std::string::npos) << shown;
        EXPECT_TRUE(run.out.empty()) << shown;
    }
}

TEST(CliUsage, VersionNamesTheSettingsFileInUse)
{
    test::TempDir dir;
    // The named settings file does not exist; --version still exits 0 and names it on its own line
    // after the program name.
    const CliRun run = RunCli(dir, {"--settings", dir.File("x.ini"), "--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("pelminar-calc ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nsettings: " + dir.File("x.ini") + "\n"), std::string::npos) << run.out;
}

TEST(CliUsage, OptionsMayFollowTheNumbersAndDashDashEndsThem)
{
    test::TempDir dir;
    const std::string ini = dir.File("Pelminar.ini");
    test::WriteEmptyFile(ini);
    test::WriteSettings(ini, test::WorkedExampleSettings());
    // Options between and after the numbers, including --settings=path, are still taken as
    // options; trim none at 3001 passes selects block 10.
    const CliRun run = RunCli(dir, {"210", "297", "--settings=" + ini, "3001", "--json", "--trim", "none"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("block": 10, )"), std::string::npos) << run.out;

    // After "--" the text -3 is a width, not an option, and is refused as not digits with exit 2.
    const CliRun negative = RunCli(dir, {"--settings", ini, "--json", "--", "-3", "297", "3000"});
    EXPECT_EQ(negative.status, 2);
    EXPECT_NE(negative.out.find(R"("error": "幅: '-3' 整数のみ入力できます")"), std::string::npos)
        << negative.out;
}

TEST_F(Cli, GrainOptionLeavesOutTheOrientationAcrossTheGrain)
{
    test::WriteSettings(ini_, {{"Kamime/1", "T"}, {"Kamime/2", "T"}, {"Kamime/3", "T"}, {"Kamime/4", "T"}});
    // With grain none block 12 is selected; --grain=height moves the selection to block 15, series
    // 4's quarter, and block 1's row still reports its usable width.
    const CliRun plain = Run({"--json", "--grain", "none", "210", "297", "3000"});
    EXPECT_NE(plain.out.find(R"("result": {"block": 12, )"), std::string::npos) << plain.out;
    const CliRun grain = Run({"--json", "--grain=height", "210", "297", "3000"});
    EXPECT_EQ(grain.status, 0) << grain.err;
    EXPECT_NE(grain.out.find(R"("result": {"block": 15, "sheet": "A", "cut": "四才", )"), std::string::npos)
        << grain.out;
    EXPECT_NE(grain.out.find(R"({"block": 1, "Usable1": "1085")"), std::string::npos);
    EXPECT_NE(grain.out.find(R"("CountA": "9", )"), std::string::npos);

    // An unknown grain value is bad usage, exit 64, quoting the option and the value.
    const CliRun bad = Run({"--grain", "vertical", "210", "297", "3000"});
    EXPECT_EQ(bad.status, 64);
    EXPECT_NE(bad.err.find("--grain: 'vertical'"), std::string::npos) << bad.err;
}

TEST_F(Cli, OrderOfEveryBlockWithPiecesAndTheCheapest)
{
    // Every series gets 200 in Mitsumori/tanka and 80 in Mitsumori/renryo, except series 2 with
    // 70, so the cheapest order can fall to series 2.
    for (int n = 1; n <= 4; ++n) {
        const std::string key = std::to_string(n);
        test::WriteSettings(
            ini_, {{"Mitsumori/renryo" + key, n == 2 ? "70" : "80"}, {"Mitsumori/tanka" + key, "200"}});
    }
    // Series 1's full cut takes 10-up, so 3000 / 10 = 300 sheets, 0.300 reams × 80 = 24.0 kg and ×
    // 200 = 4800 yen. Series 2's full cut at the same 300 sheets weighs 0.300 × 70 = 21 kg, making
    // block 5 the cheapest.
    const CliRun run = Run({"--json", "210", "297", "3000"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 4/6 full, 10-up: 300 sheets of 80 kg per 1000 at 200 yen/kg.
    EXPECT_NE(
        run.out.find(
            R"("CountB": "10", "order": {"printedSheets": 300, "fullSheets": 300, "reams": "0.300", "kg": "24.0", "yen": 4800}})"),
        std::string::npos)
        << run.out;
    // A eighth takes no piece: no order.
    EXPECT_NE(
        run.out.find(
            R"({"block": 16, "Usable1": "306", "Usable2": "197", "PieceWidth": "210", "FitW1": "1", "FitW2": "0", "CountA": "0", "PieceHeight": "297", "FitH1": "1", "FitH2": "0", "CountB": "0"})"),
        std::string::npos)
        << run.out;
    // B full at 70 kg is the cheapest: 21 kg, 4200 yen.
    EXPECT_NE(run.out.find(R"("cheapest": 5)"), std::string::npos) << run.out;

    const CliRun text = Run({"210", "297", "3000"});
    // The eighth cut of series 3 takes 1-up at 3000 passes, and eight eighths come from one full
    // sheet. That gives 3000 / 8 = 375 full sheets, 0.375 reams × 80 = 30.0 kg, and × 200 = 6000
    // yen, printed with a thousands separator.
    EXPECT_NE(text.out.find("推奨丁付: 菊判 八才 1丁 3000通し\n全紙 375枚 (0.375連) 30.0kg ¥6,000\n"),
              std::string::npos)
        << text.out;

    // A ticked series without a price: orders without cost, no cheapest.
    test::WriteSettings(ini_, {{"Mitsumori/tanka3", ""}, {"Mitsumori/yobi", "10"}});
    // Mitsumori/yobi 10 adds 10 printed sheets, so 3010 / 8 = 376.25 rounds up to 377 full sheets
    // and 0.377 × 80 = 30.16 shows as 30.2. The emptied tanka3 leaves out yen, and with it the
    // cheapest key.
    const CliRun unpriced = Run({"--json", "210", "297", "3000"});
    EXPECT_NE(
        unpriced.out.find(R"({"printedSheets": 3010, "fullSheets": 377, "reams": "0.377", "kg": "30.2"})"),
        std::string::npos)
        << unpriced.out;
    EXPECT_EQ(unpriced.out.find("cheapest"), std::string::npos);
}

TEST_F(Cli, JsonLayoutOfTheSelectedBlockOrOfBlockN)
{
    // 3001 passes of the eighth cut exceed the ceiling: 菊 half (block 10) is selected.
    const CliRun selected = Run({"--json", "210", "297", "3001"});
    EXPECT_EQ(selected.status, 0) << selected.err;
    // The layout is the JSON's last object, so the tail comparison covers its whole text and the
    // closing braces. Pieces are turned to 297 × 210 in a 2 × 2 grid at a pitch of 300 and 213,
    // each piece plus 3. pieceArea is 4 × 297 × 210 = 249480 over the cut's 636 × 469 = 298284,
    // which is 83.6 percent.
    const std::string expected = R"(  "layout": {
    "block": 10,
    "cut": {"width": 636, "height": 469},
    "usable": {"width": 630, "height": 446},
    "orientation": "A",
    "columns": 2,
    "rows": 2,
    "pieceArea": "83.6",
    "pieces": [
      {"x": 0, "y": 0, "width": 297, "height": 210},
      {"x": 300, "y": 0, "width": 297, "height": 210},
      {"x": 0, "y": 213, "width": 297, "height": 210},
      {"x": 300, "y": 213, "width": 297, "height": 210}
    ]
  }
}
)";
    // Guards the substr below against an output shorter than the expected tail.
    ASSERT_GE(selected.out.size(), expected.size());
    EXPECT_EQ(selected.out.substr(selected.out.size() - expected.size()), expected);

    // --block 16 asks for another block than the selection; that block takes no piece, so it has
    // zero rows, an empty list and "-" for the area.
    const CliRun other = Run({"--json", "--block", "16", "210", "297", "3001"});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_NE(other.out.find(R"("orientation": "B",
    "columns": 1,
    "rows": 0,
    "pieceArea": "-",
    "pieces": [])"),
              std::string::npos)
        << other.out;

    // No selection and no --block: no layout object, and nothing to draw.
    const CliRun none = Run({"--json", "2000", "2000", "10"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out.find("\"layout\""), std::string::npos);
}

TEST_F(Cli, SvgToAFileOrToStandardOutput)
{
    // The file name has a blank; it reaches the program as one argument because the runner passes
    // argv directly.
    const std::string svg = dir_.File("block 1.svg");
    const CliRun toFile = Run({"--svg", svg, "--block", "1", "210", "297", "3000"});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    const std::string written = ReadAll(svg);
    // The cut at true scale in its own frame, the texts of the window's
    // picture around it: the sizes, the figures and the paper order last.
    EXPECT_NE(written.find(R"(<rect class="cut" x="0" y="0" width="1091" height="788")"), std::string::npos);
    // 1155 is the 1091 cut plus 32 on each side. The mm width equals the viewBox width, so one
    // user unit is one millimetre.
    EXPECT_NE(written.find(R"(width="1155mm" height=")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"( viewBox="-32 -56 1155 )"), std::string::npos) << written;
    for (const char* text : {">1091 mm</text>", ">788 mm</text>", ">有効 1085 mm</text>",
                             ">有効 765 mm</text>", ">4/6判 全判</text>", ">断裁 1091 × 788 mm</text>"})
        EXPECT_NE(written.find(text), std::string::npos) << text;
    // The selected block's picture ends with the order line the text output gives.
    const CliRun text = Run({"210", "297", "3000"});
    // The text output ends with a newline, so searching back from size − 2 finds the start of its
    // last line, the order line.
    const std::string orderLine = text.out.substr(text.out.rfind('\n', text.out.size() - 2) + 1);
    ASSERT_NE(orderLine.find("全紙"), std::string::npos) << text.out;
    const CliRun selected = Run({"--svg", "-", "210", "297", "3000"});
    // The order line without its newline must be the SVG's last text element, followed by the
    // closing group and svg tags.
    const std::string lastFigure =
        ">" + orderLine.substr(0, orderLine.size() - 1) + "</text>\n  </g>\n</svg>\n";
    EXPECT_EQ(selected.out.substr(selected.out.size() - std::min(selected.out.size(), lastFigure.size())),
              lastFigure)
        << selected.out;

    const CliRun toOut = Run({"--svg=-", "--block", "1", "210", "297", "3000"});
    EXPECT_EQ(toOut.status, 0) << toOut.err;
    // --svg=- writes to standard output the same bytes the file form wrote.
    EXPECT_EQ(toOut.out, written);

    // Nothing but the SVG and the files the fixture made is left in the folder.
    size_t files = 0;
    // The stdin, stdout and stderr files that RunCalcProcess leaves in the folder are not counted.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(svg).parent_path())) {
        const auto name = entry.path().filename();
        files += name != "stdin" && name != "stdout" && name != "stderr" ? 1 : 0;
    }
    EXPECT_EQ(files, 2u); // Pelminar.ini and the SVG
}

// A picture written over a link goes to the link's target, which keeps its
// mode; over a plain file the file keeps its mode.
TEST_F(Cli, SvgOverALinkWritesItsTargetAndKeepsTheMode)
{
    namespace fs = std::filesystem;
    const std::string target = dir_.File("target.svg");
    const std::string link = dir_.File("link.svg");
    {
        std::ofstream(target) << "old";
    }
    fs::permissions(target, fs::perms(0640));
    // The link holds a relative target, which read_symlink returns as written.
    fs::create_symlink("target.svg", link);

    const CliRun run = Run({"--svg", link, "--block", "1", "210", "297", "3000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "target.svg");
    EXPECT_NE(ReadAll(target).find("<svg"), std::string::npos);
    // Masking with perms::all compares only the permission bits, not the file type.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));

    // Writing straight to the target also keeps mode 0640 and leaves the link in place.
    const CliRun again = Run({"--svg", target, "--block", "2", "210", "297", "3000"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(Cli, SvgFailuresLeaveNoFile)
{
    const std::string svg = dir_.File("out.svg");
    // The cases are an unwritable folder (exit 3), no selection and no --block (exit 1, hinting at
    // --block N), and an input fault (exit 2). In each case neither out.svg nor the missing folder
    // may appear.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--svg", dir_.File("missing/out.svg"), "210", "297", "3000"}, 3, "に書き込めません"},
        {{"--svg", svg, "2000", "2000", "10"}, 1, "--block N"},
        {{"--svg", svg, "--series", "", "210", "297", "3000"}, 2, ""},
    };
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(svg)) << c.args[1];
        EXPECT_FALSE(std::filesystem::exists(dir_.File("missing"))) << c.args[1];
    }
}

} // namespace
} // namespace pel
