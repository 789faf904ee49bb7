// How many blocks the best-layout search proves and how long the slowest
// job takes: every piece size W x H in a range (1 mm steps), both trims,
// all sixteen blocks of a job searched one after the other as the windows
// and pelminar-calc do (largest block first, one budget of steps and one table for
// the job). The job's time is the CPU time of its sixteen
// searches.
//
//   best_sweep default 20 39     pieces 20-39 mm on the default sheets
//   best_sweep large 40 69       pieces 40-69 mm on four sheets up to 2000 mm
//   best_sweep SET LO HI FILE    also writes every block's count to FILE
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "BestSheets.h"
#include "calc/best/BestLayout.h"

namespace {

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace pel;
    if (argc < 4) {
        std::fprintf(stderr, "usage: best_sweep default|large LO HI [FILE]\n");
        return 2;
    }
    const std::string set = argv[1];
    const int lo = std::atoi(argv[2]);
    const int hi = std::atoi(argv[3]);
    FILE* counts = argc > 4 ? std::fopen(argv[4], "w") : nullptr;
    std::array<bench::Usable, 16> blocks =
        set == "large" ? bench::UsableBlocks({{{2000, 2000}, {1500, 2000}, {1000, 1500}, {700, 1000}}})
                       : bench::DefaultBlocks();
    std::stable_sort(blocks.begin(), blocks.end(), [](const bench::Usable& l, const bench::Usable& r) {
        return int64_t{l.a} * l.b > int64_t{r.a} * r.b;
    });
    for (bool oneCut : {false, true}) {
        const int32_t g = oneCut ? 0 : 3;
        long jobs = 0, searched = 0, proven = 0, fullyProven = 0;
        double worst = 0, total = 0;
        int64_t mostSteps = 0;
        int worstW = 0, worstH = 0;
        for (int w = lo; w <= hi; ++w)
            for (int h = lo; h <= hi; ++h) {
                const double start = CpuMs();
                long jobProven = 0;
                TBestJob job;
                for (const bench::Usable& u : blocks) {
                    const TBestLayout best = FindBestLayout(u.a, u.b, w, h, g, {}, &job);
                    jobProven += best.proven;
                    if (counts)
                        std::fprintf(counts, "%d %d %d %d %d %lld %d\n", w, h, g, u.a, u.b,
                                     static_cast<long long>(best.count), best.proven ? 1 : 0);
                }
                const double ms = CpuMs() - start;
                mostSteps = std::max(mostSteps, TBestJob{}.left - job.left);
                ++jobs;
                searched += blocks.size();
                proven += jobProven;
                fullyProven += jobProven == static_cast<long>(blocks.size());
                total += ms;
                if (ms > worst) {
                    worst = ms;
                    worstW = w;
                    worstH = h;
                }
            }
        std::printf(
            "%s %d-%d mm, %s: %ld jobs, blocks proven %ld of %ld (%.2f %%), jobs all proven %ld; "
            "job CPU time mean %.2f ms, worst %.2f ms (%d x %d); most exact-search steps of a job %.1f M\n",
            set.c_str(), lo, hi, oneCut ? "one cut" : "two cuts", jobs, proven, searched,
            100.0 * proven / searched, fullyProven, total / jobs, worst, worstW, worstH, mostSteps / 1e6);
        std::fflush(stdout);
    }
    if (counts)
        std::fclose(counts);
    return 0;
}
