// The details window: the whole layout table and the block selection.
#pragma once

#include "calc/best/BestLayout.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/grid/LayoutTable.h"
#include "calc/grid/Recommend.h"
#include "calc/job/BlockMarks.h"
#include "calc/job/JobFigures.h"
#include "calc/job/JobObject.h"
#include "details/DetailsHost.h"
#include "platform/Controls.h"
#include "platform/SecondaryWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <optional>

class TF_details : public pel::TSecondaryWindow, public pel::IBlockSelection {
    Q_OBJECT
public:
    explicit TF_details(QWidget* parent = nullptr);

    // The main window's side: the result fields, and the layout and quote
    // windows it opens on this window's asking.
    void SetHost(pel::IDetailsHost* host) { host_ = host; }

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

    // The layout window of a block (double-click or "配置図" on it), asked
    // of the host; it follows the selection while open.
    void OpenLayout(int block);
    // The block last selected by a click or the recommendation, 0 for none.
    int SelectedBlock() const { return selected_; }

    // The recommendation's side.
    void SelectRecommended(int block) override;
    void NoBlockTakesAPiece() override;

    std::array<QLabel*, 4> StaticText{};        // StaticText1..4
    std::array<QToolButton*, 16> SpeedButton{}; // SpeedButton1..16
    QPushButton* BitBtn2;

    // The grain and order marks of the last Calculate: a count that lies
    // across the grain greyed with a mark, "目?" and "最安" in a block's corner.
    // ShowMarks shows the job's; ClearMarks none, while a Calculate runs.
    void ShowMarks();
    void ClearMarks();
    QLabel* GrainMark(int block, int row) const { return marks_[block - 1].grain[row]; } // row 0: CountA
    QLabel* GrainUnknownMark(int block) const { return marks_[block - 1].unknown; }
    QLabel* CheapestMark(int block) const { return marks_[block - 1].cheapest; }
    // In the bottom bar: why no block is marked the cheapest.
    QLabel* OrderNote() const { return orderNote_; }
    // Each block's quoted total beside its figures ("" where none).
    QLabel* TotalLabel(int block) const { return totals_[block - 1]; }

    // The quote window of the picked block, opened with "見積" (QuoteButton)
    // by the host.
    void OpenQuote();
    // The job's marks (orders, quotes) as last shown.
    const pel::TJobFigures& LastMarks() const;
    QPushButton* QuoteButton = nullptr;

    // The best layouts of the last Calculate, searched after its result is
    // shown: "最適 N" in the corner of each block whose best layout holds
    // more pieces than its grid. Nothing until the search has run.
    void FindBestLater();
    void FindBestNow();
    QLabel* BestMark(int block) const { return bestMarks_[block - 1]; }
    const std::optional<std::array<pel::TBestLayout, pel::kBlockCount>>& BestLayouts() const;

    // The text element of a value cell, of a "丁" caption, of an arrow.
    QLabel* CellLabel(int block, pel::TCell cell) const;
    QLabel* UnitLabel(int block) const { return units_[block - 1]; }
    QLabel* ArrowLabel(int block, int row) const { return arrows_[block - 1][row]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Observe(pel::TLayoutTable& table);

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
    void BuildBestMarks();
    void ShowMarks(const pel::TTableMarks& shown);
    std::array<std::string, 4> SeriesNames() const;
    std::array<QLabel*, 16> totals_{};
    void ForgetBest();
    std::array<QLabel*, 16> bestMarks_{};
    int bestRound_ = 0; // a newer Calculate makes a pending search moot
    int selected_ = 0;
    pel::IDetailsHost* host_ = nullptr;
};

extern TF_details* F_details;
