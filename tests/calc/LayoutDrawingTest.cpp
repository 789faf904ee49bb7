/*
 * Checks BuildLayoutDrawing, which turns one block of a calculated TLayoutTable and the layout
 * settings into a picture in millimetres. The picture holds the cut size, the margins, the usable
 * rectangle, pieces in columns and rows, and the caption and figure texts. A drawing is only built
 * after RunCalculate on the same table; the fixture's Draw runs a 210 x 297 job of 1000 and then
 * draws one block. ExpectClean is the geometric check the block tests share. PercentText, the
 * rounding behind the area figure, is tested last.
 */
#include <gtest/gtest.h>

#include "CalcTestSupport.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/job/Job.h"

namespace pel {
namespace {

using test::RecordingSelection;
using test::TempDir;
using test::WorkedExampleSettings;
using test::WriteSettings;

// dir_ is declared before path_, and members are built in declaration order, so the directory
// exists when path_ is named. SetUp then writes the worked example into it.
class LayoutDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { WriteSettings(path_, WorkedExampleSettings()); }

    // The layout settings are read with the same oneCut as the calculation. A drawing built with
    // settings that differ from those of the calculation is refused, as a later test shows.
    TLayoutDrawing Draw(int block, bool oneCut = false, std::array<bool, 4> series = {true, true, true, true})
    {
        RecordingSelection sel(table_, "1000");
        RunCalculate(table_, {"210", "297", "1000", oneCut, series}, path_, sel);
        return BuildLayoutDrawing(table_, block, ReadLayoutSettings(path_, oneCut));
    }

    TempDir dir_;
    std::string path_ = dir_.File("Pelminar.ini");
    TLayoutTable table_;
};

// Every piece inside the usable rectangle, no two overlapping, and each
// one's nearest neighbour to the right and above exactly g away.
void ExpectClean(const TLayoutDrawing& d, const std::string& where)
{
    // Piece coordinates are relative to the usable rectangle's bottom-left corner, so each piece
    // must lie between 0 and the usable width and height.
    for (size_t i = 0; i < d.pieces.size(); ++i) {
        const TMmRect& a = d.pieces[i].rect;
        EXPECT_GE(a.x, 0) << where;
        EXPECT_GE(a.y, 0) << where;
        EXPECT_LE(a.x + a.width, d.usable.width) << where;
        EXPECT_LE(a.y + a.height, d.usable.height) << where;
        // INT32_MAX means no neighbour was found, so the last piece in a row or column has no gap
        // to check.
        int32_t right = INT32_MAX, above = INT32_MAX;
        for (size_t j = 0; j < d.pieces.size(); ++j) {
            const TMmRect& b = d.pieces[j].rect;
            if (i == j)
                continue;
            // Half-open test: pieces that only touch at an edge do not overlap. One-cut mode, with
            // a gap of 0, relies on that.
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << where << ": pieces " << i << " and " << j;
            // Only pieces in the same row and to the right count, and the nearest one sets the
            // gap.
            if (b.y == a.y && b.x > a.x)
                right = std::min(right, b.x - (a.x + a.width));
            if (b.x == a.x && b.y > a.y)
                above = std::min(above, b.y - (a.y + a.height));
        }
        if (right != INT32_MAX) {
            EXPECT_EQ(right, d.gap) << where << ": piece " << i;
        }
        if (above != INT32_MAX) {
            EXPECT_EQ(above, d.gap) << where << ": piece " << i;
        }
    }
}

// One block's expected picture in the worked example. Rows of 0 with pieces 0 x 0 mean the block
// takes no piece.
struct BlockCase {
    int block;
    int32_t cutW, cutH; // P across, G up
    char orientation;
    int32_t columns, rows, pieceW, pieceH;
    int32_t lastX, lastY; // bottom-left corner of the last piece
};

// 210 x 297, two cuts, on the worked example's sheets (gripper 12, tail 5,
// trim 3 on the long edge): the usable rectangle starts at (3, 15).
const BlockCase kWorkedExample[] = {
    {1, 1091, 788, 'B', 5, 2, 210, 297, 852, 300}, {2, 788, 545, 'A', 2, 2, 297, 210, 300, 213},
    {3, 545, 394, 'B', 2, 1, 210, 297, 213, 0},    {4, 394, 272, 'A', 1, 1, 297, 210, 0, 0},
    {5, 1085, 765, 'B', 5, 2, 210, 297, 852, 300}, {6, 765, 542, 'A', 2, 2, 297, 210, 300, 213},
    {7, 542, 382, 'B', 2, 1, 210, 297, 213, 0},    {8, 382, 271, 'A', 1, 1, 297, 210, 0, 0},
    {9, 939, 636, 'B', 4, 2, 210, 297, 639, 300},  {10, 636, 469, 'A', 2, 2, 297, 210, 300, 213},
    {11, 469, 318, 'A', 1, 1, 297, 210, 0, 0},     {12, 318, 234, 'A', 1, 1, 297, 210, 0, 0},
    {13, 880, 625, 'B', 4, 2, 210, 297, 639, 300}, {14, 625, 440, 'B', 2, 1, 210, 297, 213, 0},
    {15, 440, 312, 'A', 1, 1, 297, 210, 0, 0},     {16, 312, 220, 'B', 1, 0, 0, 0, 0, 0},
};

// Block 2 traced: 788 - 3 - 3 = 782 usable across. Two 297 pieces with one gap of 3 use 597, and
// the last piece starts at 297 + 3 = 300.
TEST_F(LayoutDrawingTest, WorkedExampleOnEveryBlock)
{
    for (const BlockCase& c : kWorkedExample) {
        const TLayoutDrawing d = Draw(c.block);
        const std::string where = "block " + std::to_string(c.block);
        EXPECT_EQ(d.cutWidth, c.cutW) << where;
        EXPECT_EQ(d.cutHeight, c.cutH) << where;
        EXPECT_EQ(d.gripper, 12) << where;
        EXPECT_EQ(d.tail, 5) << where;
        EXPECT_EQ(d.trim, 3) << where;
        EXPECT_EQ(d.gap, 3) << where;
        // Usable rectangle: corners (t, KuwaeF + t) and (P - t, G - KuwaeB - t).
        EXPECT_EQ(d.usable.x, 3) << where;
        EXPECT_EQ(d.usable.y, 15) << where;
        EXPECT_EQ(d.usable.x + d.usable.width, c.cutW - 3) << where;
        // The top margin is cutH - 8: the tail of 5 plus the trim of 3.
        EXPECT_EQ(d.usable.y + d.usable.height, c.cutH - 8) << where;
        EXPECT_EQ(d.orientation, c.orientation) << where;
        EXPECT_EQ(d.columns, c.columns) << where;
        EXPECT_EQ(d.rows, c.rows) << where;
        EXPECT_EQ(d.numberUp, table_.BlockNumberUp(c.block)) << where;
        ASSERT_EQ(static_cast<int32_t>(d.pieces.size()), c.columns * c.rows) << where;
        // A block with no pieces gives a note and "-" as the area, instead of positions to check.
        if (d.pieces.empty()) {
            EXPECT_EQ(d.note, "1丁も取れません") << where;
            EXPECT_EQ(d.pieceArea, "-") << where;
            continue;
        }
        EXPECT_TRUE(d.note.empty()) << where;
        const TMmRect& first = d.pieces.front().rect;
        const TMmRect& last = d.pieces.back().rect;
        EXPECT_EQ(first.x, 0) << where;
        EXPECT_EQ(first.y, 0) << where;
        EXPECT_EQ(first.width, c.pieceW) << where;
        EXPECT_EQ(first.height, c.pieceH) << where;
        EXPECT_EQ(last.x, c.lastX) << where;
        EXPECT_EQ(last.y, c.lastY) << where;
        EXPECT_EQ(last.x + last.width, c.lastX + c.pieceW) << where;
        EXPECT_EQ(last.y + last.height, c.lastY + c.pieceH) << where;
        ExpectClean(d, where);
    }
}

// 58.1 comes from 4 x 210 x 297 = 249480 over 788 x 545 = 429460. The up leftover is 522 - (2 x
// 210 + 3) = 99.
TEST_F(LayoutDrawingTest, CaptionAndFigures)
{
    const TLayoutDrawing d = Draw(2);
    EXPECT_EQ(d.caption, "4/6判 半切");
    EXPECT_EQ(Draw(10).caption, "菊判 半切");
    // 4 x 210 x 297 of 788 x 545; leftovers 782 - 597 across and 522 - 423 up.
    EXPECT_EQ(d.pieceArea, "58.1");
    const std::vector<std::string> expected = {"断裁 788 × 545 mm", "有効 782 × 522 mm", "2 × 2 = 4丁",
                                               "取り率 58.1%", "余り 右 185 mm・上 99 mm"};
    EXPECT_EQ(d.figures, expected);
}

// With no gap, the fifth piece starts at 4 x 210 = 840 and the second row at 297.
TEST_F(LayoutDrawingTest, OneCutPacksPiecesEdgeToEdge)
{
    const TLayoutDrawing d = Draw(1, true);
    EXPECT_EQ(d.gap, 0);
    EXPECT_EQ(d.columns, 5);
    EXPECT_EQ(d.pieces.back().rect.x, 840);
    EXPECT_EQ(d.pieces.back().rect.y, 297);
    ExpectClean(d, "one cut");
}

// Setting KuwaeHen/1 to 0 moves series 1's gripper to the short edge. The orientation letter
// flips, but the pieces keep their places.
TEST_F(LayoutDrawingTest, GripperOnTheShortEdgeDrawsTheSamePicture)
{
    // The counts change places, the sheet does not: 5 across, 2 up either way.
    const TLayoutDrawing longEdge = Draw(1);
    WriteSettings(path_, {{"KuwaeHen/1", "0"}});
    const TLayoutDrawing shortEdge = Draw(1);
    EXPECT_EQ(longEdge.orientation, 'B');
    EXPECT_EQ(shortEdge.orientation, 'A');
    EXPECT_EQ(shortEdge.columns, 5);
    EXPECT_EQ(shortEdge.rows, 2);
    ASSERT_EQ(shortEdge.pieces.size(), longEdge.pieces.size());
    for (size_t i = 0; i < shortEdge.pieces.size(); ++i) {
        EXPECT_EQ(shortEdge.pieces[i].rect.x, longEdge.pieces[i].rect.x);
        EXPECT_EQ(shortEdge.pieces[i].rect.y, longEdge.pieces[i].rect.y);
        EXPECT_EQ(shortEdge.pieces[i].rect.width, longEdge.pieces[i].rect.width);
    }
}

// Series 3 unticked leaves block 9 empty. The drawing still gives the cut, a usable width of 939 -
// 6 = 933, no orientation, a note and two figures.
TEST_F(LayoutDrawingTest, EmptyBlockHasTheCutAndANote)
{
    const TLayoutDrawing d = Draw(9, false, {true, true, false, true}); // 菊 not ticked
    EXPECT_TRUE(table_.IsEmpty(9));
    EXPECT_EQ(d.orientation, 0);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_EQ(d.note, "計算の対象外です");
    EXPECT_EQ(d.cutWidth, 939);
    EXPECT_EQ(d.usable.width, 933);
    EXPECT_EQ(d.figures.size(), 2u);
}

// Changing KuwaeF/1 after the calculation refuses block 1 with ELayoutStale, while block 5 still
// draws. Block 17 is outside 1 to 16.
TEST_F(LayoutDrawingTest, SettingsChangedAfterTheCalculateAreRefused)
{
    RecordingSelection sel(table_, "1000");
    RunCalculate(table_, {"210", "297", "1000", false, {true, true, true, true}}, path_, sel);
    WriteSettings(path_, {{"KuwaeF/1", "20"}});
    EXPECT_THROW(BuildLayoutDrawing(table_, 1, ReadLayoutSettings(path_, false)), ELayoutStale);
    EXPECT_NO_THROW(BuildLayoutDrawing(table_, 5, ReadLayoutSettings(path_, false)));
    EXPECT_THROW(BuildLayoutDrawing(table_, 17, ReadLayoutSettings(path_, false)), std::out_of_range);
}

// Every combination of Kamime setting, grain and piece turn is covered, and every block's piece
// count must equal BlockNumberUp.
TEST_F(LayoutDrawingTest, PiecesAlwaysMatchTheNumberUpUnderTheGrainRule)
{
    // Where the grain drops a count, the picture shows the one that stays,
    // also where that one is 0 and the dropped one was not (297 x 210 on
    // the eighth cuts).
    for (const char* sheet : {"T", "Y"}) {
        WriteSettings(path_,
                      {{"Kamime/1", sheet}, {"Kamime/2", sheet}, {"Kamime/3", sheet}, {"Kamime/4", sheet}});
        for (TJobGrain grain : {TJobGrain::Height, TJobGrain::Width}) {
            for (auto [w, h] : {std::pair{"210", "297"}, std::pair{"297", "210"}}) {
                RecordingSelection sel(table_, "1000");
                TJobInput job{w, h, "1000", false, {true, true, true, true}};
                job.grain = grain;
                RunCalculate(table_, job, path_, sel);
                for (int block = 1; block <= 16; ++block) {
                    const TLayoutDrawing d =
                        BuildLayoutDrawing(table_, block, ReadLayoutSettings(path_, false));
                    EXPECT_EQ(static_cast<int32_t>(d.pieces.size()), table_.BlockNumberUp(block))
                        << sheet << ", grain " << static_cast<int>(grain) << ", " << w << " x " << h
                        << ", block " << block;
                }
            }
        }
    }
}

// The result must be no pieces and a note, rather than an attempt to place the counts.
TEST_F(LayoutDrawingTest, HugeCountsAreNotDrawn)
{
    // A width of 0 in two-cut mode divides by the gap alone.
    RecordingSelection sel(table_, "1000");
    RunCalculate(table_, {"00", "297", "1000", false, {true, true, true, true}}, path_, sel);
    const TLayoutDrawing d = BuildLayoutDrawing(table_, 1, ReadLayoutSettings(path_, false));
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_FALSE(d.note.empty());
}

// Rounds half up to one decimal, as 2/3 gives 66.7. A whole of 0 gives "-", a negative part keeps
// its sign, and very large equal values still give 100.0.
TEST(PercentText, RoundsToOneDecimal)
{
    const struct {
        int64_t part, whole;
        const char* text;
    } cases[] = {{1, 3, "33.3"},   {2, 3, "66.7"},
                 {1, 2000, "0.1"}, {0, 5, "0.0"},
                 {5, 5, "100.0"},  {1, 0, "-"},
                 {-1, 3, "-33.3"}, {INT64_C(4611686014132420609), INT64_C(4611686014132420609), "100.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

} // namespace
} // namespace pel
