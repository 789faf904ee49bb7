// The job object: every face (the window, pelminar-calc, the page) makes
// one, gives it the inputs and shows what it answers. Configured once (the
// settings and the sheet names as the face shows them), run, then read:
// it calculates the table and the recommendation, marks and prices every
// block, finds the best layouts when asked, picks a block, prices again
// for other colours and sides, and gives a block's pictures, cut plan and
// imposition. The answer is a plain value the faces read and never
// rebuild; the engines it calls are listed in EngineCalls.txt. Qt-free.
//
// One job is one piece size today. A second kind of job (a gang of several
// pieces on one sheet) will come in as another TJobInput kind and answer
// beside this one, so a face asks the same object either way.
#pragma once

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "calc/best/BestLayout.h"
#include "calc/costing/QuoteDocument.h"
#include "calc/job/BlockMarks.h"
#include "calc/job/JobImpose.h"
#include "calc/job/JobRun.h"

namespace pel {

// What a face asks of the answer's JSON (pelminar-calc --json and its flags;
// the page asks the same for its download).
struct TJsonAsk {
    bool quotes = false; // a quote in every block and best layout, "cheapest" by total
    int block = 0;       // the block whose layout is given; 0: the selected one
    // "cuts": the cutting order of the block's grid (and best) layout as the
    // sheet imposed with this method prints it (打ち返し: the turn layout).
    std::optional<TImposeMethod> cuts;
};

// A block's quotes as a quote window or the page shows them, with what the
// 見積書 needs to be composed again as its lines are typed.
struct TBlockQuote {
    int block = 0;     // the picked block, 0 for none
    std::string title; // its caption, "4/6判 全判"
    std::optional<TQuote> grid, best;
    TQuoteJobText text; // the job as the document names it
    TQuoteSettings settings;
    TQuoteJob job; // the colours, sides and 見積書 lines it was priced for
    std::vector<TQuoteBreak> breaks;
    std::array<std::string, 4> seriesNames; // for the winners' captions
    int cheapest = 0;                       // the job's cheapest block by total, 0 for none
};

class TJob {
public:
    // The sheet names default to the settings' series names (Youshi).
    explicit TJob(TJobSettings settings);
    TJob(TJobSettings settings, const std::array<std::string, 4>& sheetNames);
    TJob(const TJob&) = delete;
    TJob& operator=(const TJob&) = delete;

    const TJobSettings& Settings() const { return settings_; }
    // New settings for the next job (a window reads them at every
    // Calculate), the answer kept in place so its readers stay valid.
    void UseSettings(TJobSettings settings);

    // Calculates a job: the table, the recommendation as far as it got, the
    // message or the error, and (withMarks) the grain marks, the orders and
    // every block's grid quote for the colours and sides given (else the
    // stored ones). The best layouts of an earlier job are dropped. face,
    // when given, sees the recommendation as it is made (a window shows it
    // then); what it raises ends the job as the core's own errors do.
    const TJobRun& Calculate(const TJobInput& input, const std::optional<TQuoteJob>& quoteJob = std::nullopt,
                             IBlockSelection* face = nullptr, bool withMarks = true);
    // A batch row, with the colours and sides the batch set in
    // Answer().quoteJob: the marks where asked, else with rowQuote the
    // selected block's quote alone.
    const TJobRun& CalculateRow(const TJobInput& input, bool withMarks, bool rowQuote);

    // A window's job: its fields' texts go to the calculation as they stand
    // (RunJob's checkTexts), as the window has always calculated them.
    void TakeTextsAsTyped() { checkTexts_ = false; }

    // The error that ended the last Calculate raised again, as it was raised
    // (a window shows it in its error box); nothing when there was none.
    void RaiseError() const;

    // The best layout of every block, and their quotes beside the grid's.
    // False with the reason in *error when the search fails.
    bool FindBestLayouts(std::string* error = nullptr);
    const std::optional<std::array<TBestLayout, kBlockCount>>& BestLayouts() const { return best_; }

    // The job's colours, sides (and the 見積書's fields) changed: every
    // block priced again, the best layouts' too where they were found.
    void PriceAgain(const TQuoteJob& quoteJob);

    // A block picked: the result fields as the selection writes them into
    // result (from what it held before, so an error part-way leaves the
    // fields as far as it got, and raises).
    // quantity: the quantity's text as the face holds it now.
    void Pick(int block, const std::string& sheetName, const std::string& quantity, TJobResult& result) const;
    // The same with the job's own sheet name; the error's text, or "".
    std::string Pick(int block, TJobResult& result) const;

    // The block's pictures (0: the selected block), each ending with its
    // paper order; nullopt with the reason in *error where there is none.
    std::optional<TBlockPictures> Pictures(int block, std::string* error = nullptr) const;

    // The marks of the table as the details window and the page show them,
    // with the names given (the face's), the best layouts' marks included
    // where they were found.
    TTableMarks Marks(const std::array<std::string, 4>& names) const;
    TTableMarks Marks() const { return Marks(names_); }

    // The block's quotes and price breaks with the names and the job's
    // texts as the face shows them (text.blockCaption is filled here).
    TBlockQuote QuoteOf(int block, const std::array<std::string, 4>& names, TQuoteJobText text) const;

    // The cutting order of the block's grid (best: its best layout) as the
    // sheet imposed with method prints it; the imposition lists the same.
    std::vector<TCutStep> CutPlan(int block, bool best, TImposeMethod method) const;

    // The method the job's colours, sides and the layout's quote choose for
    // an artwork of pages pages, unless asked is given.
    TImposeMethod ImposeMethod(int block, bool best, size_t pages,
                               const std::optional<TImposeMethod>& asked = std::nullopt) const;

    // The block's sheet imposed (ImposeBlock): raises EImposeRefused.
    TImposition Impose(const TBlockPictures& pictures, const TArtworkFacts& art,
                       const TImposeRequest& request, const TImposeSettings& settings) const;

    // The whole answer as one JSON, pretty-printed and ending in a newline.
    std::string Json(const TJsonAsk& ask) const;

    // The answer as it stands.
    const TJobRun& Answer() const { return run_; }
    TJobRun& Answer() { return run_; }
    bool Calculated() const { return run_.refused.empty() && run_.faults.empty(); }

private:
    std::vector<TCutStep> CutPlanOf(const TBlockPictures& pictures, bool best, TImposeMethod method) const;

    TJobSettings settings_;
    std::array<std::string, 4> names_;
    TJobRun run_;
    std::optional<std::array<TBestLayout, kBlockCount>> best_;
    std::exception_ptr raised_;
    bool checkTexts_ = true;
};

} // namespace pel
