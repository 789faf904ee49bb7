// pelminar-calc --batch against the real program: the same results as one
// run per row, bad rows that do not stop the batch, and the CSV forms that
// spreadsheets write.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CalcProcess.h"

namespace pel {
namespace {

using test::CalcRun;

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs pelminar-calc with `input` on its standard input.
CalcRun RunCalc(const test::TempDir& dir, std::vector<std::string> args, const std::string& input = "")
{
    return test::RunCalcProcess(dir, std::move(args), input);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The pretty JSON of one run as the batch writes it: on one line.
std::string OneLine(const std::string& pretty)
{
    std::string line;
    for (size_t i = 0; i < pretty.size(); ++i) {
        if (pretty[i] != '\n')
            line += pretty[i];
        else
            while (i + 1 < pretty.size() && pretty[i + 1] == ' ')
                ++i;
    }
    return line;
}

std::vector<std::string> SplitCsv(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += '"', ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini_ = dir_.File("Pelminar.ini");
        test::WriteEmptyFile(ini_);
        test::WriteSettings(ini_, test::WorkedExampleSettings());
        test::WriteSettings(ini_, {{"Youshi/3", "菊判"},
                                   {"Check2/6", "0"},
                                   {"Other/tooshi", "2000"},
                                   {"Kamime/1", "T"},
                                   {"Kamime/3", "Y"}});
    }
    CalcRun Calc(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), {"--settings", ini_});
        return RunCalc(dir_, args, input);
    }
    test::TempDir dir_;
    std::string ini_;
};

struct Job {
    const char *width, *height, *quantity, *trim, *series, *grain;
};

// Selections on several series and cuts, a passes ceiling that moves the
// choice, no block, input faults and calculation errors.
// Selections on several series and cuts, a passes ceiling that moves the
// choice, the grain, no block, input faults and calculation errors.
const Job kJobs[] = {
    {"210", "297", "3001", "", "", ""},       {"100", "148", "30000", "one", "1,3", ""},
    {"91", "55", "500", "none", "2", ""},     {"420", "594", "100", "two", "4", ""},
    {"210", "297", "3001", "", "", "height"}, {"100", "148", "30000", "one", "1,3", "width"},
    {"2000", "2000", "10", "", "3", ""},      {"0", "297", "10", "", "", ""},
    {"", "297", "", "", "", "none"},          {"abc", "297", "10", "", "", ""},
    {"00", "297", "3000", "one", "1,2", ""},  {"1", "1", "2147483647", "", "", ""},
    {"-5", "297", "10", "", "", ""},          {"210", "297", "99999", "one", "1,2,3,4", "height"},
};

TEST_F(Batch, GivesTheResultsOfOneRunPerRowFieldByField)
{
    std::string csv = "width,height,quantity,trim,series,grain\n";
    for (const Job& j : kJobs)
        csv += std::string(j.width) + "," + j.height + "," + j.quantity + "," + j.trim + ",\"" + j.series +
               "\"," + j.grain + "\n";
    const CalcRun json = Calc({"--batch", "-", "--json"}, csv);
    const CalcRun table = Calc({"--batch", "-"}, csv);
    // Some rows are faults or errors by design: all are written, and the
    // exit status says so.
    ASSERT_EQ(json.status, 5) << json.err;
    ASSERT_EQ(table.status, 5) << table.err;
    const auto jsonLines = Lines(json.out);
    const auto csvLines = Lines(table.out);
    ASSERT_EQ(jsonLines.size(), std::size(kJobs));
    ASSERT_EQ(csvLines.size(), std::size(kJobs) + 1);
    EXPECT_EQ(csvLines[0],
              "width,height,quantity,trim,series,grain,sheet,cut,numberUp,passes,block,status,message");

    const char* const statusOfExit[] = {"ok", "no-block", "faults", "error"};
    for (size_t i = 0; i < std::size(kJobs); ++i) {
        const Job& j = kJobs[i];
        std::vector<std::string> args = {"--json"};
        if (*j.trim)
            args.insert(args.end(), {"--trim", j.trim});
        if (*j.series)
            args.insert(args.end(), {"--series", j.series});
        if (*j.grain)
            args.insert(args.end(), {"--grain", j.grain});
        args.insert(args.end(), {"--", j.width, j.height, j.quantity});
        const CalcRun single = Calc(args);
        ASSERT_GE(single.status, 0);
        ASSERT_LE(single.status, 3);
        SCOPED_TRACE(csvLines[i + 1]);
        EXPECT_EQ(jsonLines[i], OneLine(single.out));

        // sheet, cut, numberUp, passes, block, status, message after the six input columns
        const auto f = SplitCsv(csvLines[i + 1]);
        ASSERT_EQ(f.size(), 13u);
        // Exit 2 is input faults, or a size that is not digits: an error row.
        const bool refused = single.status == 2 && single.out.find("\"faults\"") == std::string::npos;
        EXPECT_EQ(f[11], refused ? "error" : statusOfExit[single.status]);
        if (single.status == 2)
            continue; // faults or refused: no result part
        const std::string result = "\"result\": {\"block\": " + (f[10].empty() ? "null" : f[10]) +
                                   ", \"sheet\": \"" + f[6] + "\", \"cut\": \"" + f[7] +
                                   "\", \"numberUp\": \"" + f[8] + "\", \"passes\": \"" + f[9] + "\"}";
        EXPECT_NE(single.out.find(result), std::string::npos) << single.out;
        if (!f[12].empty()) {
            EXPECT_NE(single.out.find(f[12]), std::string::npos) << single.out;
        }
    }
}

TEST_F(Batch, BadRowsGetTheirStatusAndTheBatchGoesOn)
{
    const std::string csv = "width,height,quantity,series,grain\n"
                            "210,297,3001,,\n"
                            "210,297\n"
                            "210,297,3001,,,extra\n"
                            "210,x97,3001,,\n"
                            "210,297,3001,5,\n"
                            "210,297,3001,,across\n"
                            "210," +
                            std::string(300, '9') +
                            ",3001,,\n"
                            "0,297,3001,,none\n"
                            "210,297,3001,,\n";
    const CalcRun run = Calc({"--batch", "-"}, csv);
    ASSERT_EQ(run.status, 5) << run.err; // every row written, and the failures told
    EXPECT_NE(run.err.find("9 行: 成功 2, 取れない 0, 失敗 7"), std::string::npos) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 10u) << run.out;
    const std::pair<const char*, const char*> expected[] = {
        {"ok", ""},
        {"error", "項目が 2 個あります (見出し行は 5 個)"},
        {"error", "項目が 6 個あります (見出し行は 5 個)"},
        {"error", "高さ: 'x97' 整数のみ入力できます"},
        {"error", "series: '5' は 1 から 4 の判番号ではありません"},
        {"error", "grain: 'across' は none, height, width のいずれでもありません"},
        {"error", "height: 256 バイトを超えています"},
        {"faults", "・仕上げサイズか印刷枚数に0[ゼロ]があります"},
        {"ok", ""},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto f = SplitCsv(lines[i + 1]);
        ASSERT_EQ(f.size(), 12u) << lines[i + 1];
        EXPECT_EQ(f[10], expected[i].first) << lines[i + 1];
        EXPECT_EQ(f[11], expected[i].second) << lines[i + 1];
    }
    EXPECT_EQ(lines[1], "210,297,3001,,,菊判,半切,4,751,10,ok,");
    EXPECT_EQ(lines[2], "210,297,,,,,,,,,error,項目が 2 個あります (見出し行は 5 個)");
}

TEST_F(Batch, ReadsSpreadsheetCsvAndWritesItBack)
{
    // Byte-order mark, CRLF, quoted fields with commas, doubled quotes and a
    // line break, Japanese text, blanks around numbers, a blank line.
    const std::string csv = "\xef\xbb\xbf"
                            "品名,Width,height,quantity,trim\r\n"
                            "\"チラシ, A4\",\"210\", 297 ,3001,one\r\n"
                            "\r\n"
                            "\"名刺 \"\"特急\"\"\n両面\",91,55,500,\r\n"
                            "はがき,100,148,30000,none";
    const CalcRun run = Calc({"--batch", "-"}, csv);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], "品名,Width,height,quantity,trim,sheet,cut,numberUp,passes,block,status,message");
    EXPECT_EQ(lines[1], "\"チラシ, A4\",210,297,3001,one,菊判,半切,4,751,10,ok,");
    EXPECT_EQ(lines[2], "\"名刺 \"\"特急\"\"");
    EXPECT_EQ(lines[3].rfind("両面\",91,55,500,,", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(",ok,"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("はがき,100,148,30000,none,"), std::string::npos) << lines[4];
    EXPECT_NE(lines[4].find(",ok,"), std::string::npos) << lines[4];

    // The same rows from a file give the same output.
    WriteFile(dir_.File("jobs.csv"), csv);
    EXPECT_EQ(Calc({"--batch", dir_.File("jobs.csv")}).out, run.out);
}

TEST_F(Batch, ABadHeaderOrAnUnreadableFileEndsTheBatch)
{
    struct Case {
        const char* input;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"", 64, "標準入力 は空です"},
        {"\r\n\r\n", 64, "標準入力 は空です"},
        {"w,h,q\n1,2,3\n", 64, "見出し行に列 width, height, quantity がありません"},
        {"width,height\n1,2\n", 64, "見出し行に列 quantity がありません"},
        {"width,height,quantity,width\n", 64, "見出し行に列 width が二度あります"},
    };
    for (const Case& c : cases) {
        const CalcRun run = Calc({"--batch", "-"}, c.input);
        EXPECT_EQ(run.status, c.status) << c.input;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    const CalcRun missing = Calc({"--batch", dir_.File("absent.csv")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find(dir_.File("absent.csv") + " を読めません"), std::string::npos) << missing.err;
    const CalcRun folder = Calc({"--batch", dir_.File("")});
    EXPECT_EQ(folder.status, 3);
    const CalcRun withArgs = Calc({"--batch", "-", "210", "297", "10"});
    EXPECT_EQ(withArgs.status, 64);
}

TEST_F(Batch, CommandLineOptionsAreTheDefaultsOfEmptyCells)
{
    const std::string csv = "width,height,quantity,trim,series\n100,148,30000,,\n100,148,30000,two,1\n";
    const CalcRun run = Calc({"--batch", "-", "--trim", "one", "--series", "1,3"}, csv);
    const CalcRun one = Calc({"--json", "--trim", "one", "--series", "1,3", "100", "148", "30000"});
    const CalcRun two = Calc({"--json", "--trim", "two", "--series", "1", "100", "148", "30000"});
    const CalcRun json = Calc({"--batch", "-", "--json", "--trim", "one", "--series", "1,3"}, csv);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], OneLine(one.out));
    EXPECT_EQ(lines[1], OneLine(two.out));
}

// Signs, blanks inside quotes, exponents and full-width letters are refused
// row by row, naming the field; the batch goes on and says rows failed.
TEST_F(Batch, SizesAndQuantityAreDigitsOnly)
{
    const std::string csv = "width,height,quantity\n"
                            "210,297,-3000\n"
                            "-210,297,3000\n"
                            "+210,297,3000\n"
                            "\" 210\",297,3000\n"
                            "210,1e2,3000\n"
                            "２１Ｏ,297,3000\n"
                            "210,297,3000\n";
    const CalcRun run = Calc({"--batch", "-"}, csv);
    EXPECT_EQ(run.status, 5) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;
    const char* const messages[] = {"印刷枚数: '-3000'", "幅: '-210'",  "幅: '+210'",
                                    "幅: ' 210'",        "高さ: '1e2'", "幅: '２１Ｏ'"};
    for (size_t i = 0; i < std::size(messages); ++i) {
        const auto f = SplitCsv(lines[i + 1]);
        ASSERT_EQ(f.size(), 10u) << lines[i + 1];
        EXPECT_EQ(f[3], "") << lines[i + 1]; // no sheet, no negative result
        EXPECT_EQ(f[8], "error") << lines[i + 1];
        EXPECT_EQ(f[9], std::string(messages[i]) + " 整数のみ入力できます") << lines[i + 1];
    }
    EXPECT_EQ(SplitCsv(lines[7])[8], "ok");
}

TEST_F(Batch, ExitStatusTellsWhetherEveryRowWentThrough)
{
    struct Case {
        const char* name;
        std::string csv;
        int status;
        size_t lines;    // written to standard output
        const char* err; // part of standard error, "" for none
    };
    const Case cases[] = {
        {"clean", "width,height,quantity\n210,297,3000\n2000,2000,10\n", 0, 3, ""},
        {"oneRefusedRow", "width,height,quantity\n210,297,3000\n210,297,x\n", 5, 3,
         "2 行: 成功 1, 取れない 0, 失敗 1"},
        {"oneFaultRow", "width,height,quantity\n0,297,3000\n", 5, 2, "1 行: 成功 0, 取れない 0, 失敗 1"},
        // A quote left open swallowed the rows after it into one field, and
        // the batch used to end well: now it names the row and fails.
        {"openQuote", "width,height,quantity\n210,297,3000\n\"210,297,3000\n210,297,3000\n91,55,100\n", 65, 2,
         "2 行目で開いた引用符が閉じていません"},
        {"openQuoteInHeader", "width,\"height,quantity\n", 65, 0, "見出し行で開いた引用符が閉じていません"},
    };
    for (const Case& c : cases) {
        const CalcRun run = Calc({"--batch", "-"}, c.csv);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(Lines(run.out).size(), c.lines) << c.name << ": " << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
    }
}

// Columns the batch only passes through are copied whole, past the job
// columns' 256-byte limit and never cut inside a character; a job column
// over the limit refuses its row.
TEST_F(Batch, PassThroughColumnsAreCopiedWhole)
{
    std::string note;
    for (int i = 0; i < 700; ++i)
        note += "備考";                 // 3 bytes a character: 4200 bytes
    const std::string order(5000, '7'); // digits, but not a job column
    const std::string csv = "note,width,height,quantity,order\n"
                            "\"" +
                            note + "\",210,297,3000," + order +
                            "\n"
                            "x,210," +
                            std::string(257, '2') + ",3000,y\n";
    const CalcRun run = Calc({"--batch", "-"}, csv);
    EXPECT_EQ(run.status, 5) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    const auto f = SplitCsv(lines[1]);
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(f[0], note);
    EXPECT_EQ(f[4], order);
    EXPECT_EQ(f[10], "ok");
    const auto refused = SplitCsv(lines[2]);
    ASSERT_EQ(refused.size(), 12u);
    EXPECT_EQ(refused[2], std::string(257, '2')); // written back as read
    EXPECT_EQ(refused[11], "height: 256 バイトを超えています");
}

} // namespace
} // namespace pel
