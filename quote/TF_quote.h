// The quote window: the job's colours, sides, back's head and 見積書 lines, the picked
// block's quote at its grid and at its best layout side by side, the price
// breaks, and the 見積書 saved as PDF or printed. It shows what the core
// answered; a change of the inputs goes back to the details window, which
// asks the core again.
#pragma once

#include "calc/costing/Quote.h"
#include "calc/costing/QuoteDocument.h"
#include "calc/job/JobObject.h"
#include "calc/press/Imposition.h"
#include "platform/SecondaryWindow.h"
#include "quote/QuoteSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace pel {

// What the window shows of the last Calculate: the job's quotes of the
// picked block, composed again as the 見積書 lines are typed.
using TQuoteView = TBlockQuote;

} // namespace pel

class TF_quote : public pel::TSecondaryWindow {
    Q_OBJECT
public:
    explicit TF_quote(QWidget* owner);

    // The inputs as stored; setting them calls no one back.
    void SetJob(const pel::TQuoteJob& job);
    pel::TQuoteJob Job() const;
    // Called when the user changed an input.
    void SetJobChanged(std::function<void(const pel::TQuoteJob&)> changed) { changed_ = std::move(changed); }
    // The back's head, apart from the quote job: it changes no price.
    void SetBackHead(pel::TBackHead head);
    pel::TBackHead BackHead() const;
    void SetBackHeadChanged(std::function<void(pel::TBackHead)> changed)
    {
        headChanged_ = std::move(changed);
    }
    // The core's document of a quote of the view, with the inputs as they
    // are now.
    pel::TQuoteDocument Document(const pel::TQuote& quote) const;
    // The 見積書 of the picked block's grid quote, as saved and printed.
    pel::TQuoteDocument Sheet() const;

    void ShowView(const pel::TQuoteView& view);
    const pel::TQuoteView& View() const { return view_; }

    void QuotePdfClick();
    void QuotePrintClick();
    void QuoteCloseClick();

    QSpinBox* ColoursFrontBox;
    QSpinBox* ColoursBackBox;
    QSpinBox* SpotFrontBox;
    QSpinBox* SpotBackBox;
    QComboBox* TwoSidedBox;  // 表裏別版, 打ち返し, 安い方
    QComboBox* BackHeadBox;  // 天天, 天地, 左天, 右天
    QLineEdit* NumberEdit;   // 見積番号
    QLineEdit* CustomerEdit; // 得意先
    QLineEdit* TitleEdit;    // 件名
    QLineEdit* DeliveryEdit; // 納期
    QLabel* BlockTitle;
    // The documents' lines and rows: the grid's in columns 0 and 1 (text,
    // amount), the best layout's in 2 and 3.
    QTableWidget* Breakdown;
    QTableWidget* Breaks; // 数量, 判, 合計, 単価
    QLabel* Rounding;     // the rounding, stated once
    QLabel* Note;         // why the picked block has no price
    QPushButton* QuotePdf;
    QPushButton* QuotePrint;
    QPushButton* QuoteClose;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void InputChanged();
    void ShowBreakdown();
    pel::TQuoteView view_;
    std::function<void(const pel::TQuoteJob&)> changed_;
    std::function<void(pel::TBackHead)> headChanged_;
    bool setting_ = false;
};
