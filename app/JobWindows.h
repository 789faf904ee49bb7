// The windows that show the main window's job beside the details window:
// the layout window and the quote window. The details window asks for them
// (IDetailsHost) and app/ opens them, fills them from the job's answer and
// keeps them following the picked block.
#pragma once

#include "calc/costing/Quote.h"
#include "details/DetailsHost.h"

#include <QRect>
#include <QSize>
#include <string>

class TF_main;
class TF_layout;
class TF_quote;

namespace pel {

class TJobWindows : public IDetailsHost {
public:
    explicit TJobWindows(TF_main& main) : main_(main) {}

    TJobResult Result() const override;
    void ShowResult(const TJobResult& result) override;
    std::string Quantity() const override;
    std::string SeriesName(int series) const override;
    void OpenLayout(int block) override;
    void OpenQuote() override;
    void BlockPicked(int block) override;
    void AnswerChanged() override;

    // The main window withdrew its result: so does an open layout window.
    void WithdrawLayout();
    // The job's colours and sides changed in the quote window: priced again.
    void RequoteJob(const TQuoteJob& job);

    TF_layout* LayoutWindow() const { return layout_; }
    TF_quote* QuoteWindow() const { return quote_; }

private:
    // raise: the user asked for the picture; following a Calculate leaves
    // the window where it is in the stack.
    void ShowLayout(int block, bool raise);
    // Beside the details window when it is open, else beside the main
    // window, clear of the main window's fields and Action picture;
    // smaller, down to smallest, where the screen cannot hold it beside
    // them at its size.
    QRect PlaceLayoutWindow(QSize size, QSize smallest);
    // The 面付けPDF of the layout window's block through the job.
    std::string ImposeShown(bool best, const std::string& artwork, const std::string& out);
    void ShowQuote();

    TF_main& main_;
    TF_layout* layout_ = nullptr;
    TF_quote* quote_ = nullptr;
};

} // namespace pel
