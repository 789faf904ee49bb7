// What the details window asks of the window that owns the job: app/
// implements it (SetHost), so the details window never names the main
// window nor creates another window.
#pragma once

#include "calc/grid/Selection.h"

#include <string>

namespace pel {

class IDetailsHost {
public:
    virtual ~IDetailsHost() = default;
    // The result fields (sheet, cut, number-up, passes): read before a
    // selection, written after it.
    virtual TJobResult Result() const = 0;
    virtual void ShowResult(const TJobResult& result) = 0;
    // The quantity as typed now.
    virtual std::string Quantity() const = 0;
    // The series name as the main window shows it ("菊").
    virtual std::string SeriesName(int series) const = 0;
    // The user asked for a block's layout window, or for the quote window.
    virtual void OpenLayout(int block) = 0;
    virtual void OpenQuote() = 0;
    // A block was picked (0: none): an open layout window and the quote
    // window follow it.
    virtual void BlockPicked(int block) = 0;
    // The answer shown changed (marks, best layouts): an open layout window
    // shows its block again, the quote window its quote.
    virtual void AnswerChanged() = 0;
};

} // namespace pel
