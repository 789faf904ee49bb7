// The details window: the whole layout table and the block selection.
#pragma once

#include "calc/best/BestLayout.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/LayoutTable.h"
#include "calc/grid/Recommend.h"
#include "calc/job/JobMarks.h"
#include "calc/job/JobObject.h"
#include "details/DetailsHost.h"
#include "platform/Controls.h"
#include "platform/SecondaryWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <optional>

class TF_layout;
class TF_quote;

class TF_details : public pel::TSecondaryWindow, public pel::IBlockSelection {
    Q_OBJECT
public:
    explicit TF_details(QWidget* parent = nullptr);

    // The main window's side of the selection and of the layout window's place.
    void SetHost(pel::TDetailsHost host) { host_ = std::move(host); }

    // The job whose answer the window shows (the main window's); its table
    // is shown cell for cell, an empty one before there is a job.
    void SetJob(pel::TJob* job);
    const pel::TLayoutTable& Table() const { return job_ ? job_->Answer().table : table_; }

    // Shown modally: centred over the main window the first time, later
    // where it was left.
    void ShowDetails();

    // Writes the main window's result fields from block n.
    void SelectBlock(int block, QToolButton* origin);
    void SpeedButtonClick(QToolButton* sender);
    void BitBtn2Click();

    // The block buttons as a group: down from the program releases the
    // others and selects nothing.
    void SetBlockDown(int block);
    void ReleaseAllBlocks();

    // The layout window of a block (double-click or "配置図" on it); it
    // follows the selection while open. Reads the table only.
    void OpenLayout(int block);
    // The main window withdrew its result: so does an open layout window.
    void WithdrawLayout();
    // The block last selected by a click or the recommendation, 0 for none.
    int SelectedBlock() const { return selected_; }
    TF_layout* LayoutWindow() const { return layout_; }

    // The recommendation's side.
    void SelectRecommended(int block) override;
    void NoBlockTakesAPiece() override;

    std::array<QLabel*, 4> StaticText{};        // StaticText1..4
    std::array<QToolButton*, 16> SpeedButton{}; // SpeedButton1..16
    QPushButton* BitBtn2;

    // The grain and order marks of the last Calculate: a count that lies
    // across the grain greyed with a mark, "目?" and "最安" in a block's corner.
    void ShowMarks(const pel::TJobMarks& marks);
    void ClearMarks() { ShowMarks(pel::TJobMarks{}); }
    // The settings values of the Calculate about to fill the table, for its
    // drawings: the Calculate's one reading of the file.
    void UseLayoutSettings(const pel::TLayoutSettings& settings) { layoutSettings_ = settings; }
    QLabel* GrainMark(int block, int row) const { return marks_[block - 1].grain[row]; } // row 0: CountA
    QLabel* GrainUnknownMark(int block) const { return marks_[block - 1].unknown; }
    QLabel* CheapestMark(int block) const { return marks_[block - 1].cheapest; }
    // In the bottom bar: why no block is marked the cheapest.
    QLabel* OrderNote() const { return orderNote_; }
    // Each block's quoted total beside its figures ("" where none).
    QLabel* TotalLabel(int block) const { return totals_[block - 1]; }

    // The quote window of the picked block, opened with "見積" (QuoteButton).
    void OpenQuote();
    TF_quote* QuoteWindow() const { return quote_; }
    // The job's colours and sides changed: the quotes asked again of the core.
    void RequoteJob(const pel::TQuoteJob& job);
    const pel::TJobMarks& LastMarks() const { return lastMarks_; }
    QPushButton* QuoteButton = nullptr;

    // The best layouts of the last Calculate, searched after its result is
    // shown: "最適 N" in the corner of each block whose best layout holds
    // more pieces than its grid. Nothing until the search has run.
    void FindBestLater();
    void FindBestNow();
    QLabel* BestMark(int block) const { return bestMarks_[block - 1]; }
    const std::optional<std::array<pel::TBestLayout, pel::kBlockCount>>& BestLayouts() const { return best_; }

    // The text element of a value cell, of a "丁" caption, of an arrow.
    QLabel* CellLabel(int block, pel::TCell cell) const;
    QLabel* UnitLabel(int block) const { return units_[block - 1]; }
    QLabel* ArrowLabel(int block, int row) const { return arrows_[block - 1][row]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Observe(pel::TLayoutTable& table);
    void FollowInLayout(int block);
    // raise: the user asked for the picture; following a Calculate leaves
    // the window where it is in the stack.
    void ShowLayout(int block, bool raise);
    // Beside this window when it is open, else beside the main window, clear
    // of the main window's fields and Action picture; smaller, down to
    // smallest, where the screen cannot hold it beside them at its size.
    QRect PlaceLayoutWindow(QSize size, QSize smallest);

    void BuildBlock(QWidget* frame, int block, int x);
    void ShowCell(int block, pel::TCell cell);
    void ShowAll();

    pel::TLayoutTable table_; // shown before the first job
    pel::TJob* job_ = nullptr;
    std::array<std::array<QLabel*, pel::kCellCount>, 16> cells_{};
    std::array<QLabel*, 16> units_{};
    std::array<std::array<QLabel*, 2>, 16> arrows_{};
    bool shownBefore_ = false;
    struct Marks {
        std::array<QLabel*, 2> grain{};
        QLabel* unknown = nullptr;
        QLabel* cheapest = nullptr;
    };
    void BuildMarks();
    std::array<Marks, 16> marks_{};
    QLabel* orderNote_ = nullptr;
    pel::TJobMarks lastMarks_; // the orders of the last Calculate, for the layout window's figures
    void BuildBestMarks();
    void ShowTotals();
    void ShowQuote();
    std::array<QLabel*, 16> totals_{};
    TF_quote* quote_ = nullptr;
    void ForgetBest();
    std::array<QLabel*, 16> bestMarks_{};
    std::optional<std::array<pel::TBestLayout, pel::kBlockCount>> best_;
    int bestRound_ = 0; // a newer Calculate makes a pending search moot
    int selected_ = 0;
    pel::TLayoutSettings layoutSettings_;
    TF_layout* layout_ = nullptr;
    pel::TDetailsHost host_;
};

extern TF_details* F_details;
