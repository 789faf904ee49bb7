#include "calc/press/Imposition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/best/BestDrawing.h"
#include "calc/press/CutPlan.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

constexpr double kEps = 1e-6;

std::string Mm1(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

double Right(const TMmBox& b)
{
    return b.x + b.width;
}
double Top(const TMmBox& b)
{
    return b.y + b.height;
}

TMmBox BoxOf(const TMmRect& r)
{
    return {double(r.x), double(r.y), double(r.width), double(r.height)};
}

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kSizeTolerance + kEps;
}

// A piece of the layout in the sheet's frame and the page that goes on it.
struct TSlot {
    TMmRect rect;
    bool turned = false;
    int page = 0;
    bool back = false; // mirrors a front: its turn follows the front's
    int frontRotation = 0;
};

std::string SizeText(double w, double h)
{
    return Mm1(w) + " × " + Mm1(h) + " mm";
}

// The turn of the upright artwork that makes it fill the rectangle; -1
// where neither way fits. A square-ish piece follows the layout's flag.
int FittingRotation(const TArtworkPage& page, const TMmRect& r, bool turned)
{
    const bool upright = Near(r.width, page.width) && Near(r.height, page.height);
    const bool across = Near(r.width, page.height) && Near(r.height, page.width);
    if (upright && across)
        return turned ? 90 : 0;
    if (upright)
        return 0;
    if (across)
        return 90;
    return -1;
}

int BackTurn(TBackHead head)
{
    switch (head) {
    case TBackHead::HeadToHead:
        return 0;
    case TBackHead::HeadToFoot:
        return 180;
    case TBackHead::HeadLeft:
        return 90;
    case TBackHead::HeadRight:
        return 270;
    }
    return 0;
}

// The page's bleed on the sheet's left, bottom, right and top once the
// page is turned counterclockwise: each quarter moves a side one on.
std::array<double, 4> SheetBleed(const TArtworkPage& page, int rotation)
{
    std::array<double, 4> out{};
    const int k = rotation / 90;
    for (int i = 0; i < 4; ++i)
        out[(i + k) % 4] = page.bleed[i];
    return out;
}

bool Overlap(double a0, double a1, double b0, double b1)
{
    return a0 < b1 - kEps && b0 < a1 - kEps;
}

// Everything one page of the output needs while its marks are laid out.
class TSideBuilder {
public:
    TSideBuilder(double width, double height, double bite) : w_(width), h_(height), bite_(bite) {}

    // The free stretches of [lo, hi] on the line x = at (vertical) or y = at:
    // off every artwork by the clearance, on the sheet, out of the bite.
    std::vector<std::pair<double, double>> Free(bool vertical, double at, double lo, double hi) const
    {
        std::vector<std::pair<double, double>> blocked;
        if (vertical) {
            if (at <= kEps || at >= w_ - kEps)
                return {};
            lo = std::max(lo, bite_);
            hi = std::min(hi, h_);
        } else {
            if (at < bite_ || at >= h_ - kEps)
                return {};
            lo = std::max(lo, 0.0);
            hi = std::min(hi, w_);
        }
        for (const TMmBox& c : obstacles_) {
            const double a0 = vertical ? c.x : c.y, a1 = vertical ? Right(c) : Top(c);
            if (at > a0 - kMarkClearance && at < a1 + kMarkClearance) {
                const double b0 = vertical ? c.y : c.x, b1 = vertical ? Top(c) : Right(c);
                blocked.push_back({b0 - kMarkClearance, b1 + kMarkClearance});
            }
        }
        std::sort(blocked.begin(), blocked.end());
        std::vector<std::pair<double, double>> free;
        double from = lo;
        for (const auto& [b0, b1] : blocked) {
            if (b0 > from)
                free.push_back({from, std::min(b0, hi)});
            from = std::max(from, b1);
            if (from >= hi)
                break;
        }
        if (from < hi)
            free.push_back({from, hi});
        free.erase(
            std::remove_if(free.begin(), free.end(), [](auto& f) { return f.second - f.first <= kEps; }),
            free.end());
        return free;
    }

    // A mark on the line within [lo, hi]: the free stretch nearest to
    // `from` (lo or hi), at most the longest mark long from that side.
    bool AddNearest(TMarkKind kind, bool vertical, double at, double lo, double hi, bool fromLow,
                    double length = kMarkLength)
    {
        const auto free = Free(vertical, at, lo, hi);
        if (free.empty())
            return false;
        auto [s, e] = fromLow ? free.front() : free.back();
        if (fromLow)
            e = std::min(e, s + length);
        else
            s = std::max(s, e - length);
        return Add(kind, vertical, at, s, e);
    }

    bool Add(TMarkKind kind, bool vertical, double at, double s, double e)
    {
        if (e - s < kShortestMark - kEps)
            return false;
        TMark m{kind, vertical ? at : s, vertical ? s : at, vertical ? at : e, vertical ? e : at};
        for (const TMark& k : marks_)
            if (std::fabs(k.x1 - m.x1) < kEps && std::fabs(k.y1 - m.y1) < kEps &&
                std::fabs(k.x2 - m.x2) < kEps && std::fabs(k.y2 - m.y2) < kEps)
                return true;
        marks_.push_back(m);
        return true;
    }

    std::vector<TMmBox> obstacles_;
    std::vector<TMark> marks_;

private:
    double w_, h_, bite_;
};

// The clip of each slot: its finished rectangle grown on each side by the
// artwork's bleed, but only to the middle of the gap where another piece
// lies that way (near enough for two bleeds to meet), and never beyond the
// sheet or into the bite.
struct TClipNotes {
    bool halfGap = false;    // some bleed stopped at the middle of a gap
    double shortBleed = 0;   // the largest bleed so stopped
    bool sharedEdge = false; // some bleed ran onto a shared edge (１度断)
    bool sheetEdge = false;  // some bleed ran past the sheet or into the bite
};

std::vector<TMmBox> Clips(const std::vector<TSlot>& slots, const std::vector<TPiecePlacement>& placed,
                          const std::vector<TArtworkPage>& pages, double sheetW, double sheetH, double bite,
                          TClipNotes& notes)
{
    double reach = 0;
    for (const auto& p : pages)
        for (double b : p.bleed)
            reach = std::max(reach, b);
    reach *= 2;
    std::vector<TMmBox> clips;
    for (size_t i = 0; i < slots.size(); ++i) {
        const TMmBox f = BoxOf(slots[i].rect);
        const auto bleed = SheetBleed(pages[placed[i].page], placed[i].rotation);
        std::array<double, 4> grow = bleed;
        for (size_t j = 0; j < slots.size(); ++j) {
            if (j == i)
                continue;
            const TMmBox o = BoxOf(slots[j].rect);
            const bool acrossY = Overlap(f.y - reach, Top(f) + reach, o.y, Top(o));
            const bool acrossX = Overlap(f.x - reach, Right(f) + reach, o.x, Right(o));
            const auto limit = [&](int side, double gap) {
                if (gap < -kEps)
                    return;
                if (gap / 2 < grow[side] - kEps) {
                    if (gap <= kEps) {
                        if (bleed[side] > kEps)
                            notes.sharedEdge = true;
                    } else {
                        notes.halfGap = true;
                        notes.shortBleed = std::max(notes.shortBleed, bleed[side]);
                    }
                }
                grow[side] = std::min(grow[side], std::max(0.0, gap / 2));
            };
            if (acrossY && Right(o) <= f.x + kEps)
                limit(0, f.x - Right(o));
            if (acrossX && Top(o) <= f.y + kEps)
                limit(1, f.y - Top(o));
            if (acrossY && o.x >= Right(f) - kEps)
                limit(2, o.x - Right(f));
            if (acrossX && o.y >= Top(f) - kEps)
                limit(3, o.y - Top(f));
        }
        double x0 = f.x - grow[0], y0 = f.y - grow[1], x1 = Right(f) + grow[2], y1 = Top(f) + grow[3];
        if (x0 < -kEps || y0 < bite - kEps || x1 > sheetW + kEps || y1 > sheetH + kEps)
            notes.sheetEdge = true;
        x0 = std::max(x0, 0.0);
        y0 = std::max(y0, std::min(bite, f.y));
        x1 = std::min(x1, sheetW);
        y1 = std::min(y1, sheetH);
        clips.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return clips;
}

std::vector<std::string> ProcessInks(int count)
{
    static const char* const order[] = {"Black", "Cyan", "Magenta", "Yellow"};
    static const char* const shown[] = {"Cyan", "Magenta", "Yellow", "Black"};
    std::vector<std::string> used(order, order + std::clamp(count, 0, 4));
    std::vector<std::string> inks;
    for (const char* ink : shown)
        if (std::find(used.begin(), used.end(), ink) != used.end())
            inks.push_back(ink);
    return inks;
}

// Columns in the slug's font: full-width characters take one text height,
// the rest about half.
double TextWidth(const std::string& text, double height)
{
    double em = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        em += len >= 3 ? 1.0 : 0.5;
        i += len;
    }
    return em * height;
}

// The first stretch of [lo, hi] along the strip of at least `need`, clear
// of the given stretches.
std::optional<double> FirstRoom(std::vector<std::pair<double, double>> taken, double lo, double hi,
                                double need)
{
    std::sort(taken.begin(), taken.end());
    double from = lo;
    for (const auto& [t0, t1] : taken) {
        if (t0 - from >= need - kEps)
            return from;
        from = std::max(from, t1);
    }
    if (hi - from >= need - kEps)
        return from;
    return std::nullopt;
}

struct TStrip {
    bool alongX = true;            // patches run across the sheet (tail); else up it (a side)
    double lo = 0, hi = 0;         // along
    double cross0 = 0, cross1 = 0; // across: the strip's depth
};

// What along the strip is taken by the marks that cross it.
std::vector<std::pair<double, double>> TakenBy(const std::vector<TMark>& marks, const TStrip& s)
{
    std::vector<std::pair<double, double>> taken;
    for (const TMark& m : marks) {
        const double a0 = s.alongX ? std::min(m.x1, m.x2) : std::min(m.y1, m.y2);
        const double a1 = s.alongX ? std::max(m.x1, m.x2) : std::max(m.y1, m.y2);
        const double c0 = s.alongX ? std::min(m.y1, m.y2) : std::min(m.x1, m.x2);
        const double c1 = s.alongX ? std::max(m.y1, m.y2) : std::max(m.x1, m.x2);
        if (c1 >= s.cross0 - kMarkClearance && c0 <= s.cross1 + kMarkClearance)
            taken.push_back({a0 - kMarkClearance, a1 + kMarkClearance});
    }
    return taken;
}

TMmBox StripBox(const TStrip& s, double along, double length, double depth, bool atOuterEdge)
{
    // The strip's outer edge is the sheet's edge: the tail's top, the left
    // side's 0, the right side's far edge.
    const double c = atOuterEdge ? s.cross1 - depth : s.cross0;
    return s.alongX ? TMmBox{along, c, length, depth} : TMmBox{c, along, depth, length};
}

std::string CutText(size_t n, const TKnifeCut& cut)
{
    std::string t = std::to_string(n) + ". ";
    t += cut.part == 0 ? std::string("全体") : "部分" + std::to_string(cut.part);
    if (cut.turn)
        t += " 90°回して";
    t += cut.vertical ? " 左端から " : " くわえ側から ";
    t += std::to_string(cut.distance) + " mm";
    if (cut.trim)
        t += " (捨て)";
    return t;
}

// The artwork against the job: a page for each printed side, each the
// job's finished size either way round.
void CheckArtwork(const TArtworkFacts& art, const TImposeJob& job)
{
    const bool twoSided = job.method != TImposeMethod::OneSided;
    const size_t wanted = twoSided ? 2 : 1;
    if (art.pages.size() != wanted)
        throw EImposeRefused("原稿のページ数が " + std::to_string(art.pages.size()) + " です (" +
                             MethodName(job.method) + "では " + std::to_string(wanted) + " ページ" +
                             (twoSided ? ": 表と裏" : "") + "の PDF が要ります)");
    for (size_t p = 0; p < art.pages.size(); ++p) {
        const TArtworkPage& page = art.pages[p];
        const bool fits = (Near(page.width, job.pieceWidth) && Near(page.height, job.pieceHeight)) ||
                          (Near(page.width, job.pieceHeight) && Near(page.height, job.pieceWidth));
        if (!fits)
            throw EImposeRefused(std::string(p == 0 ? "原稿" : "原稿の裏") + "の仕上がりサイズ " +
                                 SizeText(page.width, page.height) + " が仕事のサイズ " +
                                 std::to_string(job.pieceWidth) + " × " + std::to_string(job.pieceHeight) +
                                 " mm と合いません");
    }
}

// The drawing that is printed, and its pieces with the page each takes.
struct TPrinted {
    TLayoutDrawing drawing;
    std::vector<TSlot> fronts;
    std::vector<TSlot> backs; // on the same page (打ち返し) or the second page (表裏別版)
};

TPrinted PrintedSlots(const TImposeLayout& layout, TImposeMethod method)
{
    TPrinted printed{layout.drawing, {}, {}};
    if (method == TImposeMethod::Turn) {
        if (!layout.turn)
            throw EImposeRefused(kImposeNoTurn);
        if (!layout.turn->allowed)
            throw EImposeRefused(layout.turn->why);
        printed.drawing = PrintedDrawing(layout, method);
    }
    const TMmRect& usable = printed.drawing.usable;
    const auto sheetRect = [&](const TMmRect& r) {
        return TMmRect{r.x + usable.x, r.y + usable.y, r.width, r.height};
    };
    if (method == TImposeMethod::Turn) {
        for (const auto& p : layout.turn->fronts)
            printed.fronts.push_back({sheetRect(p.rect), p.turned, 0, false, 0});
        for (const auto& p : layout.turn->backs)
            printed.backs.push_back({sheetRect(p.rect), p.turned, 1, true, 0});
    } else {
        for (const auto& p : printed.drawing.pieces)
            printed.fronts.push_back({sheetRect(p.rect), p.turned, 0, false, 0});
    }
    if (printed.fronts.empty())
        throw EImposeRefused(printed.drawing.note.empty() ? kImposeNoPieces : printed.drawing.note);
    return printed;
}

// The turns: the front's to fit its piece, the back's the mirror of it
// plus the back's head. 表裏別版's backs lie behind their fronts, mirrored
// across the sheet; 打ち返し's are on the page already.
void TurnSlots(TPrinted& printed, const TArtworkPage& front, TImposeMethod method)
{
    for (TSlot& s : printed.fronts) {
        s.frontRotation = FittingRotation(front, s.rect, s.turned);
        if (s.frontRotation < 0)
            throw EImposeRefused("原稿の仕上がりサイズ " + SizeText(front.width, front.height) +
                                 " が丁の大きさ " + std::to_string(s.rect.width) + " × " +
                                 std::to_string(s.rect.height) + " mm と合いません");
    }
    const auto backOf = [](const TSlot& f, const TMmRect& rect) {
        return TSlot{rect, f.turned, 1, true, f.frontRotation};
    };
    std::vector<TSlot>& backs = printed.backs;
    if (method == TImposeMethod::Turn) {
        for (size_t i = 0; i < backs.size() && i < printed.fronts.size(); ++i)
            backs[i] = backOf(printed.fronts[i], backs[i].rect);
    } else if (method == TImposeMethod::Sheetwise) {
        const int32_t cutWidth = printed.drawing.cutWidth;
        for (const TSlot& f : printed.fronts)
            backs.push_back(
                backOf(f, {cutWidth - f.rect.x - f.rect.width, f.rect.y, f.rect.width, f.rect.height}));
    }
}

// One page of the output with the slots printed on it, and the side guide
// (or guides) its pass is registered by.
struct TPageSlots {
    std::string name;
    std::vector<TSlot> slots;
    bool guideLeft = false, guideRight = false;
    bool back = false; // 表裏別版's second page
};

std::vector<TPageSlots> OutputPages(const TPrinted& printed, TImposeMethod method)
{
    std::vector<TPageSlots> pages;
    if (method == TImposeMethod::Turn) {
        std::vector<TSlot> all = printed.fronts;
        all.insert(all.end(), printed.backs.begin(), printed.backs.end());
        // The second pass is guided on the other side: both are marked.
        pages.push_back({"表裏", all, true, true, false});
    } else {
        pages.push_back({"表", printed.fronts, true, false, false});
        if (method == TImposeMethod::Sheetwise)
            pages.push_back({"裏", printed.backs, false, true, true});
    }
    return pages;
}

// What every side of the output is laid out on: the printed drawing's cut
// sheet, its gripper bite, and the job on it.
struct TSheetFrame {
    TSheetFrame(const TLayoutDrawing& d, const TArtworkFacts& a, const TImposeJob& j,
                const TImposeSettings& s)
        : drawing(d), art(a), job(j), settings(s), width(d.cutWidth), height(d.cutHeight),
          bite(std::min<double>(s.bite, d.gripper)) // no more than the block's gripper strip
    {
    }
    const TLayoutDrawing& drawing;
    const TArtworkFacts& art;
    const TImposeJob& job;
    const TImposeSettings& settings;
    double width, height, bite;
};

// A slot's artwork: turned as its slot asks, centred on the piece.
TPiecePlacement PlaceSlot(const TSlot& s, const TArtworkFacts& art, TBackHead backHead)
{
    TPiecePlacement p;
    p.page = s.page;
    p.rotation = s.back ? (360 - s.frontRotation + BackTurn(backHead)) % 360 : s.frontRotation;
    const TArtworkPage& page = art.pages[s.page];
    const bool across = p.rotation == 90 || p.rotation == 270;
    const double fw = across ? page.height : page.width;
    const double fh = across ? page.width : page.height;
    if (!Near(fw, s.rect.width) || !Near(fh, s.rect.height))
        throw EImposeRefused(std::string("裏の原稿は") + BackHeadName(backHead) + "の向きでは丁の大きさ " +
                             std::to_string(s.rect.width) + " × " + std::to_string(s.rect.height) +
                             " mm に合いません (裏の仕上がり " + SizeText(page.width, page.height) + ")");
    // Centred on the piece: the artwork may differ by the tolerance.
    p.finished = {s.rect.x + (s.rect.width - fw) / 2, s.rect.y + (s.rect.height - fh) / 2, fw, fh};
    return p;
}

// The placements of a page's slots with their bleed clips.
std::vector<TPiecePlacement> Placements(const std::vector<TSlot>& slots, const TSheetFrame& sheet,
                                        TClipNotes& notes)
{
    std::vector<TPiecePlacement> placements;
    for (const TSlot& s : slots)
        placements.push_back(PlaceSlot(s, sheet.art, sheet.job.backHead));
    const auto clips =
        Clips(slots, placements, sheet.art.pages, sheet.width, sheet.height, sheet.bite, notes);
    for (size_t i = 0; i < clips.size(); ++i)
        placements[i].clip = clips[i];
    return placements;
}

// The layout's outline: its outer corners carry the corner marks.
struct TOutline {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
};

TOutline OutlineOf(const std::vector<TMmRect>& rects)
{
    TOutline o;
    for (const TMmRect& r : rects) {
        o.x0 = std::min<double>(o.x0, r.x);
        o.y0 = std::min<double>(o.y0, r.y);
        o.x1 = std::max<double>(o.x1, r.x + r.width);
        o.y1 = std::max<double>(o.y1, r.y + r.height);
    }
    return o;
}

// Every cut line, marked at each end where it runs out of the pieces into
// free paper; a line on the outline is the 内トンボ. False where a line got
// no mark.
bool AddCutLineMarks(TSideBuilder& b, const std::vector<TMmRect>& rects, const TOutline& outline,
                     const TSheetFrame& sheet)
{
    const TCutPlan plan = PlanCuts(sheet.drawing.cutWidth, sheet.drawing.cutHeight, rects);
    bool allMarked = true;
    for (const TKnifeCut& c : plan.cuts) {
        const double at = c.at;
        const double lo = c.vertical ? c.partRect.y : c.partRect.x;
        const double hi = c.vertical ? c.partRect.y + c.partRect.height : c.partRect.x + c.partRect.width;
        const bool onOutline = c.vertical
                                   ? (std::fabs(at - outline.x0) < kEps || std::fabs(at - outline.x1) < kEps)
                                   : (std::fabs(at - outline.y0) < kEps || std::fabs(at - outline.y1) < kEps);
        const TMarkKind kind = onOutline ? TMarkKind::CornerInner : TMarkKind::CutLine;
        // The line runs on beyond its part wherever the paper is free:
        // the nearest free stretch out from each end, else the free
        // stretch at the end inside the part.
        const auto free = b.Free(c.vertical, at, 0, c.vertical ? sheet.height : sheet.width);
        bool any = false;
        const std::pair<double, double>* below = nullptr;
        const std::pair<double, double>* above = nullptr;
        for (const auto& f : free) {
            if (f.first <= lo + kEps)
                below = &f;
            if (f.second >= hi - kEps && !above)
                above = &f;
        }
        if (!below && !free.empty() && free.front().first < hi)
            below = &free.front();
        if (!above && !free.empty() && free.back().second > lo)
            above = &free.back();
        if (below)
            any |= b.Add(kind, c.vertical, at, std::max(below->first, below->second - kMarkLength),
                         below->second);
        if (above && above != below)
            any |= b.Add(kind, c.vertical, at, above->first,
                         std::min(above->second, above->first + kMarkLength));
        if (!any)
            allMarked = false;
    }
    return allMarked;
}

// 外トンボ: at the outline's corners, a standard bleed outside it. False
// where one found no room.
bool AddOuterCornerMarks(TSideBuilder& b, const TOutline& outline)
{
    bool allMarked = true;
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, top = corner & 2;
        const double cx = right ? outline.x1 : outline.x0, cy = top ? outline.y1 : outline.y0;
        const double sx = right ? 1 : -1, sy = top ? 1 : -1;
        const double lx = cx + sx * kStandardBleed, ly = cy + sy * kStandardBleed;
        const double reach = kStandardBleed + kMarkLength;
        const bool v = b.AddNearest(TMarkKind::CornerOuter, true, lx, std::min(cy, cy + sy * reach),
                                    std::max(cy, cy + sy * reach), !top);
        const bool h = b.AddNearest(TMarkKind::CornerOuter, false, ly, std::min(cx, cx + sx * reach),
                                    std::max(cx, cx + sx * reach), !right);
        allMarked &= v && h;
    }
    return allMarked;
}

// センタートンボ on the four edges, the gripper edge's beyond the bite.
// False where one found no room.
bool AddCentreMarks(TSideBuilder& b, const TSheetFrame& sheet)
{
    const double W = sheet.width, H = sheet.height, bite = sheet.bite;
    int centres = 0;
    centres += b.AddNearest(TMarkKind::Centre, true, W / 2, bite, bite + kMarkLength, true);
    centres += b.AddNearest(TMarkKind::Centre, true, W / 2, H - kMarkLength, H, false);
    centres += b.AddNearest(TMarkKind::Centre, false, H / 2, 0, kMarkLength, true);
    centres += b.AddNearest(TMarkKind::Centre, false, H / 2, W - kMarkLength, W, false);
    return centres == 4;
}

// くわえ and 針 at the corner the pass is registered by: the side guide's
// side of the gripper edge. False where one found no room.
bool AddRegisterMarks(TSideBuilder& b, const TPageSlots& page, const TSheetFrame& sheet)
{
    const double W = sheet.width, bite = sheet.bite;
    bool allMarked = true;
    for (int guide = 0; guide < 2; ++guide) {
        if (!(guide == 0 ? page.guideLeft : page.guideRight))
            continue;
        const bool left = guide == 0;
        const double gx = left ? 20.0 : W - 20.0;
        allMarked &= b.AddNearest(TMarkKind::Gripper, true, gx, bite, bite + 5, true, 5);
        allMarked &=
            b.AddNearest(TMarkKind::SideGuide, false, bite + 1, left ? 0 : W - 5, left ? 5 : W, left, 5);
    }
    return allMarked;
}

// The paper above the side's artwork up to the tail edge: the slug's strip,
// and the colour bar's unless it stands at a side.
TStrip TailBand(const std::vector<TPiecePlacement>& placements, const TSheetFrame& sheet)
{
    double clipTop = 0;
    for (const TPiecePlacement& p : placements)
        clipTop = std::max(clipTop, Top(p.clip));
    return {true, 0, sheet.width, clipTop + kMarkClearance, sheet.height};
}

// The colour bar's strip: the tail band, or the paper beside the artwork
// on the left or the right, from the bite up.
TStrip BarStrip(const std::vector<TPiecePlacement>& placements, const TSheetFrame& sheet)
{
    double clipLeft = sheet.width, clipRight = 0;
    for (const TPiecePlacement& p : placements) {
        clipLeft = std::min(clipLeft, p.clip.x);
        clipRight = std::max(clipRight, Right(p.clip));
    }
    if (sheet.settings.bar == TBarSide::Left)
        return {false, sheet.bite, sheet.height, 0, clipLeft - kMarkClearance};
    if (sheet.settings.bar == TBarSide::Right)
        return {false, sheet.bite, sheet.height, clipRight + kMarkClearance, sheet.width};
    return TailBand(placements, sheet);
}

// The inks of the side's colour bar: its process inks, then the spot
// colours of the artwork pages on it.
std::vector<std::string> BarInks(const TPageSlots& page, const TSheetFrame& sheet)
{
    const TImposeJob& job = sheet.job;
    int process = page.back ? job.processBack : job.processFront;
    if (job.method == TImposeMethod::Turn)
        process = std::max(job.processFront, job.processBack);
    std::vector<std::string> inks = ProcessInks(process);
    for (const std::string& ink : sheet.art.spotInks)
        if (std::find(inks.begin(), inks.end(), ink) == inks.end())
            inks.push_back(ink);
    return inks;
}

// A patch per ink in the bar's strip, clear of the side's marks; the inks
// that found no room are named in leftOut.
void AddColourBar(TSheetSide& side, const TPageSlots& page, const TSheetFrame& sheet,
                  std::vector<std::string>& leftOut)
{
    const TBarSide at = sheet.settings.bar;
    const TStrip bar = BarStrip(side.placements, sheet);
    const double depth = std::min(kPatchSize, bar.cross1 - bar.cross0);
    auto taken = TakenBy(side.marks, bar);
    std::vector<std::string> missingInks;
    for (const std::string& ink : BarInks(page, sheet)) {
        std::optional<double> from;
        if (depth >= kShortestMark * 2)
            from = FirstRoom(taken, bar.lo + kMarkClearance, bar.hi - kMarkClearance, depth);
        if (!from) {
            missingInks.push_back(ink);
            continue;
        }
        // The tail's and the right side's patches stand at the sheet's
        // edge, the left side's too.
        const bool outer = at != TBarSide::Left;
        TMmBox box = StripBox(bar, *from, depth, depth, outer);
        if (at == TBarSide::Left)
            box.x = 0;
        side.bar.push_back({ink, box});
        taken.push_back({*from - kMarkClearance, *from + depth + kMarkClearance});
    }
    if (!missingInks.empty()) {
        std::string names;
        for (const auto& n : missingInks)
            names += (names.empty() ? "" : ", ") + n;
        leftOut.push_back(side.name + ": 余白がなくカラーバーの " + names + " を描けません");
    }
}

// The slug's one line: the job, the block, the side and how it prints.
std::string SlugText(const TSheetSide& side, size_t pieces, const TSheetFrame& sheet)
{
    const TImposeJob& job = sheet.job;
    const bool twoSided = job.method != TImposeMethod::OneSided;
    return job.title + "  " + sheet.drawing.caption + "  " + std::to_string(pieces) + "丁  " + side.name +
           "  " + MethodName(job.method) +
           (twoSided ? std::string("  裏") + BackHeadName(job.backHead) : "") + "  " + job.date;
}

// The slug along the tail, clear of the marks and the bar; said in
// leftOut where it found no room.
void AddSlug(TSheetSide& side, size_t pieces, const TSheetFrame& sheet, std::vector<std::string>& leftOut)
{
    side.slug = SlugText(side, pieces, sheet);
    const TStrip tail = TailBand(side.placements, sheet);
    const double slugH = std::min(kSlugHeight, tail.cross1 - tail.cross0);
    auto slugTaken = TakenBy(side.marks, tail);
    for (const TPatch& p : side.bar)
        if (sheet.settings.bar == TBarSide::Tail || Top(p.box) > tail.cross0)
            slugTaken.push_back({p.box.x - kMarkClearance, Right(p.box) + kMarkClearance});
    const double need = TextWidth(side.slug, slugH);
    std::optional<double> at;
    if (slugH >= kShortestMark)
        at = FirstRoom(slugTaken, tail.lo + kMarkClearance, tail.hi - kMarkClearance, need);
    if (at)
        side.slugBox = {*at, sheet.height - slugH - (tail.cross1 - tail.cross0 - slugH) / 2, need, slugH};
    else
        leftOut.push_back(side.name + ": 余白がなくスラグを描けません");
}

// One page of the output: its placements, the marks around them, the colour
// bar and the slug; what found no room goes to leftOut.
TSheetSide ImposeSide(const TPageSlots& page, const TSheetFrame& sheet, TClipNotes& notes,
                      std::vector<std::string>& leftOut)
{
    TSheetSide side;
    side.name = page.name;
    side.placements = Placements(page.slots, sheet, notes);

    TSideBuilder b(sheet.width, sheet.height, sheet.bite);
    for (const TPiecePlacement& p : side.placements)
        b.obstacles_.push_back(p.clip);
    std::vector<TMmRect> rects;
    for (const TSlot& s : page.slots)
        rects.push_back(s.rect);
    const TOutline outline = OutlineOf(rects);
    if (!AddCutLineMarks(b, rects, outline, sheet))
        leftOut.push_back(side.name + ": 余白がなく一部の断裁トンボを描けません");
    if (!AddOuterCornerMarks(b, outline))
        leftOut.push_back(side.name + ": 余白がなく一部の外トンボを描けません");
    if (!AddCentreMarks(b, sheet))
        leftOut.push_back(side.name + ": 余白がなく一部のセンタートンボを描けません");
    if (!AddRegisterMarks(b, page, sheet))
        leftOut.push_back(side.name + ": 余白がなくくわえ・針のしるしを描けません");
    side.marks = b.marks_;

    AddColourBar(side, page, sheet, leftOut);
    AddSlug(side, page.slots.size(), sheet, leftOut);
    return side;
}

// What the bleed clips cut off, and the spot colours the job does not price.
std::vector<std::string> Warnings(const TClipNotes& notes, const TSheetFrame& sheet)
{
    std::vector<std::string> warnings;
    if (notes.halfGap)
        warnings.push_back("塗り足しは丁の間隔の半分 " + Mm1(sheet.drawing.gap / 2.0) + " mm までです (" +
                           Mm1(notes.shortBleed) + " mm 全部には間隔 " + Mm1(notes.shortBleed * 2) +
                           " mm が要ります)");
    if (notes.sharedEdge)
        warnings.push_back("１度断のため、隣り合う丁の境では原稿の塗り足しが断ち落とされます");
    if (notes.sheetEdge)
        warnings.push_back("用紙の端またはくわえで原稿の塗り足しが切れます");
    const TImposeJob& job = sheet.job;
    const int spots =
        job.method == TImposeMethod::OneSided ? job.spotFront : std::max(job.spotFront, job.spotBack);
    const auto& spotInks = sheet.art.spotInks;
    if (int(spotInks.size()) > spots) {
        std::string names;
        for (const auto& n : spotInks)
            names += (names.empty() ? "" : ", ") + n;
        warnings.push_back("原稿の特色 (" + names + ") が仕事の特色数 " + std::to_string(spots) +
                           " を超えています");
    }
    return warnings;
}

// The cutting order of the printed layout, the cuts the quote counts, and
// its heading.
void AddCuttingOrder(TImposition& out, const TLayoutDrawing& drawing)
{
    out.cuts = CutSteps(drawing);
    out.cutTitle = "断裁指示 " + drawing.caption + " " + std::to_string(drawing.pieces.size()) + "丁 断裁 " +
                   std::to_string(out.cuts.size()) + " 回";
}

} // namespace

const char* MethodName(TImposeMethod method)
{
    switch (method) {
    case TImposeMethod::OneSided:
        return "片面";
    case TImposeMethod::Sheetwise:
        return "表裏別版";
    case TImposeMethod::Turn:
        return "打ち返し";
    }
    return "";
}

const char* BackHeadName(TBackHead head)
{
    switch (head) {
    case TBackHead::HeadToHead:
        return "天天";
    case TBackHead::HeadToFoot:
        return "天地";
    case TBackHead::HeadLeft:
        return "左天";
    case TBackHead::HeadRight:
        return "右天";
    }
    return "";
}

const char* MarkKindName(TMarkKind kind)
{
    switch (kind) {
    case TMarkKind::CornerInner:
        return "内トンボ";
    case TMarkKind::CornerOuter:
        return "外トンボ";
    case TMarkKind::CutLine:
        return "断裁トンボ";
    case TMarkKind::Centre:
        return "センタートンボ";
    case TMarkKind::Gripper:
        return "くわえ";
    case TMarkKind::SideGuide:
        return "針";
    }
    return "";
}

TImposition Impose(const TImposeLayout& layout, const TArtworkFacts& art, const TImposeJob& job,
                   const TImposeSettings& settings)
{
    CheckArtwork(art, job);
    TPrinted printed = PrintedSlots(layout, job.method);
    TurnSlots(printed, art.pages[0], job.method);
    const TSheetFrame sheet(printed.drawing, art, job, settings);

    TImposition out;
    out.width = sheet.width;
    out.height = sheet.height;
    out.caption = sheet.drawing.caption;
    TClipNotes notes;
    for (const TPageSlots& page : OutputPages(printed, job.method))
        out.sides.push_back(ImposeSide(page, sheet, notes, out.leftOut));
    out.warnings = Warnings(notes, sheet);

    AddCuttingOrder(out, sheet.drawing);
    return out;
}

TLayoutDrawing PrintedDrawing(const TImposeLayout& layout, TImposeMethod method)
{
    if (method == TImposeMethod::Turn && layout.turn && layout.turn->allowed)
        return TurnDrawing(layout.drawing, *layout.turn);
    return layout.drawing;
}

std::vector<TCutStep> CutSteps(const TLayoutDrawing& drawing)
{
    std::vector<TCutStep> steps;
    if (drawing.pieces.empty())
        return steps;
    const TCutPlan plan = PlanCutsOf(drawing);
    for (size_t i = 0; i < plan.cuts.size(); ++i) {
        const TKnifeCut& c = plan.cuts[i];
        steps.push_back({CutText(i + 1, c), c.part, c.vertical, c.at, c.distance, c.turn, c.trim});
    }
    return steps;
}

std::vector<TTextPage> CutOrderPages(const TImposition& imp)
{
    std::vector<std::string> lines{imp.cutTitle};
    for (const std::string& w : imp.warnings)
        lines.push_back("※ " + w);
    for (const std::string& l : imp.leftOut)
        lines.push_back("※ " + l);
    lines.push_back("");
    for (const TCutStep& cut : imp.cuts)
        lines.push_back(cut.text);
    const double margin = 15, lead = 6;
    std::vector<TTextPage> pages;
    TTextPage a4;
    const size_t perPage = size_t((a4.height - 2 * margin) / lead);
    for (size_t from = 0; from < lines.size(); from += perPage) {
        TTextPage page;
        for (size_t i = from; i < std::min(lines.size(), from + perPage); ++i)
            if (!lines[i].empty())
                page.lines.push_back(
                    {margin, page.height - margin - page.size - double(i - from) * lead, lines[i]});
        pages.push_back(std::move(page));
    }
    return pages;
}

double SlugBaseline(const TMmBox& slugBox)
{
    return slugBox.y + slugBox.height * 0.15;
}

TImposeLayout ImposeLayoutOf(const TLayoutTable& table, const TBlockPictures& pictures, bool best,
                             const TLayoutSettings& settings, TImposeMethod method)
{
    TImposeLayout layout{pictures.Shown(best), std::nullopt};
    if (method == TImposeMethod::Turn) {
        if (best && pictures.best)
            layout.turn = TurnOfBest(pictures.grid, BestLayoutOfHalf(table, pictures.grid, settings));
        else
            layout.turn = TurnOfGrid(pictures.grid);
    }
    return layout;
}

} // namespace pel
