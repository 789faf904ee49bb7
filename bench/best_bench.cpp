// Timing of the best-layout search: all sixteen blocks of one job per
// iteration, largest first with one budget and one table for the job as the
// windows and pelminar-calc search them, on the default sheets (the fixed
// job set and the slowest jobs of the sweeps) and on large sheets with
// small pieces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BestSheets.h"
#include "calc/best/BestLayout.h"

namespace {

using namespace pel;

struct Job {
    const char* name;
    int32_t w;
    int32_t h;
};

const Job kDefaultJobs[] = {{"A4", 210, 297},  {"A5", 148, 210},  {"B5", 182, 257},  {"100x148", 100, 148},
                            {"55x91", 55, 91}, {"10x15", 10, 15}, {"20x21", 20, 21}, {"22x23", 22, 23}};

// Sheets up to 2000 mm with pieces down to 1 mm.
const Job kLargeJobs[] = {{"1x1", 1, 1},     {"1x2", 1, 2},     {"2x3", 2, 3},     {"3x5", 3, 5},
                          {"7x11", 7, 11},   {"10x15", 10, 15}, {"13x17", 13, 17}, {"40x41", 40, 41},
                          {"40x42", 40, 42}, {"42x40", 42, 40}};
const std::array<bench::Sheet, 4> kLargeSheets = {{{2000, 2000}, {1500, 2000}, {1000, 1500}, {700, 1000}}};

void RunJob(benchmark::State& state, std::array<bench::Usable, 16> blocks, const Job& job, bool oneCut)
{
    std::stable_sort(blocks.begin(), blocks.end(), [](const bench::Usable& l, const bench::Usable& r) {
        return int64_t{l.a} * l.b > int64_t{r.a} * r.b;
    });
    const int32_t g = oneCut ? 0 : 3;
    int64_t pieces = 0;
    int proven = 0;
    for (auto _ : state) {
        pieces = 0;
        proven = 0;
        TBestJob shared;
        for (const bench::Usable& u : blocks) {
            const TBestLayout best = FindBestLayout(u.a, u.b, job.w, job.h, g, {}, &shared);
            pieces += best.count;
            proven += best.proven;
            benchmark::DoNotOptimize(best.regions.data());
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["proven"] = proven;
}

double Max(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

void Register(const char* set, const std::array<bench::Usable, 16>& blocks, const Job* jobs, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        for (bool oneCut : {false, true}) {
            const std::string name = std::string("BM_BestLayout/") + set + "/" + jobs[i].name +
                                     (oneCut ? "/one-cut" : "/two-cuts");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& s) { RunJob(s, blocks, jobs[i], oneCut); })
                ->Unit(benchmark::kMillisecond)
                ->ComputeStatistics("max", Max);
        }
}

const bool kRegistered = [] {
    Register("default", bench::DefaultBlocks(), kDefaultJobs, std::size(kDefaultJobs));
    Register("large", bench::UsableBlocks(kLargeSheets), kLargeJobs, std::size(kLargeJobs));
    return true;
}();

} // namespace
