// The job object: one answer whatever the face asks, and one cut plan for
// the answer's JSON, the imposed sheet's cutting order and the quote.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calc/costing/PaperOrder.h"
#include "calc/costing/Quote.h"
#include "calc/job/JobJson.h"
#include "calc/job/JobObject.h"
#include "calc/press/ImposeSettings.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

namespace pel {
namespace {

// The first-start sheets with paper prices, presses and a charge per cut
// (so every quote counts its cuts), colours and sides as given.
TJobSettings QuotedSettings(int coloursBack, TTwoSided twoSided)
{
    TSettingsFile file = TSettingsFile::InMemory(DefaultSettingsText());
    WriteOrderTexts(file, {{"70", "70", "70", "70"}, {"180", "180", "180", "180"}, "100", "1"});
    TQuoteSettings quote;
    quote.presses = {{"全判機", 1100, 800, 5000, 12000, 2500, 30, 20000},
                     {"菊半機", 660, 520, 2500, 6000, 1200, 20, 9000}};
    quote.cutBase = 1500;
    quote.cutPerCut = 20;
    WriteQuoteSettings(file, quote);
    TQuoteJob job;
    job.coloursBack = coloursBack;
    job.twoSided = twoSided;
    StoreQuoteJob(file, job);
    return ReadJobSettings(file);
}

TJobInput Input(const std::string& w, const std::string& h, const std::string& quantity, bool oneCut)
{
    return TJobInput{w, h, quantity, oneCut, {true, true, true, true}, TJobGrain::None};
}

// An artwork of the job's finished size, pages pages.
TArtworkFacts ArtOf(const TJob& job, int block, size_t pages)
{
    const TLayoutTable& t = job.Answer().table;
    TArtworkPage page;
    page.width = t.ReadNumber(block, TCell::PieceWidth);
    page.height = t.ReadNumber(block, TCell::PieceHeight);
    return TArtworkFacts{std::vector<TArtworkPage>(pages, page), {}};
}

std::vector<std::string> Texts(const std::vector<TCutStep>& cuts)
{
    std::vector<std::string> texts;
    for (const TCutStep& c : cuts)
        texts.push_back(c.text);
    return texts;
}

// On random jobs, for every block with pieces and each of its layouts (the
// grid and the best, printed one-sided or turned as its quote chose): the
// cut plan the JSON lists is the imposed sheet's cutting order, and as many
// cuts as the quote charges.
TEST(JobObject, OneCutPlanForTheJsonTheSheetAndTheQuote)
{
    std::mt19937 rng(35);
    const auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    int turnedChecked = 0, checked = 0;
    for (int round = 0; round < 24; ++round) {
        const bool twoSided = round % 2 == 0;
        TJob job(QuotedSettings(twoSided ? 4 : 0, round % 4 == 0 ? TTwoSided::Turn : TTwoSided::Cheaper));
        const std::string w = std::to_string(pick(40, 240)), h = std::to_string(pick(30, 200));
        SCOPED_TRACE(w + " x " + h + (twoSided ? " 4/4" : " 4/0"));
        const TJobRun& run = job.Calculate(Input(w, h, "3000", round % 3 == 0));
        ASSERT_FALSE(run.error);
        ASSERT_TRUE(job.FindBestLayouts());
        for (int block = 1; block <= kBlockCount; ++block) {
            if (run.table.IsEmpty(block))
                continue;
            const auto pictures = job.Pictures(block);
            ASSERT_TRUE(pictures);
            for (const bool best : {false, true}) {
                const auto& quote = (best ? run.marks->quotes.best : run.marks->quotes.grid)[block - 1];
                if (!quote || !quote->priced || (best && !pictures->best))
                    continue;
                SCOPED_TRACE("block " + std::to_string(block) + (best ? " best" : " grid"));
                const TImposeMethod method = job.ImposeMethod(block, best, twoSided ? 2 : 1);
                TImposeRequest request;
                request.best = best;
                const TArtworkFacts art = ArtOf(job, block, twoSided ? 2 : 1);
                if (method == TImposeMethod::Turn && !quote->turned) {
                    // 打ち返し asked of a layout that cannot turn: priced
                    // 表裏別版, and the sheet refused with the quote's reason.
                    ASSERT_FALSE(quote->turnWhy.empty());
                    EXPECT_THROW(job.Impose(*pictures, art, request, TImposeSettings{}), EImposeRefused);
                    continue;
                }
                EXPECT_EQ(method == TImposeMethod::Turn, quote->turned);
                const std::vector<TCutStep> plan = job.CutPlan(block, best, method);
                EXPECT_EQ(int64_t(plan.size()), quote->cuts);
                const TImposition sheet = job.Impose(*pictures, art, request, TImposeSettings{});
                EXPECT_EQ(Texts(sheet.cuts), Texts(plan));
                ++checked;
                turnedChecked += quote->turned;
            }
        }
    }
    // The random jobs reached both kinds of sheet.
    EXPECT_GT(checked, 100);
    EXPECT_GT(turnedChecked, 10);
}

// 打ち返し in the answer's JSON: the cuts of the turn layout (fronts and
// backs together), not of the plain grid the picture shows.
TEST(JobObject, TurnedCutsInTheJsonAreTheSheets)
{
    TJob job(QuotedSettings(4, TTwoSided::Turn));
    job.Calculate(Input("91", "55", "3000", false));
    const int block = job.Answer().sel.pressed;
    ASSERT_GT(block, 0);
    const std::vector<TCutStep> turned = job.CutPlan(block, false, TImposeMethod::Turn);
    const std::vector<TCutStep> plain = job.CutPlan(block, false, TImposeMethod::OneSided);
    ASSERT_FALSE(turned.empty());
    const std::string json = job.Json({true, 0, TImposeMethod::Turn});
    EXPECT_NE(json.find("\"cuts\": {"), std::string::npos);
    for (const TCutStep& c : turned)
        EXPECT_NE(json.find(JsonString(c.text)), std::string::npos) << c.text;
    // The turn layout is cut otherwise than the plain grid, and the JSON
    // does not list the plain one.
    ASSERT_NE(Texts(turned), Texts(plain));
    EXPECT_EQ(json.find(CutStepsJson(plain, "    ")), std::string::npos);
}

// The face's selection sees the recommendation as the job records it, and
// an error the face raises ends the job as the core's own do.
TEST(JobObject, TheFaceSeesTheRecommendationAndItsErrorsEndTheJob)
{
    struct TFace : IBlockSelection {
        int selected = 0, none = 0;
        bool raise = false;
        void SelectRecommended(int block) override
        {
            selected = block;
            if (raise)
                throw std::runtime_error("顔の誤り");
        }
        void NoBlockTakesAPiece() override { ++none; }
    };
    TJob job(QuotedSettings(0, TTwoSided::Cheaper));
    TFace face;
    const TJobRun& run = job.Calculate(Input("91", "55", "1000", false), std::nullopt, &face);
    EXPECT_GT(run.sel.pressed, 0);
    EXPECT_EQ(face.selected, run.sel.pressed);
    EXPECT_NO_THROW(job.RaiseError());

    job.Calculate(Input("5000", "5000", "1000", false), std::nullopt, &face);
    EXPECT_EQ(face.none, 1);
    EXPECT_EQ(run.sel.pressed, 0);

    face.raise = true;
    job.Calculate(Input("91", "55", "1000", false), std::nullopt, &face);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(*run.error, "顔の誤り");
    EXPECT_THROW(job.RaiseError(), std::runtime_error);
    // The job's own record went as far as it could.
    EXPECT_GT(run.sel.pressed, 0);
}

// Priced again for other colours: every block's quote follows, the best
// layouts' too, and a new Calculate forgets the best layouts.
TEST(JobObject, PriceAgainFollowsTheColoursAndANewJobForgetsTheBest)
{
    TJob job(QuotedSettings(0, TTwoSided::Sheetwise));
    const TJobRun& run = job.Calculate(Input("100", "70", "5000", false));
    ASSERT_TRUE(job.FindBestLayouts());
    const int block = run.sel.pressed;
    ASSERT_TRUE(run.marks->quotes.grid[block - 1] && run.marks->quotes.best[block - 1]);
    const int64_t oneSided = run.marks->quotes.grid[block - 1]->total;
    const int64_t oneSidedBest = run.marks->quotes.best[block - 1]->total;
    TQuoteJob colours = run.marks->quoteJob;
    colours.coloursBack = 4;
    job.PriceAgain(colours);
    EXPECT_GT(run.marks->quotes.grid[block - 1]->total, oneSided);
    ASSERT_TRUE(run.marks->quotes.best[block - 1]);
    EXPECT_GT(run.marks->quotes.best[block - 1]->total, oneSidedBest);
    EXPECT_EQ(run.marks->quotes.grid[block - 1]->sides, 2);

    job.Calculate(Input("100", "70", "5000", false));
    EXPECT_FALSE(job.BestLayouts());
    EXPECT_FALSE(run.marks->quotes.best[block - 1]);
}

// A picked block writes the fields as the selection does, and an empty
// block's error is the selection's own, with the fields it reached.
TEST(JobObject, PickWritesTheFieldsAsFarAsTheSelectionGoes)
{
    TJob job(QuotedSettings(0, TTwoSided::Cheaper));
    const TJobRun& run = job.Calculate(Input("300", "400", "1000", false));
    int empty = 0;
    for (int block = 1; block <= kBlockCount; ++block)
        if (run.table.IsEmpty(block))
            empty = block;
    const int full = run.sel.pressed;
    ASSERT_GT(empty, 0);
    ASSERT_GT(full, 0);
    TJobResult result;
    EXPECT_EQ(job.Pick(full, result), "");
    EXPECT_EQ(result.cutName, CutCaption(full));
    EXPECT_FALSE(result.numberUp.empty());
    TJobResult partial;
    EXPECT_FALSE(job.Pick(empty, partial).empty());
    EXPECT_EQ(partial.cutName, CutCaption(empty));
    EXPECT_TRUE(partial.numberUp.empty());
}

} // namespace
} // namespace pel
