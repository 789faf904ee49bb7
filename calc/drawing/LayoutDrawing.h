// The picture of one block of the layout table: the cut, its gripper, tail
// and trim-mark strips, the usable rectangle and the pieces on it, in whole
// millimetres, with the figures a person reads off it. Built from the
// table's cells and the settings values the Calculate read, never from a
// second calculation. Qt-free: the window's painter, the SVG writer and the
// command-line tool all draw this one model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "calc/drawing/MmRect.h"
#include "calc/grid/LayoutTable.h"
#include "settings/SettingsFile.h"

namespace pel {

// The settings of one sheet series that shape its cuts.
struct TSeriesFrame {
    std::string name;      // sheet name, e.g. "菊"
    int32_t shortSide = 0; // S
    int32_t longSide = 0;  // L
    int32_t gripper = 0;   // KuwaeF: strip along the gripper edge
    int32_t tail = 0;      // KuwaeB: strip along the opposite edge
    bool longEdge = true;  // GripperOnLongEdge(KuwaeHen): the reduced side is Usable2
};

// Everything besides the table that a drawing needs, as one Calculate saw it.
struct TLayoutSettings {
    int32_t trim = 3;    // t
    bool oneCut = false; // no gap between pieces
    std::array<TSeriesFrame, 4> series;
};

struct TDrawnPiece {
    TMmRect rect;        // from the usable rectangle's bottom-left corner
    bool turned = false; // drawn in the second piece colour
};

// The drawing in the cut's own frame: the plain side P across, the gripper
// side G up, the gripper strip along the bottom edge.
struct TLayoutDrawing {
    int block = 0;
    std::string caption;   // e.g. "菊判 半切"
    int32_t cutWidth = 0;  // P
    int32_t cutHeight = 0; // G
    int32_t gripper = 0;   // bottom strip
    int32_t tail = 0;      // top strip
    int32_t trim = 0;      // trim-mark strips inside the margins, all four sides
    int32_t gap = 0;       // between neighbouring pieces
    TMmRect usable;        // in the cut's frame

    char orientation = 0; // 'A' or 'B': which count gave the number-up; 0 for an empty block
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t numberUp = 0;
    std::vector<TDrawnPiece> pieces;

    std::string pieceArea;            // pieces' share of the cut in percent, one decimal, or "-"
    std::vector<std::string> figures; // the lines under the picture
    std::string note;                 // why no pieces are drawn, empty otherwise
};

// The table and the settings do not belong to the same Calculate (a
// settings value handed to the wrong table).
class ELayoutStale : public Error {
public:
    ELayoutStale() : Error("設定が計算の後に変わっています") {}
};

// Colours of the parts (#rrggbb), shared by every writer of the picture.
namespace layout_colour {
constexpr const char* kPiece = "#dcebfa";
constexpr const char* kTurnedPiece = "#fff0c8";
constexpr const char* kPieceEdge = "#505050";
constexpr const char* kGripper = "#dc1e1e"; // hatching and edges of both margins
constexpr const char* kTail = "#f4dcdc";
constexpr const char* kTrim = "#d8d8d8";
constexpr const char* kUsable = "#1e50b4";
} // namespace layout_colour

// Pieces beyond this many are not drawn (settings far outside paper sizes).
constexpr int32_t kMostDrawnPieces = 5000;

// A block's grid in numbers alone, as its drawing lays it out: what the
// quote prices without composing the picture's texts and pieces.
struct TGridGeometry {
    int block = 0;
    bool empty = true;     // not a target of the Calculate
    int32_t cutWidth = 0;  // P
    int32_t cutHeight = 0; // G
    TMmRect usable;        // in the cut's frame
    int32_t gap = 0;
    char orientation = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t numberUp = 0;
    int32_t pieceWidth = 0; // across, as laid
    int32_t pieceHeight = 0;
    bool drawn = false; // the drawing holds its columns x rows pieces
};

// How far a grid's columns (rows) reach across (up) from the usable
// corner, the gaps between them included.
int64_t UsedWidth(const TGridGeometry& g);
int64_t UsedHeight(const TGridGeometry& g);

// The geometry of block 1..16, with the same errors as its drawing.
TGridGeometry GridGeometryOf(const TLayoutTable& table, int block, const TLayoutSettings& settings);

// The drawing of block 1..16 (others raise std::out_of_range). A filled block
// whose usable cells disagree with the settings raises ELayoutStale.
TLayoutDrawing BuildLayoutDrawing(const TLayoutTable& table, int block, const TLayoutSettings& settings);

// The strips of a drawing in the cut's frame, so every writer draws the same
// ones: the gripper strip along the bottom edge, the tail strip along the
// top, and the four trim-mark strips inside them (bottom, top, left, right;
// the side ones between the other two).
TMmRect GripperStrip(const TLayoutDrawing& d);
TMmRect TailStrip(const TLayoutDrawing& d);
std::array<TMmRect, 4> TrimStrips(const TLayoutDrawing& d);

// The texts around the cut, as every writer of the picture shows them: the
// cut's width above it and height on its left, the usable width below and
// the usable height on its right; and the strips' labels.
struct TSizeTexts {
    std::string cutWidth, cutHeight, usableWidth, usableHeight;
};
TSizeTexts SizeTexts(const TLayoutDrawing& d);
constexpr const char* kGripperLabel = "クワエ";
constexpr const char* kTailLabel = "クワエ尻";

// "12.3": part / whole in percent, rounded half up, exact integer arithmetic;
// "-" when whole is not positive.
std::string PercentText(int64_t part, int64_t whole);

} // namespace pel
