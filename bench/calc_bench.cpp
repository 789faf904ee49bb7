// Timing of the Calculate command: whole, with the settings read from a real
// file on disk, and the arithmetic alone on an in-memory table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "TempSettings.h"
#include "calc/grid/NumberUp.h"
#include "calc/grid/Recommend.h"
#include "calc/grid/Selection.h"
#include "calc/grid/UsableArea.h"
#include "calc/job/Job.h"
#include "settings/SettingsFile.h"

namespace {

using namespace pel;

// A settings file as the options dialog's Apply leaves it with its default
// values, every block a calculation target.
class SettingsOnDisk : public bench::TempSettings {
public:
    SettingsOnDisk()
    {
        // Each series key n from 1 to 4 takes the nth entry of the three arrays below, so series 1
        // gets the name at index 0, short side 788 and long side 1091.
        std::ofstream(Path(), std::ios::binary);
        TSettingsFile s(Path());
        const char* names[4] = {"4/6", "B", "菊", "A"};
        const char* shortSides[4] = {"788", "765", "636", "625"};
        const char* longSides[4] = {"1091", "1085", "939", "880"};
        for (int n = 1; n <= 4; ++n)
            s.WriteText("Youshi", std::to_string(n), names[n - 1]);
        for (int n = 1; n <= 4; ++n)
            s.WriteText("Ssize", std::to_string(n), shortSides[n - 1]);
        for (int n = 1; n <= 4; ++n)
            s.WriteText("Lsize", std::to_string(n), longSides[n - 1]);
        // All sixteen Check2 flags are set true.
        for (int k = 1; k <= 16; ++k)
            s.WriteFlag("Check2", std::to_string(k), true);
        // The same KuwaeF, KuwaeB and KuwaeHen values go to all four series: 12, 5 and true.
        for (int n = 1; n <= 4; ++n)
            s.WriteText("KuwaeF", std::to_string(n), "12");
        for (int n = 1; n <= 4; ++n)
            s.WriteText("KuwaeB", std::to_string(n), "5");
        for (int n = 1; n <= 4; ++n)
            s.WriteFlag("KuwaeHen", std::to_string(n), true);
        // This tonbo value of 3 is the same figure BM_ArithmeticInMemory passes as the last
        // argument of ComputeNumberUp.
        s.WriteText("Other", "tonbo", "3");
        s.WriteText("Other", "tooshi", "2000");
        s.WriteText("Form", "title", "");
        s.WriteText("Form", "body", "");
        s.WriteText("Form", "moji", "$00FF0000");
        s.WriteText("Form", "mojiback", "$0000FFFF");
    }
    ~SettingsOnDisk()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// The details window's selection without the window: the result fields.
class ResultFields : public IBlockSelection {
public:
    // Only references are kept, so the table and the quantity string must outlive this object; the
    // benchmarks declare the table before it and use the static kJob's quantity.
    ResultFields(const TLayoutTable& table, const std::string& quantity) : table_(table), quantity_(quantity)
    {
    }
    void SelectRecommended(int block) override { SelectBlockResult(table_, block, "B", quantity_, result); }
    // Only cutName is cleared; the other result fields keep the values from the last
    // SelectRecommended.
    void NoBlockTakesAPiece() override { result.cutName.clear(); }
    TJobResult result;

private:
    const TLayoutTable& table_;
    const std::string& quantity_;
};

// The 210 x 297 piece, quantity 3001 and all four series ticked are shared by both Calculate
// benchmarks; the quantity is the string ResultFields refers to.
const TJobInput kJob{"210", "297", "3001", false, {true, true, true, true}};

void BM_WholeCalculate(benchmark::State& state)
{
    SettingsOnDisk settings;
    TLayoutTable table;
    ResultFields fields(table, kJob.quantity);
    for (auto _ : state) {
        // The input check runs inside the loop, so its cost is part of each timed Calculate.
        if (!InputFaults(kJob).empty())
            state.SkipWithError("faults");
        // Each iteration goes through RunCalculate with the settings file path, so the path-based
        // settings reading is part of every timed run.
        RunCalculate(table, kJob, settings.Path(), fields);
        benchmark::DoNotOptimize(fields.result.passes);
    }
    // 751 is 3001 divided by four, rounded up; either that or the full 3001 is accepted here,
    // while the in-memory run accepts only 751.
    if (fields.result.passes != "3001" && fields.result.passes != "751")
        state.SkipWithError(("unexpected passes " + fields.result.passes).c_str());
}
BENCHMARK(BM_WholeCalculate);

// The settings reads of one Calculate on their own: the usable-area pass
// over the command's own file object, the filter's and the recommendation's.
void BM_SettingsReadsOnly(benchmark::State& state)
{
    SettingsOnDisk settings;
    for (auto _ : state) {
        {
            // Each of the three reads below builds its own file object from the same path, so the
            // file is opened and parsed up to three times per iteration.
            TSettingsFile s(settings.Path());
            int32_t sum = s.ReadNumber("Other", "tonbo", 3);
            for (int n = 1; n <= 4; ++n) {
                const std::string key = std::to_string(n);
                // KuwaeHen is read with a default of 1 and the sizes and Kuwae values with 0.
                sum += s.ReadNumber("Ssize", key, 0) + s.ReadNumber("Lsize", key, 0) +
                       s.ReadNumber("KuwaeF", key, 0) + s.ReadNumber("KuwaeB", key, 0) +
                       s.ReadNumber("KuwaeHen", key, 1);
            }
            benchmark::DoNotOptimize(sum);
        }
        {
            TSettingsFile s(settings.Path());
            int flags = 0;
            for (int k = 1; k <= 16; ++k)
                flags += s.ReadFlag("Check2", std::to_string(k), true);
            benchmark::DoNotOptimize(flags);
        }
        benchmark::DoNotOptimize(ReadRecommendSettings(settings.Path()));
    }
}
BENCHMARK(BM_SettingsReadsOnly);

// Reset, number-up, recommendation and selection on an in-memory table,
// with the usable areas and the recommendation's settings given.
void BM_ArithmeticInMemory(benchmark::State& state)
{
    // Row i holds the two usable sides of block i + 1, written as Usable1 and Usable2 below.
    const int32_t usable[16][2] = {
        {1085, 765}, {782, 522}, {539, 371}, {388, 249}, {1079, 742}, {759, 519}, {536, 359}, {376, 248},
        {933, 613},  {630, 446}, {463, 295}, {312, 211}, {874, 602},  {619, 417}, {434, 289}, {306, 197},
    };
    // These sheet sides and the ceiling are given in code rather than read from the settings file.
    TRecommendSettings sheets;
    sheets.ceiling = 3000;
    sheets.shortSide = {788, 765, 636, 625};
    sheets.longSide = {1091, 1085, 939, 880};
    TLayoutTable table;
    ResultFields fields(table, kJob.quantity);
    for (auto _ : state) {
        // The reset comes first so that each iteration starts from an empty table rather than the
        // previous iteration's results.
        table.Syokika();
        for (int block = 1; block <= 16; ++block) {
            table.Write(block, TCell::Usable1, usable[block - 1][0]);
            table.Write(block, TCell::Usable2, usable[block - 1][1]);
        }
        ComputeNumberUp(table, 210, 297, false, 3);
        // The chosen block comes from the figures for the 210 x 297 piece, checked against the
        // quantity 3001 and the ceiling of 3000.
        const int block =
            DecideRecommendation(RecommendFigures(table, 210, 297, sheets), 3001, sheets.ceiling);
        fields.SelectRecommended(block);
        benchmark::DoNotOptimize(fields.result.passes);
    }
    if (fields.result.passes != "751")
        state.SkipWithError(("unexpected passes " + fields.result.passes).c_str());
}
BENCHMARK(BM_ArithmeticInMemory);

} // namespace
