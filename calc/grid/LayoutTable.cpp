/*
 * Stores sixteen blocks of ten cells as filled/value pairs, checking the block number 1..16 on
 * every access through BlockIndex. Writes and blanks call the observer once per changed cell,
 * while Syokika resets everything and sends a single notice with block 0. Reads either throw on
 * the empty marker, test for it, or print it as "-".
 */
#include "calc/grid/LayoutTable.h"

#include <stdexcept>

#include "base/Convert.h"
#include "base/Errors.h"

namespace pel {

namespace {
const char* const kEmptyMarker = "-";

int BlockIndex(int block)
{
    // Checked before any array index, so block 0 or 17 raises std::out_of_range instead of
    // reaching past blocks_.
    if (block < 1 || block > kBlockCount)
        throw std::out_of_range("block number " + std::to_string(block));
    return block - 1;
}
} // namespace

const char* CellName(TCell cell)
{
    static const char* const names[kCellCount] = {"Usable1", "Usable2",     "PieceWidth", "FitW1", "FitW2",
                                                  "CountA",  "PieceHeight", "FitH1",      "FitH2", "CountB"};
    // Indexed by the enum's value, so the order of the names must follow TCell's declaration
    // order.
    return names[static_cast<int>(cell)];
}

TLayoutTable::TLayoutTable()
{
    Syokika();
}

void TLayoutTable::Syokika()
{
    for (auto& block : blocks_)
        for (auto& cell : block.cells)
            cell = TLayoutBlock::Cell{};
    title_ = "Detalils";
    for (int i = 0; i < kBlockCount; ++i) {
        units_[i] = "丁";
        arrows_[i] = {"⇒", "⇒"};
    }
    // Sent after the captions are set, so an observer that reads them sees the new text.
    Notify(0, TCell::Usable1);
}

TLayoutBlock::Cell& TLayoutTable::At(int block, TCell cell)
{
    return blocks_[BlockIndex(block)].cells[static_cast<int>(cell)];
}

const TLayoutBlock::Cell& TLayoutTable::At(int block, TCell cell) const
{
    return blocks_[BlockIndex(block)].cells[static_cast<int>(cell)];
}

void TLayoutTable::Notify(int block, TCell cell) const
{
    if (observer_)
        observer_(block, cell);
}

void TLayoutTable::Write(int block, TCell cell, int32_t value)
{
    At(block, cell) = {true, value};
    Notify(block, cell);
}

int32_t TLayoutTable::ReadNumber(int block, TCell cell) const
{
    const auto& c = At(block, cell);
    if (!c.filled)
        throw EConvertError(kEmptyMarker);
    return c.value;
}

bool TLayoutTable::HasValue(int block, TCell cell) const
{
    return At(block, cell).filled;
}

std::string TLayoutTable::Text(int block, TCell cell) const
{
    const auto& c = At(block, cell);
    return c.filled ? IntToStr(c.value) : kEmptyMarker;
}

bool TLayoutTable::IsEmpty(int block) const
{
    // Only CountB is tested: a block whose CountB is filled counts as non-empty even when its
    // other cells are blank.
    return !HasValue(block, TCell::CountB);
}

void TLayoutTable::BlankBlock(int block)
{
    auto& cells = blocks_[BlockIndex(block)].cells;
    for (int i = 0; i < kCellCount; ++i) {
        cells[i] = TLayoutBlock::Cell{};
        Notify(block, static_cast<TCell>(i));
    }
}

int32_t TLayoutTable::BlockNumberUp(int block) const
{
    const int32_t a = ReadNumber(block, TCell::CountA);
    const int32_t b = ReadNumber(block, TCell::CountB);
    // Example: CountA 6 and CountB 8 give 8; both 6 gives 6 from CountB. Either cell being empty
    // throws EConvertError.
    return b < a ? a : b;
}

const TLayoutBlock& TLayoutTable::Block(int block) const
{
    return blocks_[BlockIndex(block)];
}

const std::string& TLayoutTable::UnitCaption(int block) const
{
    return units_[BlockIndex(block)];
}

const std::string& TLayoutTable::ArrowCaption(int block, int row) const
{
    if (row < 0 || row > 1)
        throw std::out_of_range("arrow row " + std::to_string(row));
    return arrows_[BlockIndex(block)][row];
}

} // namespace pel
