/*
 * Fills each block's piece size, how many pieces fit along each usable side in both orientations,
 * and the two orientation totals. Usable1 and Usable2 must already be in the table, since the fit
 * loop reads them back. The counts are then read back from the fits just written, so the fits have
 * to be written before the counts.
 */
#include "calc/grid/NumberUp.h"

#include "calc/grid/Arith.h"

namespace pel {

void ComputeNumberUp(TLayoutTable& table, int32_t w, int32_t h, bool oneCut, int32_t t)
{
    for (int block = 1; block <= kBlockCount; ++block)
        table.Write(block, TCell::PieceWidth, w);
    for (int block = 1; block <= kBlockCount; ++block)
        table.Write(block, TCell::PieceHeight, h);

    // With one cut, neighbouring pieces share a cut line and need no gap; otherwise each pair is
    // separated by t.
    const int32_t g = oneCut ? 0 : t;
    const int32_t wg = Add32(w, g);
    const int32_t hg = Add32(h, g);
    // n pieces with n - 1 gaps fit in u when n <= (u + g) / (w + g).
    for (int block = 1; block <= kBlockCount; ++block) {
        // Adding one gap to the usable side lets n pieces with n - 1 gaps pass the division: u =
        // 100, w = 30, g = 5 gives 105 / 35 = 3, and 3 x 30 + 2 x 5 = 100 fits.
        const int32_t u1 = Add32(table.ReadNumber(block, TCell::Usable1), g);
        const int32_t u2 = Add32(table.ReadNumber(block, TCell::Usable2), g);
        table.Write(block, TCell::FitW1, Div32(u1, wg));
        table.Write(block, TCell::FitW2, Div32(u2, wg));
        table.Write(block, TCell::FitH1, Div32(u1, hg));
        table.Write(block, TCell::FitH2, Div32(u2, hg));
        // CountA lays heights along side 1 and widths along side 2; CountB is the piece turned,
        // with widths along side 1 and heights along side 2.
        table.Write(block, TCell::CountA,
                    Mul32(table.ReadNumber(block, TCell::FitH1), table.ReadNumber(block, TCell::FitW2)));
        table.Write(block, TCell::CountB,
                    Mul32(table.ReadNumber(block, TCell::FitW1), table.ReadNumber(block, TCell::FitH2)));
    }
}

} // namespace pel
