// pelminar-calc --best: the layouts it prints are sound, belong to the
// right block and frame, and the picture is the best layout.
#include <gtest/gtest.h>

#include <regex>

#include <fstream>
#include <sstream>

#include "../calc/CalcProcess.h"
#include "LayoutCheck.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/job/JobJson.h"

namespace pel::test {
namespace {

// Runs the calculator as a separate process in the test's directory and returns its status and
// output streams.
CalcRun RunCalc(const TempDir& dir, std::vector<std::string> args)
{
    return RunCalcProcess(dir, std::move(args));
}

// The "best" object of each of the sixteen table entries, read back.
struct Printed {
    // Usable size, piece size and gap are filled in so CheckLayout can judge the printed regions
    // and pieces.
    TBestLayout layout;
    std::vector<TMmRect> pieces;
    int usable1 = 0, usable2 = 0; // the table's cells, 0 for "-"
};

// Reads the printed JSON as text with regular expressions, so it depends on the exact spacing and
// line breaks of the output. Piece size and gap are not printed with each entry, so the caller
// passes them in. An entry that doesn't match is skipped without notice, which is why callers
// assert that sixteen were read.
std::vector<Printed> ReadBest(const std::string& json, int32_t w, int32_t h, int32_t g)
{
    // Groups: 1 and 2 are the table cells, 3 the count, 4 proven, 5 the bound, 6 and 7 the usable
    // frame (which may be negative), 8 and 9 the text of the regions and pieces lists. Because it
    // requires "pieces": [, an entry whose pieces are printed as null does not match.
    static const std::regex entry(
        R"re(\{"block": \d+, "Usable1": "(-|\d+)", "Usable2": "(-|\d+)"[^\n]*\n\s*"best": \{"count": (\d+), )re"
        R"re("proven": (true|false), "bound": (\d+), "usable": \{"width": (-?\d+), "height": (-?\d+)\},\n)re"
        R"re(\s*"regions": \[([^\]]*)\],\n\s*"pieces": \[([^\]]*)\])re");
    static const std::regex region(
        R"re(\{"x": (\d+), "y": (\d+), "columns": (\d+), "rows": (\d+), "turned": (true|false)\})re");
    static const std::regex piece(R"re(\{"x": (\d+), "y": (\d+), "width": (\d+), "height": (\d+)\})re");
    std::vector<Printed> all;
    // Matches come in output order, so index i is block i + 1 once all sixteen have matched.
    for (std::sregex_iterator m(json.begin(), json.end(), entry), end; m != end; ++m) {
        Printed p;
        p.usable1 = (*m)[1] == "-" ? 0 : std::stoi((*m)[1]);
        p.usable2 = (*m)[2] == "-" ? 0 : std::stoi((*m)[2]);
        TBestLayout& l = p.layout;
        l.count = std::stoll((*m)[3]);
        l.proven = (*m)[4] == "true";
        l.bound = std::stoll((*m)[5]);
        l.usableWidth = std::stoi((*m)[6]);
        l.usableHeight = std::stoi((*m)[7]);
        l.pieceWidth = w;
        l.pieceHeight = h;
        l.gap = g;
        const std::string regions = (*m)[8], pieces = (*m)[9];
        // end is the default iterator declared in the outer loop; it serves as the end of every
        // sregex_iterator.
        for (std::sregex_iterator r(regions.begin(), regions.end(), region); r != end; ++r)
            l.regions.push_back({std::stoi((*r)[1]), std::stoi((*r)[2]), std::stoi((*r)[3]),
                                 std::stoi((*r)[4]), (*r)[5] == "true"});
        for (std::sregex_iterator q(pieces.begin(), pieces.end(), piece); q != end; ++q)
            p.pieces.push_back(
                {std::stoi((*q)[1]), std::stoi((*q)[2]), std::stoi((*q)[3]), std::stoi((*q)[4])});
        all.push_back(std::move(p));
    }
    return all;
}

// Each test gets a temporary directory with a settings file seeded from the worked example; a
// test's own WriteSettings calls change keys in that same file before it runs the calculator.
class CliBest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini_ = dir_.File("Pelminar.ini");
        WriteEmptyFile(ini_);
        WriteSettings(ini_, WorkedExampleSettings());
    }
    CalcRun Calc(std::vector<std::string> args)
    {
        // The settings option goes first so it stands ahead of the positional size and quantity
        // arguments.
        args.insert(args.begin(), {"--settings", ini_});
        return RunCalc(dir_, args);
    }
    TempDir dir_;
    std::string ini_;
};

TEST_F(CliBest, EveryBlockGetsASoundLayoutInItsOwnFrame)
{
    for (const char* trim : {"two", "one"}) {
        const CalcRun run = Calc({"--json", "--best", "--trim", trim, "210", "297", "3000"});
        ASSERT_EQ(run.status, 0) << trim;
        // Comparing with a std::string compares the text; trim "one" means no gap between pieces,
        // "two" means a gap of 3.
        const int32_t g = trim == std::string("one") ? 0 : 3;
        const std::vector<Printed> best = ReadBest(run.out, 210, 297, g);
        ASSERT_EQ(best.size(), 16u) << trim;
        for (std::size_t i = 0; i < best.size(); ++i) {
            const Printed& p = best[i];
            const std::string what = std::string(trim) + " block " + std::to_string(i + 1);
            EXPECT_EQ(CheckLayout(p.layout, p.pieces), "") << what;
            // The gripper on the long edge: Usable1 runs across.
            EXPECT_EQ(p.layout.usableWidth, p.usable1) << what;
            EXPECT_EQ(p.layout.usableHeight, p.usable2) << what;
            EXPECT_TRUE(p.layout.proven) << what;
            // The count must equal the library's own search on the same two cells, so the command
            // line and FindBestLayout agree block by block.
            EXPECT_EQ(p.layout.count, FindBestLayout(p.usable1, p.usable2, 210, 297, g).count) << what;
        }
        EXPECT_EQ(best[0].layout.count, 11) << trim << ": one turned strip on the 4/6 full sheet";
    }
}

TEST_F(CliBest, GripperOnTheShortEdgeTurnsTheFrame)
{
    // Changes only series 1's setting, so only block 1's frame is checked for the swap of Usable1
    // and Usable2.
    WriteSettings(ini_, {{"KuwaeHen/1", "0"}});
    const CalcRun run = Calc({"--json", "--best", "210", "297", "3000"});
    ASSERT_EQ(run.status, 0);
    const std::vector<Printed> best = ReadBest(run.out, 210, 297, 3);
    ASSERT_EQ(best.size(), 16u);
    EXPECT_EQ(best[0].layout.usableWidth, best[0].usable2);
    EXPECT_EQ(best[0].layout.usableHeight, best[0].usable1);
    EXPECT_EQ(CheckLayout(best[0].layout, best[0].pieces), "");
}

TEST_F(CliBest, EmptyBlocksHaveNoPieces)
{
    // With only series 1 calculated, blocks 5 to 16 are empty. They still match the entry pattern,
    // so each must print its pieces as an empty list rather than null.
    const CalcRun run = Calc({"--json", "--best", "--series", "1", "210", "297", "3000"});
    ASSERT_EQ(run.status, 0);
    const std::vector<Printed> best = ReadBest(run.out, 210, 297, 3);
    ASSERT_EQ(best.size(), 16u);
    for (int block = 5; block <= 16; ++block) {
        EXPECT_EQ(best[block - 1].layout.count, 0) << block;
        EXPECT_TRUE(best[block - 1].pieces.empty()) << block;
        EXPECT_TRUE(best[block - 1].layout.regions.empty()) << block;
    }
    EXPECT_EQ(best[0].layout.count, 11);
}

TEST_F(CliBest, PictureIsTheBestLayout)
{
    const CalcRun grid = Calc({"--svg", "-", "--block", "1", "210", "297", "3000"});
    const CalcRun best = Calc({"--svg", "-", "--best", "--block", "1", "210", "297", "3000"});
    ASSERT_EQ(grid.status, 0);
    ASSERT_EQ(best.status, 0);
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        // The search restarts one character past each hit, so every occurrence is counted.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // The plain picture draws the 10-up grid and the best one draws 11 pieces.
    EXPECT_EQ(count(grid.out, "class=\"piece\""), 10u);
    EXPECT_EQ(count(best.out, "class=\"piece\""), 11u);
    // Six of the eleven lie turned against the grid's and are coloured so.
    EXPECT_EQ(count(best.out, layout_colour::kTurnedPiece), 6u);
}

// With the grain of every sheet given and the job asking for one, every
// block lets the piece lie one way only: the best layout is that grid.
TEST_F(CliBest, GrainAllowsNoTurnedPieces)
{
    WriteSettings(ini_, {{"Kamime/1", "T"}, {"Kamime/2", "Y"}, {"Kamime/3", "T"}, {"Kamime/4", "Y"}});
    const CalcRun run = Calc({"--json", "--best", "--grain", "height", "210", "297", "3000"});
    ASSERT_EQ(run.status, 0);
    const std::vector<Printed> best = ReadBest(run.out, 210, 297, 3);
    ASSERT_EQ(best.size(), 16u);
    // Each block's table line carries both orientations' counts; the larger of the two is the
    // count the best layout must equal when grain allows only one way.
    static const std::regex counts(R"re("CountA": "(\d+)"[^\n]*"CountB": "(\d+)")re");
    std::vector<int64_t> numberUp;
    for (std::sregex_iterator m(run.out.begin(), run.out.end(), counts), end; m != end; ++m)
        numberUp.push_back(std::max(std::stoll((*m)[1]), std::stoll((*m)[2])));
    ASSERT_EQ(numberUp.size(), 16u);
    for (std::size_t i = 0; i < best.size(); ++i) {
        EXPECT_EQ(best[i].layout.count, numberUp[i]) << "block " << i + 1;
        // At most one region means the layout is a single grid, with no turned strip.
        EXPECT_LE(best[i].layout.regions.size(), 1u) << "block " << i + 1;
    }
}

// Small pieces: a block of more than the limit gives its regions and no
// pieces, the others list theirs, so a run stays within its total; --help
// says both limits.
TEST_F(CliBest, ListsAtMostTheLimitOfPieces)
{
    // Pieces of 10 × 15 put more than kMostListedPieces on the full sheets but fewer on the
    // eighths.
    const CalcRun run = Calc({"--json", "--best", "10", "15", "3000"});
    ASSERT_EQ(run.status, 0);
    // Read by hand: the pieces' lists are too long for std::regex.
    auto occurrences = [](const std::string& text, const std::string& what) {
        int64_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    static const std::regex region(R"re("columns": (\d+), "rows": (\d+))re");
    int blocks = 0, unlisted = 0;
    int64_t listedInRun = 0;
    const std::string key = "\"best\": {\"count\": ";
    // The output is split at each best key; each chunk runs to the next key, or to the end of the
    // output for the last block.
    for (std::size_t at = run.out.find(key); at != std::string::npos;) {
        const std::size_t next = run.out.find(key, at + 1);
        const std::string best =
            run.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        const std::string what = "block " + std::to_string(++blocks);
        // stoll stops at the first character that is not a digit, so it reads just the count.
        const int64_t count = std::stoll(best.substr(key.size()));
        const std::size_t regionsAt = best.find("\"regions\": [");
        const std::size_t piecesAt = best.find("\"pieces\": ");
        ASSERT_NE(regionsAt, std::string::npos) << what;
        ASSERT_NE(piecesAt, std::string::npos) << what;
        // The region objects contain no ']', so the first one after the list's start closes it.
        const std::string regions = best.substr(regionsAt, best.find(']', regionsAt) - regionsAt);
        int64_t inRegions = 0;
        for (std::sregex_iterator r(regions.begin(), regions.end(), region), end; r != end; ++r)
            inRegions += std::stoll((*r)[1]) * std::stoll((*r)[2]);
        EXPECT_EQ(inRegions, count) << what;
        // The pieces' list: "null" or "[...]", before the object's end or its order.
        const std::string pieces = best.substr(
            piecesAt + 10, best.find('}', best.find_first_of("n]", piecesAt + 10)) - piecesAt - 10);
        // Each listed piece has exactly one width key, so counting them counts the pieces.
        const int64_t listed = occurrences(pieces, "\"width\"");
        if (count > kMostListedPieces) {
            EXPECT_EQ(pieces.substr(0, 4), "null") << what;
            ++unlisted;
        } else {
            EXPECT_EQ(listed, count) << what;
        }
        listedInRun += listed;
    }
    EXPECT_EQ(blocks, 16);
    EXPECT_GT(unlisted, 0) << "the full sheets hold more than the limit";
    EXPECT_LT(unlisted, 16) << "the eighths hold less";
    // Blocks printed as null add nothing here, so the sum is what the run listed in all.
    EXPECT_LE(listedInRun, kMostListedPiecesPerRun);

    const CalcRun help = Calc({"--help"});
    EXPECT_NE(help.out.find(std::to_string(kMostListedPieces)), std::string::npos);
    EXPECT_NE(help.out.find(std::to_string(kMostListedPiecesPerRun)), std::string::npos);
}

// Each best layout has its own order at its own count, beside the grid's
// order of the block, with the same fields.
TEST_F(CliBest, BestLayoutHasItsOwnOrder)
{
    WriteSettings(ini_, {{"Mitsumori/renryo1", "80"}, {"Mitsumori/tanka1", "200"}, {"Mitsumori/yobi", "10"}});
    const CalcRun run = Calc({"--json", "--best", "--series", "1", "210", "297", "3001"});
    ASSERT_EQ(run.status, 0);
    // Captures the block number and its best count; the text after the match, up to the next block
    // entry, is searched for that block's own order.
    static const std::regex block(R"re(\{"block": (\d+), [^\n]*\n\s*"best": \{"count": (\d+),)re");
    static const std::regex order(R"re("order": \{"printedSheets": (\d+), "fullSheets": (\d+)[^}]*\})re");
    int withOrder = 0;
    for (std::sregex_iterator m(run.out.begin(), run.out.end(), block), end; m != end; ++m) {
        const int n = std::stoi((*m)[1]);
        const int64_t count = std::stoll((*m)[2]);
        const std::string rest = m->suffix().str();
        const std::string own = rest.substr(0, rest.find("{\"block\": "));
        std::smatch o;
        const bool has = std::regex_search(own, o, order);
        // Only blocks 1 to 4 belong to the calculated series, and an empty layout gets no order.
        EXPECT_EQ(has, n <= 4 && count > 0) << "block " << n; // only 4/6 is calculated
        if (has) {
            ++withOrder;
            // Printed sheets are the quantity divided by the count, rounded up, plus 10 spares: at
            // 11-up, 3001 / 11 rounds up to 273, giving 283.
            EXPECT_EQ(std::stoll(o[1]), (3001 + count - 1) / count + 10) << "block " << n;
        }
    }
    EXPECT_EQ(withOrder, 4);
    // 4/6 full: 11-up, 273 passes + 10 spares; the grid's own order stays at 10-up.
    EXPECT_NE(
        run.out.find(
            R"("order": {"printedSheets": 283, "fullSheets": 283, "reams": "0.283", "kg": "22.6", "yen": 4528}})"),
        std::string::npos);
    EXPECT_NE(
        run.out.find(
            R"("order": {"printedSheets": 311, "fullSheets": 311, "reams": "0.311", "kg": "24.9", "yen": 4976})"),
        std::string::npos);
}

// The picture of the best layout ends with that layout's own order, as the
// window's does; the plain picture with the grid's.
TEST_F(CliBest, BestPictureEndsWithItsOwnOrder)
{
    WriteSettings(ini_, {{"Mitsumori/renryo1", "80"}, {"Mitsumori/tanka1", "200"}, {"Mitsumori/yobi", "10"}});
    const CalcRun best =
        Calc({"--svg", "-", "--best", "--block", "1", "--series", "1", "210", "297", "3001"});
    const CalcRun grid = Calc({"--svg", "-", "--block", "1", "--series", "1", "210", "297", "3001"});
    ASSERT_EQ(best.status, 0) << best.err;
    ASSERT_EQ(grid.status, 0) << grid.err;
    // The best picture ends with the 11-up order and never shows the grid's 311 sheets; the plain
    // picture shows 311 and no best count.
    EXPECT_NE(best.out.find("最適 11丁で 全紙 283枚"), std::string::npos) << best.out;
    EXPECT_EQ(best.out.find("全紙 311枚"), std::string::npos);
    EXPECT_NE(grid.out.find("全紙 311枚"), std::string::npos) << grid.out;
    EXPECT_EQ(grid.out.find("最適"), std::string::npos);
}

TEST_F(CliBest, OnlyWithJsonOrSvg)
{
    // Status 64 is returned when --best is given without --json or --svg, and without --best the
    // JSON carries no best key.
    EXPECT_EQ(Calc({"--best", "210", "297", "3000"}).status, 64);
    const CalcRun plain = Calc({"--json", "210", "297", "3000"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out.find("\"best\""), std::string::npos);
}

} // namespace
} // namespace pel::test
