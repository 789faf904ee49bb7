// The imposed sheet at 1,000 positions: small labels (12 x 10 mm, 3 mm
// gap, 40 x 25) on an A判 全判 cut sheet. Times reading the artwork, the
// imposition model and the PDF written to a file, and prints the output's
// size against the artwork's. A plain program: median of the runs asked.
//   impose_bench [runs] [artwork.pdf]   (without one, a label is made)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "impose/ImposedPdf.h"
#include "tests/impose/Artwork.h"

namespace {

using namespace pel;
using Clock = std::chrono::steady_clock;

TLayoutDrawing Labels()
{
    TLayoutDrawing d;
    d.block = 13;
    d.caption = "A判 全判";
    d.cutWidth = 625;
    d.cutHeight = 880;
    d.gripper = 12;
    d.tail = 5;
    d.trim = 3;
    d.gap = 3;
    d.usable = {3, 15, 619, 854};
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            d.pieces.push_back({{c * 15, r * 13, 12, 10}, false});
    return d;
}

long FileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::string art = argc > 2 ? argv[2] : "/tmp/pel_impose_label.pdf";
    if (argc <= 2) {
        test::ArtPage label;
        label.width = 12;
        label.height = 10;
        label.bleed = 2;
        label.spot = false;
        test::MakeArtwork(art, {label});
    }
    const std::string out = "/tmp/pel_impose_sheet.pdf";
    TImposeJob job;
    job.pieceWidth = 12;
    job.pieceHeight = 10;
    job.title = "12×10 mm 100000部";
    job.date = "2026-12-17";
    const TLayoutDrawing labels = Labels();
    std::vector<double> read, model, write, total;
    size_t positions = 0;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        const TArtworkPdf artwork(art);
        const auto t1 = Clock::now();
        const TImposition imp = Impose({labels, std::nullopt}, artwork.Facts(), job, {});
        const auto t2 = Clock::now();
        WriteImposedPdf(out, artwork, imp);
        const auto t3 = Clock::now();
        positions = imp.sides[0].placements.size();
        const auto ms = [](auto a, auto b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        read.push_back(ms(t0, t1));
        model.push_back(ms(t1, t2));
        write.push_back(ms(t2, t3));
        total.push_back(ms(t0, t3));
    }
    std::printf("positions %zu, runs %d (medians)\n", positions, runs);
    std::printf("read artwork %.1f ms, imposition model %.1f ms, PDF written %.1f ms, total %.1f ms\n",
                Median(read), Median(model), Median(write), Median(total));
    const long a = FileSize(art), s = FileSize(out);
    std::printf("artwork %ld bytes, imposed sheet %ld bytes (%.1f bytes a position beyond the artwork)\n", a,
                s, double(s - a) / double(positions));
    return 0;
}
