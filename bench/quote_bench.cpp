// What the quote adds to a Calculate and to a batch row, as pairs: the same
// work with the quote's settings left empty (paper only) and with presses,
// cutting and 白紙断ち set, one-sided and two-sided.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "calc/BestDrawing.h"
#include "calc/Job.h"
#include "calc/JobJson.h"
#include "calc/JobMarks.h"
#include "calc/JobRun.h"
#include "calc/Quote.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

namespace {

using namespace pel;

// Argument 0: nothing beyond the paper; 1: presses and cutting, 4/0;
// 2: the same, 4/4 and the cheaper of 表裏別版 and 打ち返し (the turn weighed).
TJobSettings Settings(int64_t kind)
{
    TSettingsFile file = TSettingsFile::InMemory(DefaultSettingsText());
    TJobSettings s = ReadJobSettings(file);
    s.order.reamWeight = {700, 700, 700, 700};
    s.order.price = {180, 180, 180, 180};
    s.order.spares = 100;
    s.order.spareRate = 10;
    if (kind >= 1) {
        s.quote.presses = {{"全判機", 1100, 800, 5000, 12000, 2500, 30, 20000},
                           {"菊半機", 660, 520, 2500, 6000, 1200, 20, 9000},
                           {"四裁機", 560, 420, 1800, 4000, 900, 15, 6000}};
        s.quote.cutBase = 1500;
        s.quote.cutPerCut = 20;
        s.quote.blankCutPer1000 = 800;
    }
    s.quoteJob.coloursBack = kind == 2 ? 4 : 0;
    s.quoteJob.twoSided = TTwoSided::Cheaper;
    return s;
}

void SetArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"quote"});
    for (int kind : {0, 1, 2})
        b->Arg(kind);
}

const TJobInput kJob{"210", "297", "3001", false, {true, true, true, true}, TJobGrain::None};

struct TSelectionSink : IBlockSelection {
    void SelectRecommended(int block) override { benchmark::DoNotOptimize(block); }
    void NoBlockTakesAPiece() override {}
};

// The window's Calculate after the settings are read: the table, the
// selection and the marks (paper orders, and every block's quote).
void BM_CalculateAndMarks(benchmark::State& state)
{
    const TJobSettings settings = Settings(state.range(0));
    TLayoutTable table;
    TSelectionSink sel;
    for (auto _ : state) {
        CalculateJob(table, kJob, settings, sel);
        benchmark::DoNotOptimize(JobMarksOf(table, kJob, settings).quotes.cheapest);
    }
}
BENCHMARK(BM_CalculateAndMarks)->Apply(SetArgs);

// The quote's share of the above alone: every block's grid quote.
void BM_QuotesOfTable(benchmark::State& state)
{
    const TJobSettings settings = Settings(state.range(0));
    TLayoutTable table;
    TSelectionSink sel;
    CalculateJob(table, kJob, settings, sel);
    const TLayoutSettings layout = LayoutSettingsOf(settings, kJob.oneCut);
    for (auto _ : state)
        benchmark::DoNotOptimize(QuotesOfTable(table, layout, 3001, settings.order, settings.quote,
                                               settings.quoteJob, kJob.seriesTicked)
                                     .cheapest);
}
BENCHMARK(BM_QuotesOfTable)->Apply(SetArgs);

// The best layouts' quotes, against the best layouts' search they follow.
void BM_BestQuotes(benchmark::State& state)
{
    const TJobSettings settings = Settings(state.range(0));
    TLayoutTable table;
    TSelectionSink sel;
    CalculateJob(table, kJob, settings, sel);
    TJobMarks marks = JobMarksOf(table, kJob, settings);
    const auto best = BestLayoutsOfTable(table, marks.layout);
    for (auto _ : state) {
        AddBestQuotesOfMarks(marks, table, best);
        benchmark::DoNotOptimize(marks.quotes.best[0]);
    }
}
BENCHMARK(BM_BestQuotes)->Apply(SetArgs);

void BM_BestLayoutsOfTable(benchmark::State& state)
{
    const TJobSettings settings = Settings(0);
    TLayoutTable table;
    TSelectionSink sel;
    CalculateJob(table, kJob, settings, sel);
    const TLayoutSettings layout = LayoutSettingsOf(settings, kJob.oneCut);
    for (auto _ : state)
        benchmark::DoNotOptimize(BestLayoutsOfTable(table, layout)[0].count);
}
BENCHMARK(BM_BestLayoutsOfTable);

// Rows as bench/batch_throughput.sh makes them: sizes, quantities and trim
// varied.
std::vector<TJobInput> Rows()
{
    std::vector<TJobInput> rows;
    for (int i = 0; i < 64; ++i) {
        TJobInput job;
        job.width = std::to_string(50 + (i * 37) % 500);
        job.height = std::to_string(50 + (i * 53) % 700);
        job.quantity = std::to_string(100 + (i * 7919) % 100000);
        job.oneCut = i % 3 == 0;
        job.seriesTicked = {true, true, true, true};
        rows.push_back(job);
    }
    return rows;
}

// One batch row (CSV output), second argument 0: without --quote, 1: with.
void BM_BatchRow(benchmark::State& state)
{
    const TJobSettings settings = Settings(state.range(0));
    const std::vector<TJobInput> rows = Rows();
    TJobRun run(settings);
    size_t i = 0;
    for (auto _ : state) {
        const TBatchResult r = RunBatchRow(run, rows[i++ % rows.size()], nullptr, state.range(1) != 0);
        benchmark::DoNotOptimize(r.total);
    }
}
BENCHMARK(BM_BatchRow)->ArgNames({"quote", "asked"})->ArgsProduct({{0, 1, 2}, {0, 1}});

} // namespace
