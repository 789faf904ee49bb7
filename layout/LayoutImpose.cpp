/*
 * Checks that the shown drawing has pieces and that its table and marks are set, then opens the
 * artwork, imposes the drawing on it and writes the sheet, returning the warnings and left-out
 * lines joined for the user.
 */
#include "layout/LayoutImpose.h"

#include "calc/job/JobImpose.h"
#include "impose/ImposedPdf.h"

namespace pel {

std::string ImposeShown(const TBlockPictures& pictures, bool best, const TImposeSource& source,
                        const std::string& artwork, const std::string& out, const TImposeSettings& settings,
                        TBackHead backHead, const std::string& date)
{
    const TLayoutDrawing& shown = pictures.Shown(best);
    // An empty drawing is refused with its own note when it has one, before the artwork file is
    // opened.
    if (shown.pieces.empty() || !source.table || !source.marks)
        throw EImposeRefused(shown.note.empty() ? kImposeNoPieces : shown.note);
    const TArtworkPdf art(artwork);
    TImposeRequest request;
    request.best = best;
    request.backHead = backHead;
    request.date = date;
    const TImposition imposition =
        ImposeBlock(*source.table, pictures, *source.marks, art.Facts(), request, settings);
    WriteImposedPdf(out, art, imposition);
    std::string said;
    // Warnings come before the left-out lines, one a line, with no trailing newline.
    for (const auto& lines : {imposition.warnings, imposition.leftOut})
        for (const std::string& line : lines)
            said += (said.empty() ? "" : "\n") + line;
    return said;
}

} // namespace pel
