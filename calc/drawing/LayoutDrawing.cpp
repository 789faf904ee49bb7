/*
 * Derives a block's grid geometry from the layout table's cells and its series frame, then builds
 * the drawing of the cut sheet from that geometry. The drawing holds the pieces' rectangles, the
 * strips for gripper, tail and trim, and the figure texts. GridGeometryOf recomputes the cut sheet
 * and usable area from the settings and checks them against the table's own usable cells.
 * BuildLayoutDrawing draws pieces only when every count and size holds together. Otherwise it
 * returns with a note.
 */
#include "calc/drawing/LayoutDrawing.h"

#include <stdexcept>

#include "calc/grid/Arith.h"
#include "calc/grid/Selection.h"
#include "calc/grid/UsableArea.h"

namespace pel {

namespace {

std::string Mm(int32_t value)
{
    return std::to_string(value);
}

} // namespace

// Lengths are in mm, with y running from the gripper edge at 0.
TMmRect GripperStrip(const TLayoutDrawing& d)
{
    return {0, 0, d.cutWidth, d.gripper};
}

TMmRect TailStrip(const TLayoutDrawing& d)
{
    // The tail strip sits at the far edge, for example a cut height of 636 with a tail of 10 gives
    // y 626.
    return {0, Sub32(d.cutHeight, d.tail), d.cutWidth, d.tail};
}

std::array<TMmRect, 4> TrimStrips(const TLayoutDrawing& d)
{
    const int32_t t = d.trim;
    const int32_t sideY = d.usable.y;
    const int32_t sideH = d.usable.height;
    // In order these are the strip just past the gripper, the one below the usable area, and the
    // left and right strips spanning the usable height. The first starts at y gripper, which is
    // usable.y minus trim.
    return {{{0, d.gripper, d.cutWidth, t},
             {0, Add32(d.usable.y, d.usable.height), d.cutWidth, t},
             {0, sideY, t, sideH},
             {Sub32(d.cutWidth, t), sideY, t, sideH}}};
}

std::string PercentText(int64_t part, int64_t whole)
{
    // A whole of zero or less gives "-".
    if (whole <= 0)
        return "-";
    // Tenths of a percent, rounded half away from zero; 128 bits hold any
    // product of two 32-bit areas times 1000.
    const __int128 scaled = static_cast<__int128>(part) * 1000;
    const __int128 half = whole / 2;
    // For part 1234 and whole 10000 the scaled value is 1,234,000, plus a half of 5000, divided by
    // the whole, which gives 123 and the text "12.3". A negative part subtracts the half instead,
    // so the result rounds away from zero.
    int64_t tenths = static_cast<int64_t>((scaled + (scaled >= 0 ? half : -half)) / whole);
    const bool negative = tenths < 0;
    if (negative)
        tenths = -tenths;
    return (negative ? "-" : "") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

int64_t UsedWidth(const TGridGeometry& g)
{
    // Counts columns pieces and columns − 1 gaps, for example 3 × 90 + 2 × 3 = 276.
    return int64_t{g.columns} * g.pieceWidth + int64_t{g.columns - 1} * g.gap;
}

int64_t UsedHeight(const TGridGeometry& g)
{
    return int64_t{g.rows} * g.pieceHeight + int64_t{g.rows - 1} * g.gap;
}

TGridGeometry GridGeometryOf(const TLayoutTable& table, int block, const TLayoutSettings& settings)
{
    // Raises when the block number is outside 1..16.
    if (block < 1 || block > kBlockCount)
        throw std::out_of_range("block " + std::to_string(block) + " is not 1 to 16");
    const TSeriesFrame& frame = settings.series[SeriesOf(block) - 1];
    const TCutSides sides = CutSides(frame.shortSide, frame.longSide, CutOf(block));
    const int32_t t = settings.trim;

    TGridGeometry g;
    g.block = block;
    g.cutWidth = sides.plain;
    g.cutHeight = sides.gripper;
    // With oneCut the pieces share a cut, so there is no gap. Otherwise the gap equals the trim.
    g.gap = settings.oneCut ? 0 : t;
    // For a cut sheet of 469 × 636 with gripper 10, tail 5 and trim 3, the usable area is {3, 13,
    // 463, 615}.
    g.usable = {t, Add32(frame.gripper, t), Sub32(g.cutWidth, Mul32(2, t)),
                Sub32(Sub32(g.cutHeight, Add32(frame.gripper, frame.tail)), Mul32(2, t))};
    // An empty block returns with only the sheet, gap and usable area set.
    if (table.IsEmpty(block))
        return g;
    g.empty = false;
    // The cells read in place (a batch row's quote reads them for every
    // row); an unfilled one raises as the table's read does.
    const TLayoutBlock& cells = table.Block(block);
    const auto read = [&](TCell cell) {
        const TLayoutBlock::Cell& c = cells.cells[static_cast<int>(cell)];
        return c.filled ? c.value : table.ReadNumber(block, cell);
    };

    // Usable1 runs across when the gripper is on the long edge, up otherwise.
    const int32_t across = frame.longEdge ? read(TCell::Usable1) : read(TCell::Usable2);
    const int32_t up = frame.longEdge ? read(TCell::Usable2) : read(TCell::Usable1);
    // Raises ELayoutStale when the table's usable cells differ from those the current settings
    // give.
    if (across != g.usable.width || up != g.usable.height)
        throw ELayoutStale();

    // The orientation of the number-up: CountA lays the height along
    // Usable1, CountB the width.
    const int32_t countA = read(TCell::CountA);
    const int32_t countB = read(TCell::CountB);
    // Orientation A is chosen only when CountA is strictly larger, so a tie goes to B. For
    // example, CountA 12 and CountB 10 give A with 12 up.
    g.orientation = countB < countA ? 'A' : 'B';
    g.numberUp = g.orientation == 'A' ? countA : countB;
    const int32_t w = read(TCell::PieceWidth);
    const int32_t h = read(TCell::PieceHeight);
    const int32_t len1 = g.orientation == 'A' ? h : w;
    const int32_t len2 = g.orientation == 'A' ? w : h;
    const int32_t n1 = read(g.orientation == 'A' ? TCell::FitH1 : TCell::FitW1);
    const int32_t n2 = read(g.orientation == 'A' ? TCell::FitW2 : TCell::FitH2);
    // When the gripper is on the long edge, Usable1 runs across, so its count n1 gives the
    // columns.
    g.columns = frame.longEdge ? n1 : n2;
    g.rows = frame.longEdge ? n2 : n1;
    g.pieceWidth = frame.longEdge ? len1 : len2;
    g.pieceHeight = frame.longEdge ? len2 : len1;
    // The grain rule may have dropped a count to 0 whose fits still say
    // otherwise; the sums wrap only far outside paper sizes.
    g.drawn = int64_t(g.columns) * g.rows == g.numberUp && g.columns > 0 && g.rows > 0 && g.pieceWidth > 0 &&
              g.pieceHeight > 0 && int64_t(g.columns) * g.rows <= kMostDrawnPieces &&
              UsedWidth(g) <= g.usable.width && UsedHeight(g) <= g.usable.height;
    return g;
}

TLayoutDrawing BuildLayoutDrawing(const TLayoutTable& table, int block, const TLayoutSettings& settings)
{
    const TGridGeometry g = GridGeometryOf(table, block, settings);
    const TSeriesFrame& frame = settings.series[SeriesOf(block) - 1];

    TLayoutDrawing d;
    d.block = block;
    d.caption = BlockCaption(frame.name, block);
    d.cutWidth = g.cutWidth;
    d.cutHeight = g.cutHeight;
    d.gripper = frame.gripper;
    d.tail = frame.tail;
    d.trim = settings.trim;
    d.gap = g.gap;
    d.usable = g.usable;

    d.figures.push_back("断裁 " + Mm(d.cutWidth) + " × " + Mm(d.cutHeight) + " mm");
    d.figures.push_back("有効 " + Mm(d.usable.width) + " × " + Mm(d.usable.height) + " mm");
    d.pieceArea = "-";
    // The cut and usable figures are always shown. pieceArea stays "-" on every early return, and
    // those returns leave pieces empty.
    if (g.empty) {
        d.note = "計算の対象外です";
        return d;
    }
    d.orientation = g.orientation;
    d.numberUp = g.numberUp;
    d.columns = g.columns;
    d.rows = g.rows;
    const int32_t pieceW = g.pieceWidth;
    const int32_t pieceH = g.pieceHeight;
    // A count that is not columns × rows is shown alone, without the product.
    if (int64_t(d.columns) * d.rows != d.numberUp) {
        d.figures.push_back(Mm(d.numberUp) + "丁");
        d.note = d.numberUp == 0 ? "1丁も取れません" : "この値では図に描けません";
        return d;
    }
    d.figures.push_back(Mm(d.columns) + " × " + Mm(d.rows) + " = " + Mm(d.numberUp) + "丁");

    if (d.columns <= 0 || d.rows <= 0 || pieceW <= 0 || pieceH <= 0) {
        d.note = d.numberUp == 0 ? "1丁も取れません" : "この値では図に描けません";
        return d;
    }
    if (int64_t(d.columns) * d.rows > kMostDrawnPieces) {
        d.note = "丁数が多すぎて図に描けません";
        return d;
    }
    if (!g.drawn) { // only where the sums wrapped
        d.note = "この値では図に描けません";
        return d;
    }
    // Pieces are laid out row by row, starting at 0 without the usable area's offset. For example,
    // a width of 90 and a gap of 3 put column 2 at x 186.
    for (int32_t row = 0; row < d.rows; ++row)
        for (int32_t col = 0; col < d.columns; ++col)
            d.pieces.push_back({{static_cast<int32_t>(col * (int64_t(pieceW) + d.gap)),
                                 static_cast<int32_t>(row * (int64_t(pieceH) + d.gap)), pieceW, pieceH},
                                false});
    // 取り率 is the pieces' area over the whole cut sheet, not over the usable area.
    d.pieceArea =
        PercentText(int64_t(d.columns) * d.rows * pieceW * pieceH, int64_t(d.cutWidth) * d.cutHeight);
    d.figures.push_back("取り率 " + d.pieceArea + "%");
    // The pieces start at 0, so what the usable area leaves over lies past the last column and
    // above the last row.
    d.figures.push_back("余り 右 " + std::to_string(d.usable.width - UsedWidth(g)) + " mm・上 " +
                        std::to_string(d.usable.height - UsedHeight(g)) + " mm");
    return d;
}

TSizeTexts SizeTexts(const TLayoutDrawing& d)
{
    const std::string mm = " mm";
    // The cut width and height come first, then the usable width and height.
    return {std::to_string(d.cutWidth) + mm, std::to_string(d.cutHeight) + mm,
            "有効 " + std::to_string(d.usable.width) + mm, "有効 " + std::to_string(d.usable.height) + mm};
}

} // namespace pel
