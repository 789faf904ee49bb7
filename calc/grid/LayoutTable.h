// The four-by-four table of results of the last Calculate command: sixteen
// blocks of ten cells, each a 32-bit integer or the empty marker "-". The
// stages pass their results to one another only through this table, and the
// details window shows it cell for cell.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace pel {

enum class TCell { Usable1, Usable2, PieceWidth, FitW1, FitW2, CountA, PieceHeight, FitH1, FitH2, CountB };

constexpr int kCellCount = 10;
constexpr int kBlockCount = 16;

// Block number of series 1..4 and cut 1..4 (full, half, quarter, eighth).
constexpr int BlockOf(int series, int cut)
{
    return (series - 1) * 4 + cut;
}
constexpr int SeriesOf(int block)
{
    return (block - 1) / 4 + 1;
}
constexpr int CutOf(int block)
{
    return (block - 1) % 4 + 1;
}

// Names of the cells as the command-line tool and the tests print them.
const char* CellName(TCell cell);

struct TLayoutBlock {
    struct Cell {
        bool filled = false;
        int32_t value = 0;
    };
    std::array<Cell, kCellCount> cells;
};

class TLayoutTable {
public:
    // Called after every cell write; block 0 after Syokika means "all of it".
    using Observer = std::function<void(int block, TCell cell)>;

    TLayoutTable();

    // Empties all 160 cells and writes the fixed captions again.
    void Syokika();

    // Blocks are numbered 1..16; other numbers raise std::out_of_range.
    void Write(int block, TCell cell, int32_t value);
    // Raises EConvertError("-") when the cell holds the empty marker.
    int32_t ReadNumber(int block, TCell cell) const;
    bool HasValue(int block, TCell cell) const;
    // "-" or the plain decimal integer.
    std::string Text(int block, TCell cell) const;

    // A block counts as empty when its CountB holds the marker.
    bool IsEmpty(int block) const;
    void BlankBlock(int block);
    // CountA when CountB < CountA, else CountB (ties take CountB).
    int32_t BlockNumberUp(int block) const;

    const TLayoutBlock& Block(int block) const;

    const std::string& Title() const { return title_; }
    const std::string& UnitCaption(int block) const;
    // row 0 is the width row (A), row 1 the height row (B).
    const std::string& ArrowCaption(int block, int row) const;

    void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    TLayoutBlock::Cell& At(int block, TCell cell);
    const TLayoutBlock::Cell& At(int block, TCell cell) const;
    void Notify(int block, TCell cell) const;

    std::array<TLayoutBlock, kBlockCount> blocks_;
    std::string title_;
    std::array<std::string, kBlockCount> units_;
    std::array<std::array<std::string, 2>, kBlockCount> arrows_;
    Observer observer_;
};

} // namespace pel
