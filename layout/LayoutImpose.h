// The layout window's 面付けPDF: the customer's artwork imposed on the
// layout the window shows, through the imposition model and impose/'s PDF
// writer. Qt-free so a test drives it without the window.
#pragma once

#include <optional>
#include <string>

#include "calc/job/JobImpose.h"
#include "calc/press/Imposition.h"

namespace pel {

// What the window imposes beyond its drawings, from the window that
// calculated them: the table they were drawn from (the piece's size, the
// half sheet's best layout of a turn) and the job's marks (its colours and
// sides, its quotes, the layout settings).
struct TImposeSource {
    const TLayoutTable* table = nullptr;
    const TJobMarks* marks = nullptr;
    // The back's head as the job holds it now (the quote window may have
    // changed it in this run); unset: the stored one.
    std::optional<TBackHead> backHead;
};

// Imposes the artwork PDF on the block's grid or, with best, its best
// layout, as the job's colours and sides and the block's quote choose
// (ImposeBlock), with the back's head given, and writes the sheet to out.
// Returns what the user should read (the warnings and what found no room,
// one a line; "" for none). Raises EImposeRefused for an artwork or a
// method that is refused (a turn the layout does not allow: its why),
// Error for a file that cannot be written; nothing is written then.
std::string ImposeShown(const TBlockPictures& pictures, bool best, const TImposeSource& source,
                        const std::string& artwork, const std::string& out, const TImposeSettings& settings,
                        TBackHead backHead, const std::string& date);

} // namespace pel
