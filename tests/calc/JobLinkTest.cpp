// The job in the page's address: what a link gives back, and what a bad or
// partial one drops and names.
#include <gtest/gtest.h>

#include "calc/job/Job.h"
#include "calc/job/JobLink.h"
#include "calc/job/JobText.h"

namespace pel {
namespace {

TEST(JobLink, AJobsQueryReadsBackAsTheSameJob)
{
    TJobInput job;
    job.width = "210";
    job.height = "297";
    job.quantity = "3000";
    job.oneCut = true;
    job.seriesTicked = {true, false, true, false};
    job.grain = TJobGrain::Width;
    const std::string query = JobLinkQuery(job, 6, true);
    EXPECT_EQ(query, "w=210&h=297&q=3000&trim=one&series=1,3&grain=width&block=6&view=best");
    const TJobLink link = ReadJobLink("?" + query);
    EXPECT_TRUE(link.dropped.empty());
    EXPECT_EQ(link.width + " " + link.height + " " + link.quantity, "210 297 3000");
    EXPECT_EQ(link.oneCut, true);
    EXPECT_EQ(link.series, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(link.grain, TJobGrain::Width);
    EXPECT_EQ(link.block, 6);
    EXPECT_TRUE(link.best);
    EXPECT_TRUE(JobLinkMessage(link).empty());
    // As a browser may encode it: full-width digits, %2C for the commas.
    const TJobLink encoded = ReadJobLink("w=%EF%BC%92%EF%BC%91%EF%BC%90&h=297&q=3000&series=1%2C3");
    EXPECT_EQ(encoded.width, "210");
    EXPECT_EQ(encoded.series, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_FALSE(encoded.oneCut) << "what a link leaves out stays as the page has it";
}

TEST(JobLink, BadPartsAreDroppedAndNamedNeverGuessed)
{
    bool oneCut = false;
    const struct {
        const char* query;
        std::string dropped;
    } cases[] = {
        {"w=21a&h=297&q=3000", "幅: '21a' " + std::string(kDigitsOnlyText)},
        {"w=210&h=297&q=99999999999", "印刷枚数: " + JobNumberTooLarge("99999999999")},
        {"w=210&h=297&q=3000&trim=three", "断裁: " + ParseTrim("three", oneCut)},
        {"w=210&h=297&q=3000&block=17", "ブロック: '17' は 1 から 16 のブロック番号ではありません"},
        {"w=210&h=297&q=3000&block=-1", "ブロック: '-1' は 1 から 16 のブロック番号ではありません"},
        {"w=210&h=297&q=3000&view=3d", "配置: '3d' は grid, best のいずれでもありません"},
        {"w=210&h=297&q=3000&colour=red", "'colour' はリンクの項目ではありません"},
    };
    for (const auto& c : cases) {
        const TJobLink link = ReadJobLink(c.query);
        ASSERT_EQ(link.dropped.size(), 1u) << c.query;
        EXPECT_EQ(link.dropped[0], c.dropped) << c.query;
        EXPECT_EQ(JobLinkMessage(link).size(), 2u) << c.query;
    }
    // A refused quantity leaves the job incomplete: nothing is calculated.
    const TJobLink bad = ReadJobLink("w=210&h=297&q=-5&block=6");
    EXPECT_FALSE(bad.Complete());
    EXPECT_EQ(bad.width, "210");
    EXPECT_EQ(bad.block, 6);
    EXPECT_EQ(JobLinkMessage(bad).front(), "リンクの仕事が足りないため計算していません:");
    // A partial link names what it lacks.
    const TJobLink partial = ReadJobLink("w=210");
    EXPECT_EQ(partial.dropped, (std::vector<std::string>{"高さがありません", "印刷枚数がありません"}));
}

} // namespace
} // namespace pel
