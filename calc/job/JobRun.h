// One job from inputs to everything a face shows: the recommended block's
// result fields, the table, the paper orders, the pictures. The command-line
// tool, its batch and the browser page all run jobs through here, so their
// answers cannot differ. Qt-free.
#pragma once

#include <array>
#include <exception>
#include <optional>
#include <string>

#include "calc/best/BestDrawing.h"
#include "calc/best/BestLayout.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/Selection.h"
#include "calc/job/Job.h"
#include "calc/job/JobFigures.h"

namespace pel {

// The result fields and the pressed block, as the details window would
// leave them, with the sheet named from the settings (Youshi).
class TSelectionRecord : public IBlockSelection {
public:
    TSelectionRecord(const TLayoutTable& table, const std::string& quantity,
                     const std::array<std::string, 4>& names)
        : table_(table), quantity_(quantity), names_(names)
    {
    }

    void SelectRecommended(int block) override;
    void NoBlockTakesAPiece() override;
    // Back to no selection, for the next job.
    void Clear();

    const std::string& SheetName(int series) const { return names_[series - 1]; }

    int pressed = 0;
    TJobResult result;
    std::optional<std::string> message;

private:
    const TLayoutTable& table_;
    const std::string& quantity_;
    const std::array<std::string, 4>& names_;
};

// One job and what it gave; a batch reuses one for all its rows.
struct TJobRun {
    explicit TJobRun(const TJobSettings& settings) : TJobRun(settings, settings.seriesNames) {}
    // names: the sheet names the result fields take (a face's own, kept by the caller).
    TJobRun(const TJobSettings& settings, const std::array<std::string, 4>& names)
        : settings(settings), sel(table, job.quantity, names)
    {
    }
    TJobRun(const TJobRun&) = delete;
    TJobRun& operator=(const TJobRun&) = delete;

    const TJobSettings& settings;
    TJobInput job;
    std::string refused; // a size or quantity refused by JobTextFault; nothing else is set
    std::string faults;  // as InputFaults gives them; nothing else is set when there are any
    TLayoutTable table;
    TSelectionRecord sel;
    std::optional<std::string> error;
    std::optional<TJobFigures> marks;  // when asked for and no error
    std::optional<TQuoteJob> quoteJob; // colours and sides set by the face, else the stored ones
    // The selected block's grid quote alone, for a batch row that shows
    // just that one (RunJob with withRowQuote).
    std::optional<TQuote> rowQuote;
    // The layout settings of the settings, by one cut (1) or two (0), made
    // on a row's first need: a batch row would otherwise copy them each.
    std::array<std::optional<TLayoutSettings>, 2> layouts;
};

// Checks the inputs, calculates and selects; errors end up in run.error.
// withRowQuote (without marks): the selected block's quote alone in run.rowQuote.
// face, when given, sees the recommendation too; raised, when given, keeps
// the exception that ended the job as it was raised.
// checkTexts false: the texts go to the calculation as they stand (a
// window's fields hold only what their key filter let in, and a number too
// large ends the job with the calculation's own error).
void RunJob(TJobRun& run, const TJobInput& job, bool withMarks, bool withRowQuote = false,
            IBlockSelection* face = nullptr, std::exception_ptr* raised = nullptr, bool checkTexts = true);

// The best layouts of every block from the run's settings; nullopt with
// the error's text in *error when the search fails.
std::optional<std::array<TBestLayout, kBlockCount>> BestLayoutsOfRun(const TJobRun& run, std::string* error);

// A block's pictures as every face shows, saves and prints them: the grid's
// and, where the block's best layout is given, the best one's; each ends
// with its own paper order (AddOrderLine) where marks are given.
TBlockPictures BlockPictures(const TLayoutTable& table, int block, const TLayoutSettings& settings,
                             const TJobFigures* marks, const TBestLayout* best);

// The same from a run (block 0: the selected one), with the best layout of
// the block taken from best where given; nullopt with the reason in *error
// when there is no picture.
std::optional<TBlockPictures> PicturesOfRun(const TJobRun& run, int block,
                                            const std::array<TBestLayout, kBlockCount>* best,
                                            std::string* error);

// The block's paper order line, at the best layout's own count where best is
// given; "" where the block's grid has no order.
std::string OrderLineOf(const TJobFigures& marks, int block, const TBestLayout* best = nullptr);

// The drawing with the block's paper order as its last line, as every face
// shows and saves it. The picture of the block's best layout (best given)
// ends with the order at the best count instead, naming that count; both
// only where the block's grid has an order.
void AddOrderLine(TLayoutDrawing& drawing, const TJobFigures& marks, const TBestLayout* best = nullptr);

} // namespace pel
