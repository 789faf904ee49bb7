// pelminar-calc's quote flags, run as the real program: the JSON's quote
// objects and cheapest, the batch's columns, refusals in Japanese.
#include <gtest/gtest.h>

#include "../calc/CalcProcess.h"
#include "../calc/CalcTestSupport.h"

namespace pel {
namespace {

// Each test gets its own temporary folder holding a settings file, and Run puts that file in front
// of every argument list, so no run reads settings from anywhere else.
class QuoteCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini_ = dir_.File("Pelminar.ini");
        // The file is created empty first, and the worked example's keys and the shop's keys are
        // then written into it together.
        test::WriteEmptyFile(ini_);
        test::KeyValues keys = test::WorkedExampleSettings();
        // Mitsumori prices, a single press and a cutting charge: enough for the program to price a
        // quote rather than report paper alone.
        const test::KeyValues shop = {
            {"Mitsumori/renryo1", "50"}, {"Mitsumori/renryo2", "60"}, {"Mitsumori/renryo3", "70"},
            {"Mitsumori/renryo4", "80"}, {"Mitsumori/tanka1", "200"}, {"Mitsumori/tanka2", "190"},
            {"Mitsumori/tanka3", "180"}, {"Mitsumori/tanka4", "170"}, {"Press1/name", "全判機"},
            {"Press1/width", "1100"},    {"Press1/height", "800"},    {"Press1/plate", "5000"},
            {"Press1/base", "12000"},    {"Press1/run", "2500"},      {"Press1/spoilage", "30"},
            {"Quote/cutBase", "1500"},   {"Quote/cutPerCut", "20"}};
        keys.insert(keys.end(), shop.begin(), shop.end());
        test::WriteSettings(ini_, keys);
    }
    test::CalcRun Run(std::vector<std::string> args, const std::string& input = "")
    {
        // The test's own flags and sizes follow --settings, so a test never has to repeat the
        // settings path.
        args.insert(args.begin(), {"--settings", ini_});
        return test::RunCalcProcess(dir_, std::move(args), input);
    }
    test::TempDir dir_;
    std::string ini_;
};

TEST_F(QuoteCli, JsonGainsQuotesOnlyWhenAsked)
{
    const test::CalcRun plain = Run({"--json", "91", "55", "3000"});
    // Without --quote the JSON carries no quote key at all.
    EXPECT_EQ(plain.out.find("\"quote\""), std::string::npos);
    const test::CalcRun quoted = Run({"--json", "--quote", "--best", "--colours", "4/1", "91", "55", "3000"});
    ASSERT_EQ(quoted.status, 0) << quoted.err;
    // On 4/1 the quote counts five plates, one per colour on each side, at the press's 5,000 each:
    // 25,000.
    EXPECT_NE(quoted.out.find("\"quote\": {\"priced\": true, \"plates\": 25000,"), std::string::npos);
    EXPECT_NE(quoted.out.find("\"machine\": \"全判機\""), std::string::npos);
    EXPECT_NE(quoted.out.find("\"cheapest\": "), std::string::npos);
    // Each best object carries its own quote after its order.
    const size_t best = quoted.out.find("\"best\": ");
    ASSERT_NE(best, std::string::npos);
    // The search for the second block's object starts at the first best object, so a quote found
    // before that point belongs to block 1's best layout.
    const size_t nextBlock = quoted.out.find("{\"block\": 2", best);
    const size_t bestQuote = quoted.out.find("\"quote\": ", best);
    EXPECT_LT(bestQuote, nextBlock);
}

TEST_F(QuoteCli, TextShowsTheSelectedBlocksQuote)
{
    const test::CalcRun run = Run({"--quote", "91", "55", "3000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("見積: "), std::string::npos);
    EXPECT_NE(run.out.find("  刷版 4版 ¥20,000\n"), std::string::npos); // 4/0 at 5,000 a plate
    EXPECT_NE(run.out.find("消費税 (10%)"), std::string::npos);
    // The same job without --quote prints no 見積 line.
    EXPECT_EQ(Run({"91", "55", "3000"}).out.find("見積"), std::string::npos);
}

TEST_F(QuoteCli, BadColoursAndSidesAreRefused)
{
    // Three refusals: more colours than a side takes, colours with no slash, and a two-sided word
    // the program does not know.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--colours", "9/0"}, {"--colours", "4"}, {"--two-sided", "both"}}) {
        args.insert(args.end(), {"91", "55", "3000"});
        const test::CalcRun run = Run(args);
        EXPECT_EQ(run.status, 64) << args[0];
        // Colour errors and the two-sided error are worded differently, so either message is
        // accepted.
        EXPECT_TRUE(run.err.find("色数は") != std::string::npos ||
                    run.err.find("のいずれでもありません") != std::string::npos)
            << run.err;
    }
}

TEST_F(QuoteCli, BatchAddsTotalAndPerPieceAndReadsColours)
{
    // Three rows: 4/4 turned, colours and two-sided left empty (the settings' defaults), and
    // colours that cannot be read.
    const std::string csv = "width,height,quantity,colours,twoSided\n91,55,3000,4/4,turn\n91,55,3000,,\n"
                            "91,55,3000,x,\n";
    const test::CalcRun run = Run({"--quote", "--batch", "-"}, csv);
    EXPECT_EQ(run.status, 5); // the bad colours row
    std::istringstream lines(run.out);
    std::string header, fourFour, fourZero, bad;
    std::getline(lines, header);
    std::getline(lines, fourFour);
    std::getline(lines, fourZero);
    std::getline(lines, bad);
    // With --quote, total and perPiece are added after message.
    EXPECT_EQ(header,
              "width,height,quantity,colours,twoSided,sheet,cut,numberUp,passes,block,status,message,total,"
              "perPiece");
    EXPECT_NE(fourFour, fourZero); // more colours, another price
    // An empty colours field is not an error: the row's status is ok, with an empty message.
    EXPECT_NE(fourZero.find(",ok,,"), std::string::npos);
    EXPECT_NE(bad.find("colours: 色数は"), std::string::npos);
    // Without --quote the batch is as it was.
    const test::CalcRun plain = Run({"--batch", "-"}, "width,height,quantity\n91,55,3000\n");
    // Without --quote the header has no total column.
    EXPECT_EQ(plain.out.find("total"), std::string::npos);
}

} // namespace
} // namespace pel
