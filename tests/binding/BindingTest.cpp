// The browser page's binding compiled natively: its commands through
// pel_call, as the page sends them, against the core's own answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ErrorText.h"
#include "base/Json.h"
#include "calc/costing/OptionRules.h"
#include "calc/job/JobJson.h"
#include "calc/job/JobRun.h"
#include "calc/job/JobText.h"
#include "calc/press/ImposeSettings.h"
#include "calc/press/Imposition.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsCheck.h"
#include "settings/SettingsFile.h"

extern "C" const char* pel_call(const char* command, const char* input, int length);
extern "C" int pel_output_length();

namespace pel {
namespace {

// The answer's length comes from pel_output_length rather than from a terminating NUL.
std::string Call(const std::string& command, const std::string& input = "")
{
    const char* out = pel_call(command.c_str(), input.data(), static_cast<int>(input.size()));
    return std::string(out, static_cast<size_t>(pel_output_length()));
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Builds the lines the page sends for a job, fixing trim two, all four series, no grain and best
// on. more must start with a line break.
std::string Job(const std::string& width, const std::string& height, const std::string& quantity,
                const std::string& more = "")
{
    return "width=" + width + "\nheight=" + height + "\nquantity=" + quantity +
           "\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1" + more;
}

// The result fields of a job run by the core itself on the given settings.
std::string CoreResult(const std::string& ini, TJobInput job)
{
    // Runs the job through the core directly on the given settings text and writes its result
    // fields in the binding's JSON form, so a test can look for them inside the binding's answer.
    TSettingsFile file = TSettingsFile::InMemory(ini);
    const TJobSettings settings = ReadJobSettings(file);
    TJobRun run(settings);
    RunJob(run, job, true);
    const TJobResult& r = run.sel.result;
    return "\"result\": {\"sheet\": " + JsonString(r.sheetName) + ", \"cut\": " + JsonString(r.cutName) +
           ", \"numberUp\": " + JsonString(r.numberUp) + ", \"passes\": " + JsonString(r.passes) + "}";
}

// Only width, height and quantity are set; the rest keep TJobInput's defaults.
std::unique_ptr<TJobInput> Input(std::string w, std::string h, std::string q)
{
    auto job = std::make_unique<TJobInput>();
    job->width = w;
    job->height = h;
    job->quantity = q;
    return job;
}

// All four series are ticked, matching the series=1,2,3,4 line of Job.
TJobInput AllSeries(std::string w, std::string h, std::string q)
{
    TJobInput job;
    job.width = w;
    job.height = h;
    job.quantity = q;
    job.seriesTicked = {true, true, true, true};
    return job;
}

// A settings file as users keep them: CP932 written by other programs, with
// forms that are not the ones a write gives (EE E0 and FB FC are both 髙).
const std::string kOddBytes = "; \xEE\xE0\x8B\x89\x8E\x86 \xED\x40 \x87\x90\r\n"
                              "[Youshi]\r\n1=4/6\r\n2=B\r\n3=\xEE\xE0\x8B\x89\r\n4=A\r\n"
                              "[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n"
                              "[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n"
                              "[Other]\r\ntonbo=3\r\ntooshi=3000\r\n[Mine]\r\nnote=\x87\x90\r\n";

TEST(Binding, FirstVisitStartsAsTheWindowsFirstStartAndAnswersAsTheCore)
{
    // With no input, load must tick every series and choose trim two and no grain, and export must
    // give the default settings text.
    const std::string setup = Call("load");
    EXPECT_TRUE(Has(setup, "\"ticked\": [true, true, true, true], \"trim\": \"two\", \"grain\": \"none\""))
        << setup;
    EXPECT_EQ(Call("export"), DefaultSettingsText());
    const std::string core = CoreResult(DefaultSettingsText(), AllSeries("91", "55", "10000"));
    // The binding's answer for the same job must contain the core's result text word for word.
    EXPECT_TRUE(Has(Call("calculate", Job("91", "55", "10000")), core)) << core;
    // Full-width digits are the same digits.
    EXPECT_TRUE(Has(Call("calculate", Job("９１", "55", "１００００")), core));
}

TEST(Binding, RefusedJobsShowTheCoresMessageAndNoResult)
{
    Call("load");
    // Scratch outputs: the parse functions are called here only for their fault texts.
    bool oneCut = false;
    std::array<bool, 4> ticked{};
    TJobGrain grain{};
    const struct {
        std::string job, message;
    } cases[] = {
        {Job("21a", "297", "3000"), JobTextFault(*Input("21a", "297", "3000"))},
        {Job("210", "297", "99999999999"), JobTextFault(*Input("210", "297", "99999999999"))},
        {Job("210", "297", "3000", "\ntrim=three"), ParseTrim("three", oneCut)},
        {Job("210", "297", "3000", "\nseries=5"), ParseSeriesList("5", ticked)},
        {Job("210", "297", "3000", "\ngrain=diagonal"), ParseGrainName("diagonal", grain)},
    };
    for (const auto& c : cases) {
        // An empty expected message would make the comparison prove nothing.
        ASSERT_FALSE(c.message.empty());
        const std::string answer = Call("calculate", c.job);
        EXPECT_EQ(answer, "{\"message\": {\"kind\": \"error\", \"lines\": [" + JsonString(c.message) +
                              "]}, \"result\": null, \"table\": null}")
            << c.job;
        EXPECT_EQ(Call("pick", "block=1"), "null") << "a refused job leaves no block to pick";
    }
    // Faults are the window's warnings, one line each.
    const std::string faults = Call("calculate", Job("", "297", "0"));
    // An empty width and a zero quantity are faults that come back as a warning with no result or
    // table.
    EXPECT_TRUE(Has(faults, "\"kind\": \"warning\"")) << faults;
    EXPECT_TRUE(Has(faults, "\"result\": null, \"table\": null"));
    EXPECT_FALSE(Has(faults, "\\r"));
}

TEST(Binding, TheBestPictureEndsWithItsOwnOrderAndMarksComeFromTheCore)
{
    Call("load");
    const std::string answer = Call("calculate", Job("91", "55", "20000"));
    TSettingsFile file = TSettingsFile::InMemory(DefaultSettingsText());
    const TJobSettings settings = ReadJobSettings(file);
    TJobRun run(settings);
    RunJob(run, AllSeries("91", "55", "20000"), true);
    const auto best = BestLayoutsOfRun(run, nullptr);
    ASSERT_TRUE(best);
    // Picks the first block that is not empty, whose best layout holds more than its grid's
    // number-up, and that has an order.
    int picked = 0;
    for (int block = 1; block <= kBlockCount && !picked; ++block)
        if (!run.table.IsEmpty(block) && (*best)[block - 1].count > run.table.BlockNumberUp(block) &&
            run.marks->orders.orders[block - 1])
            picked = block;
    ASSERT_NE(picked, 0) << "a block whose best layout holds more";
    // The calculate answer must carry that block's best count as the core works it out.
    EXPECT_TRUE(Has(answer, "\"text\": \"最適 " + std::to_string((*best)[picked - 1].count) + "\""));

    const std::string pick = Call("pick", "block=" + std::to_string(picked));
    // The paper order at the best count, from the run's marks, gives the line the pick answer must
    // close with.
    const auto at =
        PaperOrderAtCount(run.marks->quantity, (*best)[picked - 1].count, picked, run.marks->order);
    ASSERT_TRUE(at);
    const std::string bestOrder = JsonString(BestOrderLine(*at, (*best)[picked - 1].count, run.marks->order));
    EXPECT_TRUE(Has(pick, bestOrder + "]}}")) << "the best drawing's last figure";
    EXPECT_TRUE(Has(pick, "\"pressed\": " + std::to_string(picked)));
}

TEST(Binding, SettingsStayTheFilesBytesAndAnUnusableImportIsRefused)
{
    Call("load");
    // Import takes the file name, a line break, then the file's bytes.
    const std::string imported = Call("import", "odd.ini\n" + kOddBytes);
    EXPECT_TRUE(Has(imported, "\"message\": \"odd.ini を読みました\"")) << imported;
    // Export gives back the imported bytes unchanged.
    EXPECT_EQ(Call("export"), kOddBytes);

    // The explicit length keeps the NUL bytes of this PNG signature and header start.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string utf8 = "[Youshi]\r\n3=髙級紙\r\n[Ssize]\r\n1=788\r\n[Lsize]\r\n1=1091\r\n";
    // An empty file, an image, a UTF-8 text and a file with only [Other] must each be faulted by
    // SettingsFileFault. Each is refused with the text SettingsFileRefusal gives.
    for (const std::string& bytes : {std::string(), png, utf8, std::string("[Other]\r\ntonbo=3\r\n")}) {
        ASSERT_FALSE(SettingsFileFault(bytes).empty());
        EXPECT_EQ(Call("import", "bad.ini\n" + bytes),
                  "{\"error\": " + JsonString(SettingsFileRefusal("bad.ini", bytes)) + "}");
        EXPECT_EQ(Call("export"), kOddBytes) << "the kept settings stay";
    }
}

TEST(Binding, ApplyFollowsTheOptionsRulesAndWritesOnlyItsKeys)
{
    Call("import", "odd.ini\n" + kOddBytes);
    std::string form;
    // Series 3 gets an empty name. The form gives every series the same sizes and a front margin
    // of 10 with an empty tail.
    const char* names[4] = {"4/6", "B", "", "A"};
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        form += "name" + k + "=" + names[n - 1] + "\nshort" + k + "=700\nlong" + k + "=1000\nfront" + k +
                "=10\ntail" + k + "=\nlongEdge" + k + "=1\n";
    }
    // An empty tooshi field, which Apply fills with 2000 as checked below.
    form += "tonbo=5\ntooshi=\n";

    // Drops the first line and puts an empty name1 in its place; the rules require that name.
    const std::string refused = Call("apply", "name1=\n" + form.substr(form.find('\n') + 1));
    EXPECT_EQ(refused, "{\"error\": " + JsonString(kOptionRequiredText) + ", \"field\": \"name1\"}");
    EXPECT_EQ(Call("export"), kOddBytes) << "a refused Apply writes nothing";

    const std::string applied = Call("apply", form);
    // The usable flags follow the names: series 3, unnamed, is not usable.
    EXPECT_TRUE(Has(applied, "\"usable\": [true, true, false, true]")) << applied;
    TSettingsFile file = TSettingsFile::InMemory(Call("export"));
    EXPECT_EQ(file.ReadText("Ssize", "3", ""), "0") << "an unnamed series takes no part";
    EXPECT_EQ(file.ReadText("KuwaeB", "1", ""), "0") << "an empty margin is 0";
    EXPECT_EQ(file.ReadText("Other", "tooshi", ""), "2000");
    EXPECT_EQ(file.ReadText("Other", "tonbo", ""), "5");
    const std::string bytes = file.Bytes();
    // The first line, up to and including its CR LF, keeps the file's bytes.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2), kOddBytes.substr(0, kOddBytes.find("\r\n") + 2));
    EXPECT_TRUE(Has(bytes, "[Mine]\r\nnote=\x87\x90\r\n")) << "lines no write touches keep their bytes";
}

TEST(Binding, TheJobPreferencesAreTheWindowsKeys)
{
    Call("load");
    // Stores trim one, series 2 only and grain along the width.
    Call("store-job", "width=1\nheight=1\nquantity=1\ntrim=one\nseries=2\ngrain=width");
    TSettingsFile file = TSettingsFile::InMemory(Call("export"));
    // The window keeps series 2's tick under Check 3 and series 3's under Check 2.
    EXPECT_TRUE(file.ReadFlag("Check", "3", false));
    EXPECT_FALSE(file.ReadFlag("Check", "2", true));
    EXPECT_TRUE(file.ReadFlag("Radio", "1", false));
    // Loading the exported bytes must give back the stored choices.
    const std::string setup = Call("load", file.Bytes());
    EXPECT_TRUE(
        Has(setup, "\"ticked\": [false, true, false, false], \"trim\": \"one\", \"grain\": \"width\""))
        << setup;
}

TEST(Binding, TheBackHeadIsKeptWhenItChanges)
{
    const std::string job = "width=1\nheight=1\nquantity=1\ntrim=one\nseries=2\ngrain=width";
    Call("load");
    // Storing backHead 0 writes no QuoteJob key at all.
    Call("store-job", job + "\nbackHead=0");
    TSettingsFile untouched = TSettingsFile::InMemory(Call("export"));
    EXPECT_EQ(untouched.ReadText("QuoteJob", "backHead", "(none)"), "(none)")
        << "天天 as read: nothing written";
    // A job the fields refuse still keeps the menu's choice.
    Call("store-job", "width=x\nbackHead=2");
    TSettingsFile file = TSettingsFile::InMemory(Call("export"));
    EXPECT_EQ(ReadBackHead(file), TBackHead::HeadLeft);
    const std::string setup = Call("load", file.Bytes());
    // Loading that file shows backHead 2 again.
    EXPECT_TRUE(Has(setup, "\"backHead\": 2}")) << setup;
}

TEST(Binding, OptionFieldsAnswerWithTheRulesTexts)
{
    // The key a, making the number field's text 1a, is refused with the digits-only text.
    EXPECT_EQ(Call("option-key", "field=number\nnext=1a\ntyped=a"),
              "{\"error\": " + JsonString(kOptionDigitsOnlyText) + "}");
    // Leaving tooshi empty fills in 2000. Leaving name1 empty keeps it empty and gives the
    // required text.
    EXPECT_EQ(Call("option-leave", "field=tooshi\ntext="), "{\"text\": \"2000\", \"error\": \"\"}");
    EXPECT_EQ(Call("option-leave", "field=name1\ntext="),
              "{\"text\": \"\", \"error\": " + JsonString(kOptionRequiredText) + "}");
    // A job field turns full-width digits into ASCII and refuses a hyphen.
    EXPECT_EQ(Call("job-field", "２1"), "{\"text\": \"21\"}");
    EXPECT_EQ(Call("job-field", "2-1"), "{\"error\": " + JsonString(kDigitsOnlyText) + "}");
}

TEST(Binding, TheBatchSaysHowItsRowsWentFailedRowsFirst)
{
    Call("load");
    // A quoted field with a line break is one row: rows are the CSV
    // reader's, not the lines.
    const std::string csv = "name,width,height,quantity,trim\n"
                            "\"A4\nflyer\",210,297,3000,two\n" // ok
                            "huge,2000,2000,10,two\n"          // no block fits
                            "zero,100,148,0,two\n"             // a fault
                            "bad,210,297,3000,three\n";        // refused by the batch
    // The answer's first line is the JSON head; the CSV with the results follows.
    const std::string answer = Call("batch", csv);
    const size_t eol = answer.find('\n');
    ASSERT_NE(eol, std::string::npos) << answer;
    const std::string head = answer.substr(0, eol);
    EXPECT_TRUE(Has(head, "\"message\": \"4 行: 成功 1, 取れない 1, 失敗 2\", \"failed\": 2")) << head;
    // The failed rows first, in file order, with the batch's own messages.
    const size_t zero = head.find("\"row\": 3,"), bad = head.find("\"row\": 4,"),
                 ok = head.find("\"row\": 1,"), huge = head.find("\"row\": 2,");
    ASSERT_TRUE(zero != std::string::npos && bad != std::string::npos && ok != std::string::npos &&
                huge != std::string::npos)
        << head;
    // Failed rows 3 and 4 come first in file order, then row 1, then the row that fits nowhere.
    EXPECT_TRUE(zero < bad && bad < ok && ok < huge) << head;
    bool oneCut = false;
    // The batch puts trim: before the parse fault of that column.
    EXPECT_TRUE(Has(head, JsonString("trim: " + ParseTrim("three", oneCut)))) << head;
    EXPECT_TRUE(Has(head, "\"statusName\": \"失敗\"") && Has(head, "\"statusName\": \"取れない\""));
    // The CSV keeps the input columns and adds the result columns after them.
    EXPECT_EQ(answer.substr(eol + 1, 52), "name,width,height,quantity,trim,sheet,cut,numberUp,p");

    // A quote left open: no CSV, the batch's refusal.
    const std::string open = Call("batch", "width,height,quantity\n210,297,3000\n\"91,55,100\n");
    // An open quote gives one error line and no CSV after it.
    EXPECT_TRUE(Has(open, "\"error\": ") && open.find('\n') == std::string::npos) << open;
}

TEST(Binding, ThePagesImpositionFollowsTheJobsColoursAndSides)
{
    Call("load");
    // A 90 x 55 mm card, front and back, as the page reads its boxes.
    const std::string art =
        "\nname=card.pdf\npages=2\nmedia0=0,0,255.118,155.906\nmedia1=0,0,255.118,155.906";
    // The sheet's sides by name, in order: "表,裏" for 表裏別版, "表裏" for 打ち返し.
    const auto sides = [](const std::string& answer) {
        std::string names;
        for (size_t at = answer.find("{\"name\": \""); at != std::string::npos;
             at = answer.find("{\"name\": \"", at + 1)) {
            const size_t from = at + 10;
            names += (names.empty() ? "" : ",") + answer.substr(from, answer.find('"', from) - from);
        }
        return names;
    };
    Call("calculate", Job("90", "55", "1000", "\nfront=4\nback=0"));
    // front=4 and back=0 make the job one-sided, so the two pages draw a warning.
    const std::string oneSided = Call("impose", art);
    EXPECT_TRUE(Has(oneSided, "原稿のページ数が 2 です (片面では 1 ページの PDF が要ります)")) << oneSided;
    EXPECT_EQ(sides(Call("impose", art + "\nmethod=sheetwise")), "表,裏"); // the override
    Call("calculate", Job("90", "55", "1000", "\nfront=4\nback=4\ntwoSided=sheetwise"));
    // A sheetwise job gives two sides without the override.
    EXPECT_EQ(sides(Call("impose", art)), "表,裏");
    // The page hands over every colourant name it met; the spots among
    // them are the core's to say. A spot colour the job counts is not
    // warned of.
    const std::string gold = "\nname=card.pdf\npages=1\nmedia0=0,0,255.118,155.906\ncolourants=4"
                             "\ncolourant0=All\ncolourant1=Gold\ncolourant2=Cyan\ncolourant3=Gold";
    Call("calculate", Job("90", "55", "1000", "\nfront=4\nback=0\nspotFront=0"));
    // With no spot colour in the job, the Gold among the colourants is warned of. With one spot
    // colour it is not, though Gold is listed twice.
    EXPECT_TRUE(Has(Call("impose", gold), "原稿の特色 (Gold) が仕事の特色数 0 を超えています"));
    Call("calculate", Job("90", "55", "1000", "\nfront=4\nback=0\nspotFront=1"));
    EXPECT_FALSE(Has(Call("impose", gold), "原稿の特色"));
}

} // namespace
} // namespace pel
