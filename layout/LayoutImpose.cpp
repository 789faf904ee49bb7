#include "layout/LayoutImpose.h"

#include "impose/ImposedPdf.h"

namespace pel {

std::string ImposeDrawing(const TLayoutDrawing& drawing, const std::string& artwork, const std::string& out,
                          const TImposeSettings& settings, const std::string& date)
{
    if (drawing.pieces.empty())
        throw EImposeRefused(drawing.note.empty() ? kImposeNoPieces : drawing.note);
    const TArtworkPdf art(artwork);
    TImposeJob job;
    // The pieces' size is the job's, whichever way the layout lays them.
    job.pieceWidth = drawing.pieces[0].rect.width;
    job.pieceHeight = drawing.pieces[0].rect.height;
    job.method = art.Facts().pages.size() == 2 ? TImposeMethod::Sheetwise : TImposeMethod::OneSided;
    job.processBack = job.method == TImposeMethod::OneSided ? 0 : job.processFront;
    job.title = std::to_string(job.pieceWidth) + "×" + std::to_string(job.pieceHeight) + " mm";
    job.date = date;
    const TImposition imposition = Impose({drawing, std::nullopt}, art.Facts(), job, settings);
    WriteImposedPdf(out, art, imposition);
    std::string said;
    for (const auto& lines : {imposition.warnings, imposition.leftOut})
        for (const std::string& line : lines)
            said += (said.empty() ? "" : "\n") + line;
    return said;
}

} // namespace pel
