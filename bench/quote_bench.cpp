// What the quote adds to a Calculate and to a batch row, as pairs: the same
// work with the quote's settings left empty (paper only) and with presses,
// cutting and 白紙断ち set, one-sided and two-sided.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "QuoteSettings.h"
#include "TempSettings.h"
#include "batch/Batch.h"
#include "calc/best/BestDrawing.h"
#include "calc/costing/PaperOrder.h"
#include "calc/costing/Quote.h"
#include "calc/job/Job.h"
#include "calc/job/JobJson.h"
#include "calc/job/JobFigures.h"
#include "calc/job/JobRun.h"
#include "settings/SettingsFile.h"

namespace {

using namespace pel;

// Argument 0: nothing beyond the paper; 1: presses and cutting, 4/0;
// 2: the same, 4/4 and the cheaper of 表裏別版 and 打ち返し (the turn weighed).
TJobSettings Settings(int64_t kind)
{
    TSettingsFile file = TSettingsFile::InMemory(bench::QuoteSettingsText(kind));
    return ReadJobSettings(file);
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

// The job calculated once on the settings of a kind, for the benchmarks of
// what follows a Calculate.
struct TCalculated {
    explicit TCalculated(int64_t kind)
        : settings(Settings(kind)), layout(LayoutSettingsOf(settings, kJob.oneCut))
    {
        TSelectionSink sel;
        CalculateJob(table, kJob, settings, sel);
    }
    const TJobSettings settings;
    const TLayoutSettings layout;
    TLayoutTable table;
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
        benchmark::DoNotOptimize(JobFiguresOf(table, kJob, settings).quotes.cheapest);
    }
}
BENCHMARK(BM_CalculateAndMarks)->Apply(SetArgs);

// The settings of a kind in a file of its own, as the window reads it.
class SettingsOnDisk : public bench::TempSettings {
public:
    explicit SettingsOnDisk(int64_t kind)
    {
        std::ofstream(Path(), std::ios::binary) << bench::QuoteSettingsText(kind);
    }
};

// The window's Calculate from the click to the best layouts' marks, without
// the windows: one reading of the settings file from disk, the table and
// the selection, the marks, the best layouts' search. asked:1 is the
// Calculate as it is, with every block's grid quote in the marks and the
// best layouts' quotes after the search; asked:0 the same without the
// quotes (the marks' paper orders alone). The settings reading is the same
// in both: what the quote's keys add to it is BM_QuoteSettingsRead.
void BM_WindowCalculate(benchmark::State& state)
{
    const SettingsOnDisk file(state.range(0));
    const bool asked = state.range(1) != 0;
    TLayoutTable table;
    TSelectionSink sel;
    for (auto _ : state) {
        TJobSettings settings;
        {
            TSettingsFile f(file.Path());
            settings = ReadJobSettings(f);
        }
        CalculateJob(table, kJob, settings, sel);
        if (asked) {
            TJobFigures marks = JobFiguresOf(table, kJob, settings);
            const auto best = BestLayoutsOfTable(table, marks.layout);
            AddBestQuotesOfFigures(marks, table, best);
            benchmark::DoNotOptimize(marks.quotes.cheapest);
        } else {
            TJobFigures marks;
            marks.fits = GrainFitsOf(settings.sheetGrains, LongEdgeGrippers(settings), kJob.grain);
            marks.orders = OrdersOfTable(table, 3001, settings.order, kJob.seriesTicked);
            marks.layout = LayoutSettingsOf(settings, kJob.oneCut);
            const auto best = BestLayoutsOfTable(table, marks.layout);
            benchmark::DoNotOptimize(marks.orders.cheapest);
            benchmark::DoNotOptimize(best[0].count);
        }
    }
}
BENCHMARK(BM_WindowCalculate)->ArgNames({"quote", "asked"})->ArgsProduct({{0, 1, 2}, {0, 1}});

// What reading the quote's keys adds to the settings reading above.
void BM_QuoteSettingsRead(benchmark::State& state)
{
    const SettingsOnDisk file(state.range(0));
    TSettingsFile f(file.Path());
    benchmark::DoNotOptimize(ReadJobSettings(f).tonbo); // the file parsed once, as in a Calculate
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadQuoteSettings(f).presses.size());
        benchmark::DoNotOptimize(ReadQuoteJob(f).coloursBack);
    }
}
BENCHMARK(BM_QuoteSettingsRead)->Apply(SetArgs);

// The quote's share of the above alone: every block's grid quote.
void BM_QuotesOfTable(benchmark::State& state)
{
    const TCalculated job(state.range(0));
    const TJobSettings& s = job.settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QuotesOfTable(job.table, job.layout, 3001, s.order, s.quote, s.quoteJob, kJob.seriesTicked)
                .cheapest);
}
BENCHMARK(BM_QuotesOfTable)->Apply(SetArgs);

// The best layouts' quotes, against the best layouts' search they follow.
void BM_BestQuotes(benchmark::State& state)
{
    const TCalculated job(state.range(0));
    TJobFigures marks = JobFiguresOf(job.table, kJob, job.settings);
    const auto best = BestLayoutsOfTable(job.table, job.layout);
    for (auto _ : state) {
        AddBestQuotesOfFigures(marks, job.table, best);
        benchmark::DoNotOptimize(marks.quotes.best[0]);
    }
}
BENCHMARK(BM_BestQuotes)->Apply(SetArgs);

void BM_BestLayoutsOfTable(benchmark::State& state)
{
    const TCalculated job(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(BestLayoutsOfTable(job.table, job.layout)[0].count);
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
    TJob job(settings);
    size_t i = 0;
    for (auto _ : state) {
        const TBatchResult r = RunBatchRow(job, rows[i++ % rows.size()], nullptr, state.range(1) != 0);
        benchmark::DoNotOptimize(r.total);
    }
}
BENCHMARK(BM_BatchRow)->ArgNames({"quote", "asked"})->ArgsProduct({{0, 1, 2}, {0, 1}});

} // namespace
