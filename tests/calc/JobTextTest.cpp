// The one rule for job texts from every face: what is taken, what it becomes,
// and the message a refusal carries.
#include <gtest/gtest.h>

#include "calc/job/Job.h"
#include "calc/job/JobText.h"

namespace pel {
namespace {

TEST(JobText, DigitsTakesAsciiAndFullWidthDigitsOnly)
{
    struct Case {
        const char* text;
        std::optional<std::string> digits;
    } cases[] = {
        {"148", "148"},
        {"", ""},
        {"２１０", "210"},    // an input method's default
        {"2１0", "210"},      // mixed
        {"０００７", "0007"}, // leading zeros are kept; the calculation reads them
        {"-5", std::nullopt},
        {" 210", std::nullopt},
        {"210 ", std::nullopt},
        {"1e2", std::nullopt},
        {"210mm", std::nullopt},
        {"＋5", std::nullopt},          // full-width plus (EF BC 8B)
        {"\xef\xbc", std::nullopt},     // a cut sequence
        {"\xef\xbc\x9a", std::nullopt}, // full-width colon, one past ９
        {"٣", std::nullopt},            // digits of other scripts are not ours
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobDigits(c.text), c.digits) << c.text;
}

TEST(JobText, TooLargeNamesTheLargestValue)
{
    EXPECT_EQ(JobNumberTooLarge("2147483647"), "");
    EXPECT_EQ(JobNumberTooLarge("0002147483647"), "");
    EXPECT_EQ(JobNumberTooLarge("0"), "");
    EXPECT_EQ(JobNumberTooLarge(""), "");
    EXPECT_EQ(JobNumberTooLarge("2147483648"), "'2147483648' は大きすぎます (最大 2147483647)");
    EXPECT_EQ(JobNumberTooLarge("9999999999"), "'9999999999' は大きすぎます (最大 2147483647)");
    EXPECT_NE(JobNumberTooLarge("10000000000"), "");
}

TEST(JobText, JobFaultNamesTheFirstFieldAndConvertsInPlace)
{
    TJobInput job;
    job.width = "２１０";
    job.height = "297";
    job.quantity = "３０００";
    EXPECT_EQ(JobTextFault(job), "");
    EXPECT_EQ(job.width, "210");
    EXPECT_EQ(job.quantity, "3000");

    TJobInput bad = job;
    bad.height = "-5";
    bad.quantity = "x";
    EXPECT_EQ(JobTextFault(bad), "高さ: '-5' 整数のみ入力できます");
    EXPECT_EQ(bad.height, "-5"); // a refused text stays as it was given

    TJobInput large = job;
    large.quantity = "9999999999";
    EXPECT_EQ(JobTextFault(large), "印刷枚数: '9999999999' は大きすぎます (最大 2147483647)");

    TJobInput empty;
    EXPECT_EQ(JobTextFault(empty), ""); // InputFaults names empty fields
}

TEST(JobText, TrimSeriesAndGrainNames)
{
    bool oneCut = false;
    EXPECT_EQ(ParseTrim("one", oneCut), "");
    EXPECT_TRUE(oneCut);
    EXPECT_EQ(ParseTrim("２度断", oneCut), "");
    EXPECT_FALSE(oneCut);
    EXPECT_EQ(ParseTrim("１度断", oneCut), "");
    EXPECT_TRUE(oneCut);
    EXPECT_EQ(ParseTrim("none", oneCut), "");
    EXPECT_FALSE(oneCut);
    oneCut = true;
    EXPECT_EQ(ParseTrim("One", oneCut), "'One' は one, two, none のいずれでもありません");
    EXPECT_TRUE(oneCut); // left alone on a refusal

    const std::array<bool, 4> start{true, false, true, false};
    struct SeriesCase {
        const char* list;
        const char* why;
        std::array<bool, 4> ticked;
    } series[] = {
        {"1,3", "", {true, false, true, false}},
        {"4", "", {false, false, false, true}},
        {"", "", {false, false, false, false}},
        {"2,2", "", {false, true, false, false}},
        {"5", "'5' は 1 から 4 の判番号ではありません", start},
        {"1,", "'1,' に空の項目があります", start},
        {",1", "',1' に空の項目があります", start},
        {"12", "'12' は 1 から 4 の判番号ではありません", start},
    };
    for (const SeriesCase& c : series) {
        std::array<bool, 4> ticked = start;
        EXPECT_EQ(ParseSeriesList(c.list, ticked), c.why) << c.list;
        EXPECT_EQ(ticked, c.ticked) << c.list;
    }

    TJobGrain grain = TJobGrain::None;
    EXPECT_EQ(ParseGrainName("縦目", grain), "");
    EXPECT_EQ(grain, TJobGrain::Height);
    EXPECT_EQ(ParseGrainName("width", grain), "");
    EXPECT_EQ(grain, TJobGrain::Width);
    EXPECT_EQ(ParseGrainName("across", grain), "'across' は none, height, width のいずれでもありません");
    EXPECT_EQ(grain, TJobGrain::Width);
}

} // namespace
} // namespace pel
