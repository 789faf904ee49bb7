/*
 * Runs ComputeUsableArea over a settings file built from the worked example plus each case's
 * changes. It checks both usable dimensions of all 16 blocks against kWorked, with per-block
 * overrides, and checks that each block is left empty with piece width "-".
 */
#include <gtest/gtest.h>

#include <map>

#include "CalcTestSupport.h"
#include "calc/grid/UsableArea.h"

namespace pel {
namespace {

using test::KeyValues;

// Usable1 / Usable2 of blocks 1..16 in the worked example.
const int32_t kWorked[16][2] = {
    {1085, 765}, {782, 522}, {539, 371}, {388, 249}, // 4/6 788 x 1091
    {1079, 742}, {759, 519}, {536, 359}, {376, 248}, // B 765 x 1085
    {933, 613},  {630, 446}, {463, 295}, {312, 211}, // 菊 636 x 939
    {874, 602},  {619, 417}, {434, 289}, {306, 197}, // A 625 x 880
};

struct Case {
    const char* name;
    bool workedBase; // start from the worked-example settings, else from an empty file
    KeyValues changes;
    int32_t t;
    std::map<int, std::pair<int32_t, int32_t>> differing; // blocks that differ from kWorked
    bool allMinusSix = false;
};

// Traced differences from kWorked. KuwaeHen/1 set to 0 or to 2 swaps the two values of blocks 1–4.
// KuwaeF/2 set to 100 lowers Usable2 of blocks 5–8 by 88 each (742 to 654). Two margins of
// 2147483647 wrap to -2 when summed, and Usable2 of blocks 1–4 then rises by 19 (765 to 784).
const Case kCases[] = {
    {"WorkedExample", true, {}, 3, {}},
    {"ShortEdgeSwapsSeries1",
     true,
     {{"KuwaeHen/1", "0"}},
     3,
     {{1, {765, 1085}}, {2, {522, 782}}, {3, {371, 539}}, {4, {249, 388}}}},
    {"GripperEdgeTwoCountsAsShort",
     true,
     {{"KuwaeHen/1", "2"}},
     3,
     {{1, {765, 1085}}, {2, {522, 782}}, {3, {371, 539}}, {4, {249, 388}}}},
    {"Row2MarginsOnlyTouchSeries2",
     true,
     {{"KuwaeF/2", "100"}},
     3,
     {{5, {1079, 654}}, {6, {759, 431}}, {7, {536, 271}}, {8, {376, 160}}}},
    {"NoTrimMarks", true, {}, 0, {}}, // checked separately below
    // Margins that sum past the 32-bit range wrap like the hardware does.
    {"MarginSumWraps",
     true,
     {{"KuwaeF/1", "2147483647"}, {"KuwaeB/1", "2147483647"}},
     3,
     {{1, {1085, 784}}, {2, {782, 541}}, {3, {539, 390}}, {4, {388, 268}}}},
    {"EmptyFile", false, {}, 3, {}, true},
};

class UsableArea : public ::testing::TestWithParam<Case> {};

TEST_P(UsableArea, WritesBothDimensionsOfEveryBlock)
{
    const Case& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    // Settings are layered on an empty file: the worked example first, then the case's changes, so
    // a change overrides the base key.
    test::WriteEmptyFile(path);
    if (c.workedBase)
        test::WriteSettings(path, test::WorkedExampleSettings());
    test::WriteSettings(path, c.changes);

    TLayoutTable table;
    TSettingsFile settings(path);
    ComputeUsableArea(table, settings, c.t);

    for (int block = 1; block <= 16; ++block) {
        std::pair<int32_t, int32_t> expected{kWorked[block - 1][0], kWorked[block - 1][1]};
        // The order matters. An empty file gives -6 for every block, whatever t is. With t of 0,
        // each worked value is 6 larger. An entry in differing then replaces both values.
        if (c.allMinusSix)
            expected = {-6, -6};
        else if (c.t == 0)
            expected = {expected.first + 6, expected.second + 6};
        if (auto it = c.differing.find(block); it != c.differing.end())
            expected = it->second;
        EXPECT_EQ(table.ReadNumber(block, TCell::Usable1), expected.first) << "block " << block;
        EXPECT_EQ(table.ReadNumber(block, TCell::Usable2), expected.second) << "block " << block;
        EXPECT_EQ(table.Text(block, TCell::PieceWidth), "-");
        EXPECT_TRUE(table.IsEmpty(block));
    }
    // With t of 0, block 1 measures 1091 by 771.
    if (c.t == 0) {
        EXPECT_EQ(table.ReadNumber(1, TCell::Usable1), 1091);
        EXPECT_EQ(table.ReadNumber(1, TCell::Usable2), 771);
    }
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, UsableArea, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pel
