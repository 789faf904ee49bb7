/*
 * Checks which calculation blocks ApplyCalcTargets empties, given four series tick flags and
 * Check2/N keys in a real settings file. Each parameterised case writes its keys to a fresh
 * temporary file and fills all sixteen blocks of a TLayoutTable with their own block number. It
 * then applies the targets and expects emptied blocks to read "-" in Usable1 while the others keep
 * their number. A separate test reads a missing settings file.
 */
#include <gtest/gtest.h>

#include <set>

#include "CalcTestSupport.h"
#include "calc/grid/CalcTargets.h"

namespace pel {
namespace {

// One case holds the four series flags, the Check2 keys written before the run, and the block
// numbers (1 to 16) expected empty afterwards.
struct Case {
    const char* name;
    std::array<bool, 4> ticked;
    test::KeyValues check2;
    std::set<int> emptied;
};

// Per these cases, series n owns blocks 4n-3 to 4n and Check2/N addresses block N. An unticked
// series empties its four blocks whatever their keys say. Only "0" turns a target off, while "2",
// "-1" and "no" leave it on.
const Case kCases[] = {
    {"NoKeysAllTickedKeepsEverything", {true, true, true, true}, {}, {}},
    {"UntickedSeries2IgnoresItsKeys",
     {true, false, true, true},
     {{"Check2/5", "1"}, {"Check2/6", "1"}, {"Check2/7", "1"}, {"Check2/8", "1"}},
     {5, 6, 7, 8}},
    {"OneTargetOff", {true, true, true, true}, {{"Check2/3", "0"}}, {3}},
    {"AnyNonZeroCountsAsYes", {true, true, true, true}, {{"Check2/3", "2"}, {"Check2/4", "-1"}}, {}},
    {"UnreadableValueCountsAsYes", {true, true, true, true}, {{"Check2/2", "no"}}, {}},
    {"FullCutsOfSeries1And2Off", {true, true, true, true}, {{"Check2/1", "0"}, {"Check2/5", "0"}}, {1, 5}},
    {"NothingTicked",
     {false, false, false, false},
     {},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"OnlySeries1WithAllTargetsOff",
     {true, false, false, false},
     {{"Check2/1", "0"}, {"Check2/2", "0"}, {"Check2/3", "0"}, {"Check2/4", "0"}},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"Series3IsTheThirdFlag", {true, true, false, true}, {}, {9, 10, 11, 12}},
};

class CalcTargets : public ::testing::TestWithParam<Case> {};

TEST_P(CalcTargets, EmptiesExactlyTheBlocksThatAreNotTargets)
{
    const Case& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    test::WriteEmptyFile(path);
    test::WriteSettings(path, c.check2);

    TLayoutTable table;
    // Every cell gets its block number, which differs from the "-" an emptied cell reads, so the
    // Usable1 check below tells kept blocks from emptied ones.
    for (int block = 1; block <= 16; ++block)
        for (int cell = 0; cell < kCellCount; ++cell)
            table.Write(block, static_cast<TCell>(cell), block);

    ApplyCalcTargets(table, c.ticked, path);

    for (int block = 1; block <= 16; ++block) {
        const bool emptied = c.emptied.count(block) != 0;
        EXPECT_EQ(table.IsEmpty(block), emptied) << "block " << block;
        EXPECT_EQ(table.Text(block, TCell::Usable1), emptied ? "-" : std::to_string(block))
            << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CalcTargets, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalcTargetsFile, AMissingFileIsReadAsEmptyAndNotCreated)
{
    test::TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    TLayoutTable table;
    for (int block = 1; block <= 16; ++block)
        table.Write(block, TCell::CountB, 1);
    // With no file only the unticked series 3 (blocks 9 to 12) is emptied, and the path must still
    // not exist afterwards.
    ApplyCalcTargets(table, {true, true, false, true}, path);
    EXPECT_FALSE(table.IsEmpty(1));
    EXPECT_TRUE(table.IsEmpty(9));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace pel
