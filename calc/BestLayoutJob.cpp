// The job's shared table and the chooser: which exact search answers a
// block, and what it may spend of its job's steps.
#include "calc/BestLayoutParts.h"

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
bool ExactLayout(const Frame& given, const TBestSearchLimits& limits, TBestJob* job, Candidate& out)
{
    const bool transpose = given.X < given.Y;
    const Frame f = transpose ? Transposed(given) : given;
    auto done = [&](Candidate c) {
        out = transpose ? TransposeBack(std::move(c)) : std::move(c);
        return true;
    };
    DenseTable* shared = job && job->table ? &job->table->counts : nullptr;
    const bool samePiece = shared && shared->rows && shared->p == f.P && shared->q == f.Q;
    if (samePiece && f.X <= shared->x && f.Y <= shared->y)
        return done(DenseLayout(*shared, job->table->grids, f));
    const std::shared_ptr<RasterSearch> kept = job && job->table ? job->table->raster : nullptr;
    if (kept && kept->Holds(f))
        return done(kept->Layout(f));

    auto raster = std::make_shared<RasterSearch>(f);
    const bool rasterAllowed = limits.rasterSteps > 0;
    if (rasterAllowed && raster->WorstSteps() <= std::min(limits.rasterSteps, limits.exactSteps)) {
        int64_t spent = 0;
        raster->Run(std::numeric_limits<int64_t>::max(), spent);
        return done(raster->Layout(f));
    }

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
    if (rasterAllowed && kept && kept->SamePiece(f)) {
        auto grown = std::make_shared<RasterSearch>(kept, f);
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
    // Few cells reach their bound early (the searches of the sweeps in
    // bench/README.md took 80 to 100 % of their worst case): one whose
    // worst case is twice the steps left would only spend them in vain,
    // and the steps stay for the smaller blocks.
    if ((byRaster ? rasterWorst : tableWorst) > 2 * steps)
        return false;
    if (byRaster) {
        int64_t spent = 0;
        const bool ran = raster->Run(steps / kRasterStep, spent);
        if (job)
            job->left = std::max<int64_t>(0, job->left - spent * kRasterStep);
        if (!ran)
            return false;
        if (job) {
            if (!job->table)
                job->table = std::make_shared<TBestJobTable>();
            job->table->raster = raster;
        }
        return done(raster->Layout(f));
    }
    DenseTable table;
    int64_t spent = 0;
    const bool built = BuildDense(table, wanted, steps, spent);
    if (job)
        job->left = std::max<int64_t>(0, job->left - spent);
    if (!built)
        return false;
    if (!job) {
        std::vector<int32_t> grids;
        return done(DenseLayout(table, grids, f));
    }
    if (!job->table)
        job->table = std::make_shared<TBestJobTable>();
    job->table->counts = std::move(table);
    job->table->grids.clear();
    return done(DenseLayout(job->table->counts, job->table->grids, f));
}

} // namespace best
} // namespace pel
