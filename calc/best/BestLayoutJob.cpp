// The job's shared table and the chooser: which exact search answers a
// block, and what it may spend of its job's steps.
#include "calc/best/BestLayoutParts.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace pel {

class TBestJobTable {
public:
    best::DenseTable counts;
    std::vector<int32_t> grids; // the dense table's memo of fewest grids
    // The job's raster search, read by every later frame it holds and
    // grown by the sizes of those it does not.
    std::shared_ptr<best::RasterSearch> raster;
};

namespace best {

namespace {

// What one cut of the raster search costs in cuts of the table's runs.
constexpr int64_t kRasterStep = 2;

} // namespace

// The exact layout of a frame: from one of the job's tables where it holds
// the frame; by the search over raster sizes where that cannot take long;
// otherwise by the job's raster search grown by the frame's sizes, the
// frame's own raster search, or a table of normal sizes (the job's, grown
// to hold the frame), whichever costs least, within the steps. False when
// no exact search fits.
bool ExactLayout(const Frame& given, const TBestSearchLimits& limits, TBestJob* job, bool provenCount,
                 Candidate& out)
{
    const bool transpose = given.X < given.Y;
    const Frame f = transpose ? Transposed(given) : given;
    auto done = [&](Candidate c) {
        out = transpose ? TransposeBack(std::move(c)) : std::move(c);
        return true;
    };
    TBestJobTable* kept = job ? job->table.get() : nullptr;
    if (kept && kept->counts.Holds(f))
        return done(DenseLayout(kept->counts, kept->grids, f));
    const std::shared_ptr<RasterSearch> keptRaster = kept ? kept->raster : nullptr;
    if (keptRaster && keptRaster->Holds(f))
        return done(keptRaster->Layout(f));

    auto raster = std::make_shared<RasterSearch>(f);
    const bool rasterAllowed = limits.rasterSteps > 0;
    if (rasterAllowed && raster->WorstSteps() <= std::min(limits.rasterSteps, limits.exactSteps)) {
        int64_t spent = 0;
        raster->Run(std::numeric_limits<int64_t>::max(), spent);
        return done(raster->Layout(f));
    }
    if (provenCount)
        return false;

    const DenseTable* shared = kept && kept->counts.rows ? &kept->counts : nullptr;
    // The job's table of counts, where finished, is built again to hold the
    // frame as well; one stopped by its steps is not: the frame's own table
    // may cost far less than one over both.
    const bool samePiece = shared && shared->p == f.P && shared->q == f.Q && shared->filled == shared->nx;
    Frame wanted = f;
    if (samePiece) {
        wanted.X = std::max(wanted.X, shared->x);
        wanted.Y = std::max(wanted.Y, shared->y);
    }
    const int64_t steps = job ? std::min(limits.exactSteps, job->left) : limits.exactSteps;
    int64_t rasterWorst = raster->WorstSteps() * kRasterStep;
    // The blocks of a job share most of their raster sizes (on the sweeps'
    // sheets a later block adds a tenth or none): the job's table grown by
    // the frame's sizes costs only the new cells and answers both.
    if (rasterAllowed && keptRaster && keptRaster->SamePiece(f)) {
        auto grown = std::make_shared<RasterSearch>(keptRaster, f);
        const int64_t grownWorst = grown->WorstSteps() * kRasterStep;
        if (grownWorst <= rasterWorst && grown->Startable(steps / kRasterStep)) {
            raster = std::move(grown);
            rasterWorst = grownWorst;
        }
    }
    // Where few lengths are normal sizes, most of the table's millimetres
    // are wasted: the raster search costs less, even with a cut costing as
    // much as kRasterStep cuts of the table.
    const int64_t tableWorst = DenseWorstSteps(wanted);
    const bool byRaster = rasterAllowed && rasterWorst * 2 < tableWorst;
    // The job's steps go largest block first, and a block's proof must not
    // hang on its neighbours: a block proven when searched alone is to be
    // proven in its job. What takes a smaller block's steps is a larger
    // block's search that fails. So, first, a search is started only where
    // it is likely to finish: few cells reach their bound early (the
    // searches of the sweeps in bench/README.md took 40 to 100 % of their
    // worst case, most 75 to 95 %); of those whose worst case was 1 to 1.25
    // times the steps left half finished, of those above that 2 in 78.
    // Second, a search that runs out of steps keeps the columns it finished
    // in the job's table: they hold every narrower frame, so the smaller
    // blocks after it read their counts there instead of searching with
    // steps that are gone.
    if ((byRaster ? rasterWorst : tableWorst) > steps + steps / 4)
        return false;
    if (byRaster) {
        int64_t spent = 0;
        const bool ran = raster->Run(steps / kRasterStep, spent);
        if (job) {
            job->left = std::max<int64_t>(0, job->left - spent * kRasterStep);
            if (ran || !keptRaster) {
                if (!job->table)
                    job->table = std::make_shared<TBestJobTable>();
                job->table->raster = raster;
            }
        }
        if (!ran)
            return false;
        return done(raster->Layout(f));
    }
    DenseTable table;
    int64_t spent = 0;
    const bool built = BuildDense(table, wanted, steps, spent);
    if (!job) {
        if (!built)
            return false;
        std::vector<int32_t> grids;
        return done(DenseLayout(table, grids, f));
    }
    job->left = std::max<int64_t>(0, job->left - spent);
    // A table stopped by its steps is kept where the job has none.
    if (built || (!shared && table.filled > 0)) {
        if (!job->table)
            job->table = std::make_shared<TBestJobTable>();
        job->table->counts = std::move(table);
        job->table->grids.clear();
    }
    if (!built)
        return false;
    return done(DenseLayout(job->table->counts, job->table->grids, f));
}

} // namespace best
} // namespace pel
