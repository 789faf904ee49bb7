// The imposition over a generated table of sheets, pieces, gaps, layouts
// (grid, grid across, two blocks, one of another size), methods, back heads,
// artworks (bleeds even and uneven, off-size, across, spot inks) and
// settings (bar side, bite), every field of every answer printed and
// hashed: a change to any placement, clip, mark, patch, slug, text, refusal
// or their order changes the hash. The hash was recorded from the
// imposition before its steps were split into functions of their own; a
// deliberate change of the output records it anew, and the failure names a
// file with the printed table to compare against the old one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "calc/best/BestDrawing.h"
#include "calc/press/Imposition.h"

namespace pel {
namespace {

struct TSheet {
    const char* name;
    int32_t width, height, gripper, tail, trim;
};

// A drawing of the sheet with the pieces laid as a grid from the usable
// corner, every piece w x h (turned: lying across the job's size).
TLayoutDrawing Grid(const TSheet& s, int32_t w, int32_t h, int32_t gap, bool turned)
{
    TLayoutDrawing d;
    d.block = 1;
    d.caption = s.name;
    d.cutWidth = s.width;
    d.cutHeight = s.height;
    d.gripper = s.gripper;
    d.tail = s.tail;
    d.trim = s.trim;
    d.gap = gap;
    d.usable = {s.trim, s.gripper + s.trim, s.width - 2 * s.trim, s.height - s.gripper - s.tail - 2 * s.trim};
    d.orientation = turned ? 'B' : 'A';
    d.columns = (d.usable.width + gap) / (w + gap);
    d.rows = (d.usable.height + gap) / (h + gap);
    d.numberUp = d.columns * d.rows;
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.columns; ++c)
            d.pieces.push_back({{c * (w + gap), r * (h + gap), w, h}, turned});
    if (d.pieces.empty())
        d.note = "1丁も取れません";
    return d;
}

// A layout of two blocks, upright columns and then turned ones in the
// width left, laid by hand so the table holds still when the search finds
// other layouts.
TBestLayout TwoBlocks(int32_t a, int32_t b, int32_t w, int32_t h, int32_t g)
{
    TBestLayout l;
    l.usableWidth = a;
    l.usableHeight = b;
    l.pieceWidth = w;
    l.pieceHeight = h;
    l.gap = g;
    const int32_t upright = std::max(0, (a + g) / (w + g) - 1);
    const int32_t left = upright > 0 ? a - upright * (w + g) : a;
    const TBestRegion regions[] = {{0, 0, upright, (b + g) / (h + g), false},
                                   {a - left, 0, (left + g) / (h + g), (b + g) / (w + g), true}};
    for (const TBestRegion& r : regions)
        if (r.columns > 0 && r.rows > 0) {
            l.regions.push_back(r);
            l.count += int64_t{r.columns} * r.rows;
        }
    l.bound = l.count;
    return l;
}

// Rounded to a ten-thousandth of a mm: steady against the last bits of a
// sum, fine enough for any real shift.
std::string N(double v)
{
    return std::to_string(std::llround(v * 1e4));
}

std::string BoxText(const TMmBox& b)
{
    return N(b.x) + "," + N(b.y) + "," + N(b.width) + "," + N(b.height);
}

std::string Print(const TImposition& imp)
{
    std::string o = "sheet " + N(imp.width) + "x" + N(imp.height) + " " + imp.caption + "\n";
    for (const TSheetSide& s : imp.sides) {
        o += "side " + s.name + "\n";
        for (const TPiecePlacement& p : s.placements)
            o += " place " + std::to_string(p.page) + " " + std::to_string(p.rotation) + " " +
                 BoxText(p.finished) + " clip " + BoxText(p.clip) + "\n";
        for (const TMark& m : s.marks)
            o += " mark " + std::string(MarkKindName(m.kind)) + " " + N(m.x1) + "," + N(m.y1) + " " +
                 N(m.x2) + "," + N(m.y2) + "\n";
        for (const TPatch& p : s.bar)
            o += " patch " + p.ink + " " + BoxText(p.box) + "\n";
        o += " slug " + s.slug + " @ " + BoxText(s.slugBox) + "\n";
    }
    for (const std::string& l : imp.leftOut)
        o += "left out " + l + "\n";
    for (const std::string& w : imp.warnings)
        o += "warning " + w + "\n";
    o += imp.cutTitle + "\n";
    for (const TCutStep& c : imp.cuts)
        o += " cut " + c.text + " | " + std::to_string(c.part) + " " + std::to_string(c.vertical) + " " +
             std::to_string(c.at) + " " + std::to_string(c.distance) + " " + std::to_string(c.turn) + " " +
             std::to_string(c.trim) + "\n";
    return o;
}

uint64_t Fnv1a(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string PrintTable()
{
    const TSheet sheets[] = {{"B判 八才", 376, 255, 12, 5, 3},
                             {"菊判 四才", 469, 318, 10, 8, 3},
                             {"狭い余白", 300, 200, 8, 0, 0},
                             {"四六判 四才", 545, 394, 12, 5, 3}};
    const std::pair<int32_t, int32_t> sizes[] = {{90, 55}, {100, 148}, {148, 210}, {55, 91}, {182, 257}};
    const int32_t gaps[] = {0, 3, 6};
    struct TMethodCase {
        TImposeMethod method;
        TBackHead head;
    };
    const TMethodCase methods[] = {
        {TImposeMethod::OneSided, TBackHead::HeadToHead},  {TImposeMethod::Sheetwise, TBackHead::HeadToHead},
        {TImposeMethod::Sheetwise, TBackHead::HeadToFoot}, {TImposeMethod::Sheetwise, TBackHead::HeadLeft},
        {TImposeMethod::Sheetwise, TBackHead::HeadRight},  {TImposeMethod::Turn, TBackHead::HeadToHead},
        {TImposeMethod::Turn, TBackHead::HeadToFoot},      {TImposeMethod::Turn, TBackHead::HeadLeft}};
    const std::vector<std::string> spotSets[] = {{}, {"Gold"}, {"Gold", "PANTONE 185 C"}};
    struct TColours {
        int processFront, processBack, spotFront, spotBack;
    };
    const TColours colours[] = {{4, 0, 0, 0}, {4, 4, 1, 0}, {1, 1, 0, 1}, {2, 4, 0, 0}, {0, 0, 1, 1}};
    const TBarSide bars[] = {TBarSide::Tail, TBarSide::Left, TBarSide::Right};
    const int32_t bites[] = {10, 5, 20};

    std::string out;
    size_t n = 0;
    for (const TSheet& sheet : sheets)
        for (const auto& [w, h] : sizes)
            for (const int32_t gap : gaps) {
                const TLayoutDrawing upright = Grid(sheet, w, h, gap, false);
                const TLayoutDrawing across = Grid(sheet, h, w, gap, true);
                const TLayoutDrawing& better = across.numberUp > upright.numberUp ? across : upright;
                const TBestLayout best = TwoBlocks(better.usable.width, better.usable.height, w, h, gap);
                const TBestLayout half =
                    TwoBlocks((better.usable.width - gap) / 2, better.usable.height, w, h, gap);
                // The last is a layout of another size than the job's.
                const TLayoutDrawing other = Grid(sheet, w + 1, h, gap, false);
                const TImposeLayout layouts[] = {{upright, TurnOfGrid(upright)},
                                                 {across, TurnOfGrid(across)},
                                                 {BestDrawing(better, best), TurnOfBest(better, half)},
                                                 {other, TurnOfGrid(other)}};
                for (const TImposeLayout& layout : layouts)
                    for (const TMethodCase& m : methods)
                        for (int artwork = 0; artwork < 4; ++artwork) {
                            ++n;
                            TImposeJob job;
                            job.pieceWidth = w;
                            job.pieceHeight = h;
                            job.method = m.method;
                            job.backHead = m.head;
                            const TColours& c = colours[n % 5];
                            job.processFront = c.processFront;
                            job.processBack = c.processBack;
                            job.spotFront = c.spotFront;
                            job.spotBack = c.spotBack;
                            job.title = std::to_string(w) + "×" + std::to_string(h) + " mm 1000部";
                            job.date = "2026-12-17";
                            TImposeSettings settings;
                            settings.bar = bars[n % 3];
                            settings.bite = bites[(n / 3) % 3];
                            // Even bleed, none, uneven bleed on a page a little off the
                            // job's size, and a page lying across.
                            TArtworkPage page{double(w), double(h), {3, 3, 3, 3}};
                            if (artwork == 1)
                                page = {double(w), double(h), {0, 0, 0, 0}};
                            else if (artwork == 2)
                                page = {w + 0.3, h - 0.2, {1, 2, 3, 5}};
                            else if (artwork == 3)
                                page = {double(h), double(w), {2, 2, 2, 2}};
                            TArtworkFacts art{{page}, spotSets[n % 3]};
                            if (m.method != TImposeMethod::OneSided) {
                                TArtworkPage back = page;
                                // 左天 and 右天 take a back lying across, but for the
                                // off-size page: that refusal comes as it is placed.
                                if ((m.head == TBackHead::HeadLeft || m.head == TBackHead::HeadRight) &&
                                    artwork != 2)
                                    std::swap(back.width, back.height);
                                art.pages.push_back(back);
                            }
                            out += "case " + std::to_string(n) + " " + sheet.name + " " + std::to_string(w) +
                                   "x" + std::to_string(h) + " gap " + std::to_string(gap) + " " +
                                   MethodName(m.method) + " " + BackHeadName(m.head) + " art " +
                                   std::to_string(artwork) + "\n";
                            try {
                                out += Print(Impose(layout, art, job, settings));
                            } catch (const EImposeRefused& e) {
                                out += std::string("refused ") + e.what() + "\n";
                            }
                        }
            }
    return out;
}

TEST(ImpositionTable, EveryFieldOfEveryCaseAsRecorded)
{
    const std::string table = PrintTable();
    // The table imposes most of its cases and refuses some, so both are held.
    size_t refused = 0, imposed = 0;
    for (size_t at = table.find("\nrefused "); at != std::string::npos; at = table.find("\nrefused ", at + 1))
        ++refused;
    for (size_t at = table.find("\nsheet "); at != std::string::npos; at = table.find("\nsheet ", at + 1))
        ++imposed;
    EXPECT_GT(imposed, 1000u);
    EXPECT_GT(refused, 50u);
    const uint64_t recorded = 0x3e46785c0229e14aull;
    const uint64_t hash = Fnv1a(table);
    if (hash != recorded) {
        const std::string path = ::testing::TempDir() + "imposition_table.txt";
        std::ofstream(path, std::ios::binary) << table;
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hash));
        ADD_FAILURE() << "the imposition table hashes to " << text << "; printed in " << path;
    }
}

} // namespace
} // namespace pel
