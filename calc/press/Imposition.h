// The imposed sheet (面付け): where the customer's artwork goes on the cut
// sheet of a block, clipped for bleed, with the trim marks, the register
// marks, the colour bar, the slug and the cutting order. Every face renders
// this one model (the PDF writer in impose/, the page later); none places a
// piece itself. Millimetres, x across and y up from the gripper edge, as the
// layout drawing. Qt-free and free of any PDF library: the artwork comes in
// as the facts read from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "calc/best/BestDrawing.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/LayoutTable.h"
#include "calc/press/WorkAndTurn.h"

namespace pel {

class TSettingsFile;

// The artwork refused or the imposition impossible; the text says why.
class EImposeRefused : public Error {
public:
    explicit EImposeRefused(const std::string& text) : Error(text) {}
};

// One page of the artwork as it reads upright (its /Rotate applied).
struct TArtworkPage {
    double width = 0; // finished size: the TrimBox, else the MediaBox
    double height = 0;
    // How far the BleedBox reaches beyond the finished edge on each side,
    // 0 without one: left, bottom, right, top.
    double bleed[4] = {0, 0, 0, 0};
};

struct TArtworkFacts {
    std::vector<TArtworkPage> pages;
    std::vector<std::string> spotInks; // the spot colours the artwork names, in the order found
};

enum class TImposeMethod { OneSided, Sheetwise, Turn }; // 片面, 表裏別版, 打ち返し

// Where the back's head lies against the front's (天天, 天地, 左天, 右天):
// the back turned 0, 180, +90 or -90 degrees counterclockwise beyond the
// mirror of the front's own turn.
enum class TBackHead { HeadToHead, HeadToFoot, HeadLeft, HeadRight };

enum class TBarSide { Tail, Left, Right }; // the colour bar along the tail, the left or the right edge

// The shop's imposition settings ("Impose" section).
struct TImposeSettings {
    TBarSide bar = TBarSide::Tail;
    int32_t bite = 10; // the gripper bite in mm: no ink there
};

// The job as the imposition needs it.
struct TImposeJob {
    int32_t pieceWidth = 0; // the job's finished size
    int32_t pieceHeight = 0;
    TImposeMethod method = TImposeMethod::OneSided;
    TBackHead backHead = TBackHead::HeadToHead;
    int processFront = 4; // process colours (K, C, M, Y in that order of use)
    int processBack = 0;
    int spotFront = 0; // spot colours the job prices
    int spotBack = 0;
    std::string title; // the slug's job line, e.g. "90×55 mm 1000部"
    std::string date;  // the slug's date, "2026-12-17"
};

// The layout to impose: a block's grid or best drawing, and for 打ち返し
// the turn layout of the same block (TurnOfGrid or TurnOfBest).
struct TImposeLayout {
    TLayoutDrawing drawing;
    std::optional<TTurnLayout> turn;
};

// A rectangle on the imposed sheet in mm, x across and y up. Fractions of
// a millimetre, unlike the layout's TMmRect: the artwork keeps its own size
// (within the tolerance of the job's) centred on its piece, a bleed or a
// clip stops at the middle of a gap, the slug is as wide as its text, and
// the PDF writer places each where it falls.
struct TMmBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// One copy of an artwork page on the sheet.
struct TPiecePlacement {
    int page = 0;     // artwork page: 0 the front, 1 the back
    TMmBox finished;  // the finished rectangle the artwork lands on
    int rotation = 0; // 0, 90, 180, 270: the upright artwork turned counterclockwise
    TMmBox clip;      // what of the artwork shows: the finished rectangle and its bleed
};

enum class TMarkKind { CornerInner, CornerOuter, CutLine, Centre, Gripper, SideGuide };

struct TMark {
    TMarkKind kind = TMarkKind::CutLine;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a hairline segment
};

struct TPatch {
    std::string ink; // "Cyan", "Magenta", "Yellow", "Black" or the spot colour's name
    TMmBox box;
};

// One page of the output: the front, the back, or the one plate set of 打ち返し.
struct TSheetSide {
    std::string name; // 表, 裏, 表裏
    std::vector<TPiecePlacement> placements;
    std::vector<TMark> marks;
    std::vector<TPatch> bar;
    std::string slug; // one line
    TMmBox slugBox;   // its box (text height = box height); width 0 where it was left out
};

// One knife cut of the cutting order, as a text and as numbers.
struct TCutStep {
    std::string text; // "3. 部分2 左端から 95 mm (90° 回す)"
    int part = 0;
    bool vertical = false;
    int32_t at = 0;
    int32_t distance = 0;
    bool turn = false;
    bool trim = false;
};

struct TImposition {
    double width = 0; // the cut sheet
    double height = 0;
    std::string caption; // the block, e.g. "菊判 半切"
    std::vector<TSheetSide> sides;
    std::vector<std::string> leftOut;  // what found no room, in Japanese
    std::vector<std::string> warnings; // in Japanese
    std::vector<TCutStep> cuts;        // the cutting order of the front's layout
    std::string cutTitle;              // the cutting order's heading
};

// Margins and sizes of the marks, mm.
constexpr double kSizeTolerance = 0.5; // artwork against the job, either way round
constexpr double kMarkClearance = 0.5; // between a mark and any artwork
constexpr double kMarkLength = 10;     // the longest trim mark
constexpr double kShortestMark = 1;    // shorter than this: left out
constexpr double kStandardBleed = 3;   // where the 外トンボ stand
constexpr double kPatchSize = 5;       // a colour bar patch, at most
constexpr double kSlugHeight = 2.5;    // the slug's text height, at most

// The imposition of the artwork on the layout. Raises EImposeRefused where
// the artwork does not fit the job (size, page count, a back that does not
// fit its turn) or the layout cannot be imposed (no pieces, a turn not
// allowed: its why).
TImposition Impose(const TImposeLayout& layout, const TArtworkFacts& art, const TImposeJob& job,
                   const TImposeSettings& settings);

// The drawing a layout prints with the method: for 打ち返し the turn layout
// (fronts and backs on one sheet) where it is allowed, else the layout's own.
TLayoutDrawing PrintedDrawing(const TImposeLayout& layout, TImposeMethod method);

// The cutting order of a drawing (its PlanCutsOf) as texts and numbers.
std::vector<TCutStep> CutSteps(const TLayoutDrawing& drawing);

// The cutting order as its A4 pages set it (mm, y up): the heading, what
// was said and left out, then a cut a line; every face writes these.
struct TTextLine {
    double x = 0, y = 0; // the baseline's start
    std::string text;
};
struct TTextPage {
    double width = 210, height = 297;
    double size = 4; // text height
    std::vector<TTextLine> lines;
};
std::vector<TTextPage> CutOrderPages(const TImposition& imposition);

// The slug's baseline in its box, a little above the box's foot.
double SlugBaseline(const TMmBox& slugBox);

// The layout a face imposes for a block: its grid or, with best, its best
// layout as the pictures show it; for 打ち返し also the turn layout of the
// same choice (TurnOfGrid, or TurnOfBest of the half sheet's best layout).
TImposeLayout ImposeLayoutOf(const TLayoutTable& table, const TBlockPictures& pictures, bool best,
                             const TLayoutSettings& settings, TImposeMethod method);

// The Japanese names, as the window and the tool show them.
const char* MethodName(TImposeMethod method);
const char* BackHeadName(TBackHead head);
const char* MarkKindName(TMarkKind kind);

// The refusals' texts.
inline constexpr char kImposeNoPieces[] = "面付けする丁がありません";
inline constexpr char kImposeNoTurn[] = "打ち返しの面付けが求められていません";

} // namespace pel
