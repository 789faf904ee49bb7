// The imposition model on layouts made by hand: refusals, turns, bleed
// clips, marks and the back's placement.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/job/JobImpose.h"
#include "calc/press/CutPlan.h"
#include "calc/press/ImposeSettings.h"
#include "calc/press/Imposition.h"
#include "settings/SettingsFile.h"

namespace pel {
namespace {

// A grid as the layout drawing gives it: B 八才 (376 x 255), gripper 12,
// tail 5, trim strips 3.
TLayoutDrawing Grid(int cols, int rows, int32_t w, int32_t h, int32_t gap)
{
    // Grid stands in for the layout drawing of one fixed B 八才 sheet; only the column and row
    // counts, the piece size and the gap change from test to test.
    TLayoutDrawing d;
    d.block = 16;
    d.caption = "B判 八才";
    d.cutWidth = 376;
    d.cutHeight = 255;
    d.gripper = 12;
    d.tail = 5;
    d.trim = 3;
    d.gap = gap;
    // The usable rectangle in sheet millimetres: x 3 is the left trim strip, y 15 is the gripper
    // 12 plus trim 3, width 370 = 376 - 2 * 3, height 232 = 255 - 12 - 5 - 2 * 3.
    d.usable = {3, 15, 370, 232};
    d.orientation = 'B';
    d.columns = cols;
    d.rows = rows;
    // Tests that push extra pieces afterwards leave this count as it was.
    d.numberUp = cols * rows;
    // Pieces are laid in usable-rectangle coordinates, row by row from the bottom-left, a step of
    // w + gap apart; for 90 mm pieces and a 3 mm gap the columns start at 0, 93, 186 and 279, and
    // every piece is upright.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            d.pieces.push_back({{c * (w + gap), r * (h + gap), w, h}, false});
    return d;
}

// The spot list holds the names of the spot inks the artwork uses; it is empty unless a test names
// some.
TArtworkFacts Art(std::vector<TArtworkPage> pages, std::vector<std::string> spots = {})
{
    return {std::move(pages), std::move(spots)};
}

// Bleed is the same on all four edges.
TArtworkPage Page(double w, double h, double bleed)
{
    return {w, h, {bleed, bleed, bleed, bleed}};
}

// Job's piece is 90 x 55, the same as the default Grid pieces; the spot counts are left unset, and
// the Gold warning below shows them as 0.
TImposeJob Job(TImposeMethod method = TImposeMethod::OneSided, TBackHead head = TBackHead::HeadToHead)
{
    TImposeJob job;
    job.pieceWidth = 90;
    job.pieceHeight = 55;
    job.method = method;
    job.backHead = head;
    job.title = "90×55 mm 1000部";
    job.date = "2026-12-17";
    return job;
}

bool Inside(const TMmBox& inner, const TMmBox& outer)
{
    // The tolerance lets an edge that meets another only up to the last bits of a double sum still
    // count as inside.
    const double e = 1e-6;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

bool Overlaps(const TMmBox& a, const TMmBox& b)
{
    // The comparison is strict, with a margin: boxes that share only an edge do not overlap, so
    // clips that meet in the middle of a gap pass.
    const double e = 1e-6;
    return a.x < b.x + b.width - e && b.x < a.x + a.width - e && a.y < b.y + b.height - e &&
           b.y < a.y + a.height - e;
}

// A mark's segment comes nearer than the clearance to the box.
bool Touches(const TMark& m, const TMmBox& b)
{
    // A mark exactly kMarkClearance away does not touch; one nearer by more than the tolerance
    // does.
    const double c = kMarkClearance - 1e-6;
    // A mark's end points may run in either direction, so they are put in order first.
    const double x0 = std::min(m.x1, m.x2), x1 = std::max(m.x1, m.x2);
    const double y0 = std::min(m.y1, m.y2), y1 = std::max(m.y1, m.y2);
    // Grows the box by c on every side and checks its overlap with the segment's bounding box; for
    // a box spanning x 3 to 93, a vertical mark touches only where its x lies strictly between 3 -
    // c and 93 + c.
    return x0 < b.x + b.width + c && b.x - c < x1 && y0 < b.y + b.height + c && b.y - c < y1;
}

TEST(Imposition, RefusesWhatDoesNotFitInJapanese)
{
    struct Case {
        const char* name;
        TArtworkFacts art;
        TImposeMethod method;
        TBackHead head;
        const char* refusal; // "" where it is imposed
    };
    // The page matches the job exactly and has 3 mm of bleed, so page counts and back heads can be
    // tested alone.
    const TArtworkPage ok = Page(90, 55, 3);
    // Page sizes within half a millimetre of the job, either way round, are taken; 0.6 mm off is
    // refused. One-sided work needs one page and sheetwise two, and 左天 needs a back lying across.
    const Case cases[] = {
        {"exact", Art({ok}), TImposeMethod::OneSided, TBackHead::HeadToHead, ""},
        {"within half a mm", Art({Page(90.49, 54.51, 0)}), TImposeMethod::OneSided, TBackHead::HeadToHead,
         ""},
        {"the other way round", Art({Page(55, 90, 0)}), TImposeMethod::OneSided, TBackHead::HeadToHead, ""},
        {"0.6 mm too wide", Art({Page(90.6, 55, 0)}), TImposeMethod::OneSided, TBackHead::HeadToHead,
         "原稿の仕上がりサイズ 90.6 × 55.0 mm が仕事のサイズ 90 × 55 mm と合いません"},
        {"A4 for a card", Art({Page(210, 297, 0)}), TImposeMethod::OneSided, TBackHead::HeadToHead,
         "原稿の仕上がりサイズ 210.0 × 297.0 mm が仕事のサイズ 90 × 55 mm と合いません"},
        {"a back of another size", Art({ok, Page(100, 55, 0)}), TImposeMethod::Sheetwise,
         TBackHead::HeadToHead,
         "原稿の裏の仕上がりサイズ 100.0 × 55.0 mm が仕事のサイズ 90 × 55 mm と合いません"},
        {"no pages", Art({}), TImposeMethod::OneSided, TBackHead::HeadToHead,
         "原稿のページ数が 0 です (片面では 1 ページの PDF が要ります)"},
        {"three pages", Art({ok, ok, ok}), TImposeMethod::Sheetwise, TBackHead::HeadToHead,
         "原稿のページ数が 3 です (表裏別版では 2 ページ: 表と裏の PDF が要ります)"},
        {"one page for two sides", Art({ok}), TImposeMethod::Sheetwise, TBackHead::HeadToHead,
         "原稿のページ数が 1 です (表裏別版では 2 ページ: 表と裏の PDF が要ります)"},
        {"two pages for one side", Art({ok, ok}), TImposeMethod::OneSided, TBackHead::HeadToHead,
         "原稿のページ数が 2 です (片面では 1 ページの PDF が要ります)"},
        {"左天 with an upright back", Art({ok, ok}), TImposeMethod::Sheetwise, TBackHead::HeadLeft,
         "裏の原稿は左天の向きでは丁の大きさ 90 × 55 mm に合いません (裏の仕上がり 90.0 × 55.0 mm)"},
        {"左天 with a back across", Art({ok, Page(55, 90, 3)}), TImposeMethod::Sheetwise, TBackHead::HeadLeft,
         ""},
        {"天地", Art({ok, ok}), TImposeMethod::Sheetwise, TBackHead::HeadToFoot, ""},
        {"turn without a turn layout", Art({ok, ok}), TImposeMethod::Turn, TBackHead::HeadToHead,
         kImposeNoTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets the same 4 x 4 layout with no turn layout, which is why the
        // work-and-turn case is refused.
        const TImposeLayout layout{Grid(4, 4, 90, 55, 3), std::nullopt};
        // A refusal text with any character in it means the case must throw, and that text is
        // compared in full.
        if (*c.refusal) {
            try {
                // Default settings are used; only the refusal matters here.
                Impose(layout, c.art, Job(c.method, c.head), {});
                // Reaching this line means Impose returned instead of throwing.
                ADD_FAILURE() << "imposed";
            } catch (const EImposeRefused& e) {
                EXPECT_STREQ(e.what(), c.refusal);
            }
        } else {
            // The imposed cases are either one-sided or sheetwise, so they must give one side or
            // two.
            EXPECT_EQ(Impose(layout, c.art, Job(c.method, c.head), {}).sides.size(),
                      c.method == TImposeMethod::OneSided ? 1u : 2u);
        }
    }
    // A layout that cannot be turned says why, in the turn rule's words.
    TTurnLayout refused;
    // The turn layout's own reason must come back unchanged as the refusal text.
    refused.why = kTurnOddColumns;
    try {
        Impose({Grid(3, 4, 90, 55, 3), refused}, Art({Page(90, 55, 0), Page(90, 55, 0)}),
               Job(TImposeMethod::Turn), {});
        ADD_FAILURE() << "imposed";
    } catch (const EImposeRefused& e) {
        EXPECT_STREQ(e.what(), kTurnOddColumns);
    }
    // An empty block has nothing to place.
    TLayoutDrawing empty = Grid(0, 0, 90, 55, 3);
    // The note is set just as the table's Grid sets it when no piece fits; with no pieces the
    // imposition must refuse.
    empty.note = "1丁も取れません";
    EXPECT_THROW(Impose({empty, std::nullopt}, Art({Page(90, 55, 0)}), Job(), {}), EImposeRefused);
}

TEST(Imposition, TurnsEachCopyToFitItsPieceAndCentresIt)
{
    // Two upright pieces, one lying across (turned by the best layout), one
    // square-ish piece the layout marks as turned.
    TLayoutDrawing d = Grid(2, 1, 90, 55, 3);
    // The added piece sits above the first row, which ends at y 55, so it fits at y 60. It stands
    // 55 wide and 90 tall and is flagged as turned.
    d.pieces.push_back({{0, 60, 55, 90}, true});
    // The page is 0.4 mm wider than the job, inside the half-millimetre tolerance.
    const TImposition imp = Impose({d, std::nullopt}, Art({Page(90.4, 55, 3)}), Job(), {});
    const auto& p = imp.sides[0].placements;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].rotation, 0);
    EXPECT_EQ(p[1].rotation, 0);
    // Only the piece flagged as turned gets a quarter turn.
    EXPECT_EQ(p[2].rotation, 90);
    // The artwork keeps its own size, centred on the piece's.
    EXPECT_NEAR(p[0].finished.x, 3 - 0.2, 1e-9);
    EXPECT_NEAR(p[0].finished.width, 90.4, 1e-9);
    // On the turned piece the artwork's 90.4 runs up the sheet: y 15 + 60, less half the 0.4
    // excess.
    EXPECT_NEAR(p[2].finished.y, 15 + 60 - 0.2, 1e-9);
    EXPECT_NEAR(p[2].finished.height, 90.4, 1e-9);
    // An artwork across the job's size is turned on every upright piece.
    const TImposition across =
        Impose({Grid(2, 1, 90, 55, 3), std::nullopt}, Art({Page(55, 90, 0)}), Job(), {});
    // A page lying across is turned a quarter to fit an upright piece.
    EXPECT_EQ(across.sides[0].placements[0].rotation, 90);
}

TEST(Imposition, BleedStopsAtTheMiddleOfTheGapAndAtTheSharedEdge)
{
    struct Case {
        const char* name;
        int32_t gap;
        double bleed;
        double inner;      // the clip beyond a finished edge towards a neighbour
        double outerRight; // beyond the right column's right edge (5 mm of paper there)
        const char* warning;
    };
    // The clip is capped at half the gap: a 3 mm gap leaves 1.5 mm of a 3 mm bleed and warns,
    // while a 6 mm gap leaves all of it. A gap of 0 means one cut, so bleed stops at the shared
    // edge with a warning of its own.
    const Case cases[] = {
        {"two cuts, 3 mm gap, 3 mm bleed", 3, 3, 1.5, 3,
         "塗り足しは丁の間隔の半分 1.5 mm までです (3.0 mm 全部には間隔 6.0 mm が要ります)"},
        {"two cuts, 6 mm gap, 3 mm bleed", 6, 3, 3, 3, nullptr},
        {"two cuts, no bleed", 3, 0, 0, 0, nullptr},
        {"one cut, 3 mm bleed", 0, 3, 0, 3,
         "１度断のため、隣り合う丁の境では原稿の塗り足しが断ち落とされます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t pw = 90;
        TLayoutDrawing d = Grid(2, 2, pw, 55, c.gap);
        // The sheet width leaves exactly 5 mm beyond the right column; with a 3 mm gap it is 3 +
        // 180 + 3 + 5 = 191.
        d.cutWidth = 3 + 2 * pw + c.gap + 5;
        const TImposition imp = Impose({d, std::nullopt}, Art({Page(90, 55, c.bleed)}), Job(), {});
        const auto& p = imp.sides[0].placements;
        ASSERT_EQ(p.size(), 4u);
        // Piece 0 is bottom-left: its right and top edges face neighbours,
        // its left edge the 3 mm side strip, its bottom the gripper band.
        const TMmBox& f = p[0].finished;
        const TMmBox& clip = p[0].clip;
        EXPECT_NEAR(clip.x + clip.width - (f.x + f.width), c.inner, 1e-9);
        EXPECT_NEAR(clip.y + clip.height - (f.y + f.height), c.inner, 1e-9);
        // The left side strip is only 3 mm wide (usable x is 3), so the bleed there is capped at
        // 3.
        EXPECT_NEAR(f.x - clip.x, std::min(c.bleed, 3.0), 1e-9);
        // Below the bottom row lie 15 mm of gripper and trim, so the whole bleed fits.
        EXPECT_NEAR(f.y - clip.y, c.bleed, 1e-9);
        // Placement 1 is the bottom-right piece, as Grid pushes columns within a row; its 3 mm
        // bleed fits within the 5 mm of paper there.
        EXPECT_NEAR(p[1].clip.x + p[1].clip.width - (p[1].finished.x + p[1].finished.width), c.outerRight,
                    1e-9);
        // No bleed covers a neighbour, every clip holds its piece.
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_TRUE(Inside(p[i].finished, p[i].clip));
            for (size_t j = 0; j < p.size(); ++j) {
                if (i != j) {
                    EXPECT_FALSE(Overlaps(p[i].clip, p[j].clip)) << i << " " << j;
                }
            }
        }
        if (c.warning) {
            EXPECT_NE(std::find(imp.warnings.begin(), imp.warnings.end(), c.warning), imp.warnings.end());
        } else {
            // The message is streamed only when the expectation fails, and then a first warning
            // exists.
            EXPECT_TRUE(imp.warnings.empty()) << imp.warnings[0];
        }
    }
}

TEST(Imposition, BleedOfPiecesOffsetDiagonallyNeverMeets)
{
    // A best-layout corner: a piece up and to the right of another, their
    // ranges not overlapping either way but nearer than two bleeds.
    TLayoutDrawing d = Grid(1, 1, 90, 55, 3);
    // The first piece spans x 0 to 90 and y 0 to 55; this one starts at x 91 and y 58, 1 mm and 3
    // mm away, both less than the 6 mm of two bleeds.
    d.pieces.push_back({{91, 58, 55, 90}, true});
    const TImposition imp = Impose({d, std::nullopt}, Art({Page(90, 55, 3)}), Job(), {});
    const auto& p = imp.sides[0].placements;
    EXPECT_FALSE(Overlaps(p[0].clip, p[1].clip));
}

TEST(Imposition, MarksStayOffTheArtworkAndOutOfTheBite)
{
    for (const bool oneCut : {false, true}) {
        SCOPED_TRACE(oneCut ? "one cut" : "two cuts");
        // 3 x 3 cards leave free paper on the right and at the tail.
        const int32_t gap = oneCut ? 0 : 3;
        // The 3 x 3 cards take 276 of the 370 usable mm across and 171 of the 232 up, leaving room
        // for marks at the right and the tail.
        TLayoutDrawing d = Grid(3, 3, 90, 55, gap);
        TImposeSettings settings;
        // The artwork names Gold while the job counts no spot colours, which yields the warning
        // checked at the end.
        const TImposition imp = Impose({d, std::nullopt}, Art({Page(90, 55, 3)}, {"Gold"}), Job(), settings);
        const TSheetSide& side = imp.sides[0];
        ASSERT_FALSE(side.marks.empty());
        for (const TMark& m : side.marks) {
            for (const TPiecePlacement& p : side.placements)
                EXPECT_FALSE(Touches(m, p.clip)) << MarkKindName(m.kind) << " " << m.x1 << "," << m.y1;
            // No mark may reach into the bite, the default bite of TImposeSettings, measured from
            // the gripper edge at y 0.
            EXPECT_GE(std::min(m.y1, m.y2), settings.bite - 1e-9);
            EXPECT_LE(std::max(m.y1, m.y2), d.cutHeight + 1e-9);
            EXPECT_GE(std::min(m.x1, m.x2), -1e-9);
            EXPECT_LE(std::max(m.x1, m.x2), d.cutWidth + 1e-9);
            EXPECT_TRUE(m.x1 == m.x2 || m.y1 == m.y2); // hairlines along the sheet's axes
        }
        // Every vertical cut line (each column's finished edges) is marked
        // in the tail, above the pieces.
        for (int c = 0; c < 3; ++c)
            for (const double x : {3.0 + c * (90 + gap), 3.0 + c * (90 + gap) + 90}) {
                const bool found = std::any_of(side.marks.begin(), side.marks.end(), [&](const TMark& m) {
                    // The pieces' top is at 15 + 165 + 2 * gap, so the mark must lie wholly above
                    // it.
                    return m.x1 == x && m.x2 == x && std::min(m.y1, m.y2) > 15 + 3 * 55 + 2 * gap;
                });
                EXPECT_TRUE(found) << x;
            }
        // センタートンボ at the middle of the edges that have room (the
        // tail and the right side here).
        const auto centre = [&](bool vertical, double at) {
            return std::any_of(side.marks.begin(), side.marks.end(), [&](const TMark& m) {
                return m.kind == TMarkKind::Centre &&
                       (vertical ? m.x1 == at && m.x2 == at : m.y1 == at && m.y2 == at);
            });
        };
        // The vertical centre mark is at 376 / 2 = 188 and the horizontal one at 255 / 2 = 127.5.
        EXPECT_TRUE(centre(true, d.cutWidth / 2.0));
        EXPECT_TRUE(centre(false, d.cutHeight / 2.0));
        // The colour bar: a patch per ink, the spot colour too, none over
        // a piece or a mark.
        std::vector<std::string> inks;
        for (const TPatch& patch : side.bar) {
            inks.push_back(patch.ink);
            for (const TPiecePlacement& p : side.placements)
                EXPECT_FALSE(Overlaps(patch.box, p.clip));
            for (const TMark& m : side.marks)
                EXPECT_FALSE(Touches(m, patch.box));
        }
        // Patches come in process order, then the artwork's spot inks.
        EXPECT_EQ(inks, (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black", "Gold"}));
        EXPECT_GT(side.slugBox.width, 0);
        for (const TPiecePlacement& p : side.placements)
            EXPECT_FALSE(Overlaps(side.slugBox, p.clip));
        // The slug carries the sheet's caption.
        EXPECT_NE(side.slug.find("B判 八才"), std::string::npos);
        // The spot colour the job does not price is named.
        EXPECT_NE(std::find(imp.warnings.begin(), imp.warnings.end(),
                            "原稿の特色 (Gold) が仕事の特色数 0 を超えています"),
                  imp.warnings.end());
    }
}

TEST(Imposition, SaysWhatFoundNoRoom)
{
    // A sheet packed to its edges: no tail, no free side strip.
    TLayoutDrawing d = Grid(4, 4, 90, 55, 3);
    d.tail = 0;
    // The pieces end at 15 + 4 * 55 + 3 * 3 = 244, and only the 3 mm trim strip is left above
    // them; with no tail there is no room for a bar or a slug.
    d.cutHeight = 15 + 4 * 55 + 9 + 3;
    const TImposition imp = Impose({d, std::nullopt}, Art({Page(90, 55, 3)}), Job(), {});
    // A slug box of zero width marks a slug that was not drawn, and leftOut names each dropped
    // item by side.
    EXPECT_TRUE(imp.sides[0].bar.empty());
    EXPECT_EQ(imp.sides[0].slugBox.width, 0);
    EXPECT_NE(std::find(imp.leftOut.begin(), imp.leftOut.end(), "表: 余白がなくスラグを描けません"),
              imp.leftOut.end());
    EXPECT_NE(std::find(imp.leftOut.begin(), imp.leftOut.end(),
                        "表: 余白がなくカラーバーの Cyan, Magenta, Yellow, Black を描けません"),
              imp.leftOut.end());
}

TEST(Imposition, SheetwiseBackLiesBehindItsFront)
{
    TLayoutDrawing d = Grid(3, 2, 90, 55, 3);
    // A turned piece is added to the right of the third column, which ends at 279 in usable
    // coordinates, so the rotation is checked behind turned fronts too.
    d.pieces.push_back({{282, 0, 55, 90}, true});
    struct Case {
        TBackHead head;
        TArtworkPage back;
        int upright, across; // the back's turn behind an upright front and behind a turned one
    };
    // Each case gives the back's rotation behind an upright front and behind a turned one; 左天 and
    // 右天 pair with a back page lying across.
    const Case cases[] = {{TBackHead::HeadToHead, Page(90, 55, 3), 0, 270},
                          {TBackHead::HeadToFoot, Page(90, 55, 3), 180, 90},
                          {TBackHead::HeadLeft, Page(55, 90, 3), 90, 0},
                          {TBackHead::HeadRight, Page(55, 90, 3), 270, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(BackHeadName(c.head));
        const TImposition imp = Impose({d, std::nullopt}, Art({Page(90, 55, 3), c.back}),
                                       Job(TImposeMethod::Sheetwise, c.head), {});
        ASSERT_EQ(imp.sides.size(), 2u);
        const auto& front = imp.sides[0].placements;
        const auto& back = imp.sides[1].placements;
        ASSERT_EQ(front.size(), back.size());
        for (size_t i = 0; i < front.size(); ++i) {
            EXPECT_EQ(back[i].page, 1);
            // The back is mirrored about the sheet's vertical centre line: for a 376 mm sheet, a
            // front at x 3 and 90 wide lies at x 283 on the back. Its y stays the same.
            EXPECT_NEAR(back[i].finished.x, imp.width - front[i].finished.x - front[i].finished.width, 1e-9);
            EXPECT_NEAR(back[i].finished.y, front[i].finished.y, 1e-9);
            EXPECT_EQ(back[i].rotation, front[i].rotation == 0 ? c.upright : c.across);
        }
        // The side guide changes side: 針 at the left on the front, the right on the back.
        const auto guideX = [](const TSheetSide& s) {
            for (const TMark& m : s.marks)
                if (m.kind == TMarkKind::SideGuide)
                    return std::min(m.x1, m.x2);
            return -1.0;
        };
        EXPECT_EQ(guideX(imp.sides[0]), 0);
        EXPECT_GT(guideX(imp.sides[1]), imp.width / 2);
    }
}

TEST(Imposition, WorkAndTurnPutsMirroredBacksOnTheSamePage)
{
    // Four columns, so the turn layout is expected to be allowed.
    const TLayoutDrawing grid = Grid(4, 3, 90, 55, 3);
    const TTurnLayout turn = TurnOfGrid(grid);
    ASSERT_TRUE(turn.allowed);
    const TImposition imp =
        Impose({grid, turn}, Art({Page(90, 55, 3), Page(90, 55, 3)}), Job(TImposeMethod::Turn), {});
    ASSERT_EQ(imp.sides.size(), 1u);
    const auto& p = imp.sides[0].placements;
    // All 12 grid pieces are filled on one side: the first six from page 0, the next six from page
    // 1.
    ASSERT_EQ(p.size(), 12u);
    const size_t half = p.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        EXPECT_EQ(p[i].page, 0);
        EXPECT_EQ(p[half + i].page, 1);
        // The front copies lie in the left half of the sheet.
        EXPECT_LT(p[i].finished.x, imp.width / 2);
        // Mirrored about the usable rectangle's centre line.
        EXPECT_NEAR(p[half + i].finished.x - grid.usable.x,
                    grid.usable.width - (p[i].finished.x - grid.usable.x) - p[i].finished.width, 1e-9);
    }
    // Work and turn prints both pages on one side, named accordingly.
    EXPECT_EQ(imp.sides[0].name, "表裏");
    // The cutting steps follow the drawing of the turn layout, not the plain grid.
    EXPECT_EQ(imp.cuts.size(), CutSteps(TurnDrawing(grid, turn)).size());
}

TEST(Imposition, CuttingOrderIsTheCutPlan)
{
    const TLayoutDrawing d = Grid(3, 2, 90, 55, 3);
    const TImposition imp = Impose({d, std::nullopt}, Art({Page(90, 55, 0)}), Job(), {});
    // The imposition's cuts must match this plan step for step.
    const TCutPlan plan = PlanCutsOf(d);
    ASSERT_EQ(imp.cuts.size(), plan.cuts.size());
    for (size_t i = 0; i < plan.cuts.size(); ++i) {
        EXPECT_EQ(imp.cuts[i].at, plan.cuts[i].at);
        EXPECT_EQ(imp.cuts[i].distance, plan.cuts[i].distance);
        // rfind from position 0 checks only that the text starts with the step's number, counted
        // from 1.
        EXPECT_EQ(imp.cuts[i].text.rfind(std::to_string(i + 1) + ". ", 0), 0u);
    }
    // The title carries the caption, the 6 pieces of the 3 x 2 grid and the number of cuts.
    EXPECT_EQ(imp.cutTitle, "断裁指示 B判 八才 6丁 断裁 " + std::to_string(plan.cuts.size()) + " 回");
    // The first cut is a waste cut measured from the left edge of the whole sheet.
    EXPECT_EQ(imp.cuts[0].text, "1. 全体 左端から " + std::to_string(plan.cuts[0].distance) + " mm (捨て)");
}

TEST(ImposeMethod, TheJobsColoursAndSidesAndTheQuoteChooseIt)
{
    // The quote named sheetwise keeps its default flag, so it stands for a quote that did not
    // turn.
    TQuote turned, sheetwise;
    turned.turned = true;
    struct Case {
        const char* name;
        const char* colours;
        TTwoSided twoSided;
        const TQuote* quote;
        size_t pages;
        TImposeMethod method;
    };
    // A back with no colours makes the job one-sided, whatever else is asked, while a back with
    // only a spot is sheetwise. An explicit choice is kept even with one page and left for Impose
    // to refuse; Cheaper follows the quote, falls back to sheetwise without one, and gives
    // one-sided for a single page.
    const Case cases[] = {
        {"no back", "4/0", TTwoSided::Turn, &turned, 2, TImposeMethod::OneSided},
        {"a spot-only back", "4/0+1", TTwoSided::Sheetwise, nullptr, 2, TImposeMethod::Sheetwise},
        {"表裏別版 asked", "4/4", TTwoSided::Sheetwise, &turned, 2, TImposeMethod::Sheetwise},
        {"打ち返し asked", "4/1", TTwoSided::Turn, &sheetwise, 2, TImposeMethod::Turn},
        {"asked, one page: the page count refuses", "4/4", TTwoSided::Turn, nullptr, 1, TImposeMethod::Turn},
        {"cheaper: the quote turned", "4/4", TTwoSided::Cheaper, &turned, 2, TImposeMethod::Turn},
        {"cheaper: the quote did not", "4/4", TTwoSided::Cheaper, &sheetwise, 2, TImposeMethod::Sheetwise},
        {"cheaper without a quote", "4/4", TTwoSided::Cheaper, nullptr, 2, TImposeMethod::Sheetwise},
        {"cheaper, one page", "4/4", TTwoSided::Cheaper, &turned, 1, TImposeMethod::OneSided},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuoteJob job;
        // The colour string fills the job's front, back and spot counts.
        ASSERT_TRUE(ParseColours(c.colours, job, nullptr));
        job.twoSided = c.twoSided;
        EXPECT_EQ(ImposeMethodOf(job, c.quote, c.pages), c.method);
    }
}

TEST(ImposeMethod, SpotColoursTheJobCountsAreNotWarnedOf)
{
    const TImposeLayout layout{Grid(4, 4, 90, 55, 3), std::nullopt};
    const auto warned = [&](TImposeMethod method, int spotFront, int spotBack) {
        TImposeJob job = Job(method);
        job.spotFront = spotFront;
        job.spotBack = spotBack;
        // The page count matches the method, so no page refusal can hide the warning.
        const auto pages = method == TImposeMethod::OneSided
                               ? std::vector<TArtworkPage>{Page(90, 55, 0)}
                               : std::vector<TArtworkPage>{Page(90, 55, 0), Page(90, 55, 0)};
        for (const std::string& w : Impose(layout, Art(pages, {"Gold"}), job, {}).warnings)
            if (w.find("原稿の特色 (Gold)") != std::string::npos)
                return true;
        return false;
    };
    // The Gold warning is dropped only when a side that is printed counts a spot colour.
    EXPECT_TRUE(warned(TImposeMethod::OneSided, 0, 0));
    EXPECT_FALSE(warned(TImposeMethod::OneSided, 1, 0));
    EXPECT_TRUE(warned(TImposeMethod::OneSided, 0, 1)); // the back's spot is not printed one-sided
    EXPECT_FALSE(warned(TImposeMethod::Sheetwise, 0, 1));
}

TEST(ImposeMethod, TheBacksHeadIsStoredWithTheJob)
{
    // An in-memory file with a single job key and CRLF line ends.
    TSettingsFile file = TSettingsFile::InMemory("[QuoteJob]\r\nfront=4\r\n");
    // With no stored key, the head reads as HeadToHead.
    EXPECT_EQ(ReadBackHead(file), TBackHead::HeadToHead);
    // The loop ends on HeadToHead, so storing the default must also read back.
    for (TBackHead head :
         {TBackHead::HeadToFoot, TBackHead::HeadLeft, TBackHead::HeadRight, TBackHead::HeadToHead}) {
        StoreBackHead(file, head);
        EXPECT_EQ(ReadBackHead(file), head) << BackHeadName(head);
    }
    // The job's other keys stay as they were.
    EXPECT_EQ(ReadQuoteJob(file).coloursFront, 4);
    TSettingsFile odd = TSettingsFile::InMemory("[QuoteJob]\r\nbackHead=sideways\r\n");
    // An unknown value reads as HeadToHead.
    EXPECT_EQ(ReadBackHead(odd), TBackHead::HeadToHead);
}

} // namespace
} // namespace pel
