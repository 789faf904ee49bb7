// How much the best guillotine layout gains over the grid of the number-up:
// every piece size W x H from 40 to 300 mm in 5 mm steps on the sixteen
// default blocks, one line per trim mode. Pairs where the piece fits in
// neither orientation are left out.
#include <algorithm>
#include <cstdio>

#include "BestSheets.h"
#include "calc/best/BestLayout.h"

int main()
{
    using namespace pel;
    for (bool oneCut : {false, true}) {
        const int32_t g = oneCut ? 0 : 3;
        long pairs = 0, wins = 0, beyondTwoBlock = 0, unproven = 0;
        double gainSum = 0, gainMax = 0;
        int maxW = 0, maxH = 0, maxBlock = 0;
        for (int w = 40; w <= 300; w += 5)
            for (int h = 40; h <= 300; h += 5) {
                int block = 0;
                for (const bench::Usable& u : bench::DefaultBlocks()) {
                    ++block;
                    const int64_t grid = BestGrid(u.a, u.b, w, h, g).count;
                    if (grid == 0)
                        continue;
                    ++pairs;
                    const TBestLayout best = FindBestLayout(u.a, u.b, w, h, g);
                    unproven += !best.proven;
                    if (best.count <= grid)
                        continue;
                    ++wins;
                    const double gain = double(best.count - grid) / double(grid);
                    gainSum += gain;
                    if (gain > gainMax) {
                        gainMax = gain;
                        maxW = w;
                        maxH = h;
                        maxBlock = block;
                    }
                    beyondTwoBlock += best.count > BestTwoBlock(u.a, u.b, w, h, g).count;
                }
            }
        std::printf(
            "%s: %ld (size, block) pairs, best beats the grid in %ld (%.1f %%), mean gain where it "
            "wins %.1f %%, largest %.1f %% (%d x %d, block %d); beats the best two-block layout too in "
            "%ld (%.1f %% of the wins); not proven: %ld\n",
            oneCut ? "one cut" : "two cuts", pairs, wins, 100.0 * wins / pairs,
            wins ? 100.0 * gainSum / wins : 0.0, 100.0 * gainMax, maxW, maxH, maxBlock, beyondTwoBlock,
            wins ? 100.0 * beyondTwoBlock / wins : 0.0, unproven);
    }
}
