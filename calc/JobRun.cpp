#include "calc/JobRun.h"

#include <exception>

#include "calc/BestDrawing.h"

namespace pel {

void TSelectionRecord::SelectRecommended(int block)
{
    pressed = block;
    SelectBlockResult(table_, block, SheetName(SeriesOf(block)), quantity_, result);
}

void TSelectionRecord::NoBlockTakesAPiece()
{
    pressed = 0;
    message = "1丁も取れるサイズがありません!!";
}

void TSelectionRecord::Clear()
{
    pressed = 0;
    result = TJobResult{};
    message.reset();
}

void RunJob(TJobRun& run, const TJobInput& job, bool withMarks)
{
    run.job = job;
    run.faults = InputFaults(job);
    run.error.reset();
    run.marks.reset();
    run.sel.Clear();
    if (!run.faults.empty())
        return;
    try {
        CalculateJob(run.table, run.job, run.settings, run.sel);
    } catch (const std::exception& e) {
        run.error = e.what();
    }
    if (withMarks && !run.error)
        run.marks = JobMarksOf(run.table, run.job, run.settings);
}

std::optional<TLayoutDrawing> LayoutOfRun(const TJobRun& run, int block, std::string* error)
{
    if (!block)
        block = run.sel.pressed;
    if (run.error || !run.faults.empty() || !block)
        return std::nullopt;
    try {
        return BuildLayoutDrawing(run.table, block, LayoutSettingsOf(run.settings, run.job.oneCut));
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

std::optional<std::array<TBestLayout, kBlockCount>> BestLayoutsOfRun(const TJobRun& run, std::string* error)
{
    if (run.error || !run.faults.empty())
        return std::nullopt;
    try {
        return BestLayoutsOfTable(run.table, LayoutSettingsOf(run.settings, run.job.oneCut));
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

void AddOrderLine(TLayoutDrawing& drawing, const TJobMarks& marks)
{
    if (drawing.block < 1 || drawing.block > kBlockCount)
        return;
    if (const auto& order = marks.orders.orders[drawing.block - 1])
        drawing.figures.push_back(OrderLine(*order, marks.order));
}

} // namespace pel
